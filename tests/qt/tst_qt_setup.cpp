// The setup window on the real toolkit: its widgets and their places, what the screen
// reader sees, the user's choices through the real lists and slider, the real message box,
// and the title bar's close.

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "qt_program.h"
#include "setup/main_window.h"
#include "setup/unit_sync.h"
#include "shell/program.h"

using namespace vantrel;

namespace
{
    // Upper bound in milliseconds for the polled comparisons. QTRY_COMPARE_WITH_TIMEOUT returns as
    // soon as the values match, so a large bound slows only a failing run, while a tight one would
    // make the tests that wait on real timers depend on the machine's load.
    constexpr int GenerousMs = 15000;
    const QString DesignCaption = QStringLiteral("Vantrel - Setup");
    // The same free space as in the other units' lines: 102,400,000 bytes / 1,048,576 = 97.65625,
    // shown as 97.66.
    const QString MegabytesLine = QStringLiteral("Free on Fixed C:\\ = 97.66 MB");

    // A running program together with lookups into its setup window. The lookups are static and
    // search by object name at each call, so they hold no pointer to the window, but they find
    // something only while a Setup is alive.
    struct Setup : test::QtProgram
    {
        Setup()
        {
            test::exposed(main());
        }

        static QWidget *main()
        {
            return test::window("Main");
        }

        // Gives null both when no control has that name and when it is not of the asked type.
        // unitStateHasNoWidget relies on the first case; the other tests name controls that exist.
        template<typename Widget = QWidget> static Widget *control(const char *name)
        {
            return qobject_cast<Widget *>(test::control("Main", name));
        }

        // The title shows the mount point in a direction isolate; the line itself is plain.
        static QString caption()
        {
            // U+2068 opens the isolate and U+2069 closes it. Both are removed from the copy that
            // windowTitle() returns, so the window's own title keeps them.
            return main()->windowTitle().remove(QChar(0x2068)).remove(QChar(0x2069));
        }

        // The unit state has no widget to look up, so tests read it through the program.
        setup::UnitSync &units() const
        {
            return program->main().units();
        }
    };

    // The user picks an entry from the list as it drops down: a click on the entry.
    void pickFromTheList(QComboBox *combo, int index)
    {
        // The list has to be open before anything else is asked of it: Drive1 fills itself afresh
        // as it drops down, so an index may be valid only from here on. A failed QVERIFY leaves
        // only this helper, and the caller goes on to its own checks.
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // visualRect() answers in the viewport's coordinates, which is why the click below goes to
        // the viewport and not to the view.
        const QRect entry = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        // The popup closes once an entry is taken. Waiting for that keeps the caller from reading
        // the combo box before the choice has arrived.
        QTRY_VERIFY(!list->window()->isVisible());
    }

    // The names of the objects in the screen reader's tree of the widget, depth first.
    void accessibleTree(QAccessibleInterface *node, QStringList &names, QList<QAccessible::Role> &roles)
    {
        // The starting node itself is not recorded. Each child is added before its own children,
        // and one name goes with one role, so both lists keep the same length and order.
        for (int i = 0; i < node->childCount(); ++i)
        {
            QAccessibleInterface *child = node->child(i);
            if (child == nullptr)
                continue;
            // An accessible node need not have a QObject behind it; it then gets an empty name, so
            // that the two lists stay in step.
            names << ((child->object() != nullptr) ? child->object()->objectName() : QString());
            roles << child->role();
            accessibleTree(child, names, roles);
        }
    }
}

// Apart from initTestCase, each test builds its own program, and a test with a _data function does
// so once per row, so no choice, title or drive state carries over. The application's palette is
// shared by the whole process, so the test that changes it has to put it back.
class TestQtSetup final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadShowsTheDesign();
    void unitStateHasNoWidget();
    void screenReaderRolesAndNames();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void fontsAtTheirSizes_data();
    void fontsAtTheirSizes();
    void userChoosesTheUnit_data();
    void userChoosesTheUnit();
    void programsChoiceReachesTheList();
    void bytesLineRefreshesEverySecond();
    void choicesPaintTheSample_data();
    void choicesPaintTheSample();
    void labelsFollowADarkScheme();
    void clicksReachTheWindow_data();
    void clicksReachTheWindow();
    void titleBarCloseHidesAndKeepsMeasuring();
    void outsideTextIsShownLiterally();
    void unreadyDriveShowsOneRealErrorBox_data();
    void unreadyDriveShowsOneRealErrorBox();
    void trayCallbacksDuringTheBoxAreDropped();
};

// Qt Test calls this once, before the first test creates a window.
void TestQtSetup::initTestCase()
{
    test::quietOffscreenScreen();
}

// Looks at the window straight after the start and without waiting for anything: the first
// measurement replaces the design caption in the title.
void TestQtSetup::loadShowsTheDesign()
{
    const Setup setup;
    QWidget *main = Setup::main();
    QVERIFY(main != nullptr);
    QVERIFY(main->isVisible());
    QCOMPARE(main->windowTitle(), DesignCaption);
    QCOMPARE(main->size(), QSize(257, 163));
    // Minimum and maximum equal to the size mean that the user cannot resize the window.
    QCOMPARE(main->minimumSize(), QSize(257, 163));
    QCOMPARE(main->maximumSize(), QSize(257, 163));
    QCOMPARE(main->windowType(), Qt::Tool);
    QVERIFY(!(main->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(main->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!main->windowIcon().isNull());

    auto *combo1 = Setup::control<QComboBox>("Combo1");
    QCOMPARE(combo1->count(), 3);
    QCOMPARE(combo1->itemText(0), QStringLiteral("MegaBytes"));
    QCOMPARE(combo1->itemText(1), QStringLiteral("KiloBytes"));
    QCOMPARE(combo1->itemText(2), QStringLiteral("Bytes"));
    QCOMPARE(combo1->currentText(), QStringLiteral("MegaBytes"));
    auto *combo2 = Setup::control<QComboBox>("Combo2");
    QCOMPARE(combo2->count(), 2);
    QCOMPARE(combo2->currentText(), QStringLiteral("White"));
    auto *slider = Setup::control<QSlider>("Slider1");
    QCOMPARE(slider->value(), 0);
    QCOMPARE(slider->minimum(), 0);
    // The range and both steps matter to choicesPaintTheSample: End must reach 15, and one page
    // step plus one single step must give 6.
    QCOMPARE(slider->maximum(), 15);
    QCOMPARE(slider->singleStep(), 1);
    QCOMPARE(slider->pageStep(), 5);
    QCOMPARE(Setup::control<QComboBox>("Drive1")->currentText(), QStringLiteral("c: [/]"));
    QCOMPARE(Setup::control<QLabel>("Label4")->text(), QStringLiteral("Sample"));
    QCOMPARE(Setup::control<QPushButton>("Command1")->text(), QStringLiteral("Close"));
    // QImage compares as unequal when the pixel formats differ, so both sides are converted to one
    // format first.
    QCOMPARE(Setup::control<QLabel>("Image1")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
            QImage(":/vantrel/icon32.png").convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(Setup::control<QLabel>("Image1")->cursor().shape(), Qt::PointingHandCursor);
    // The buddy is also what links a label on screen to its control for the screen reader;
    // screenReaderRolesAndNames checks that link for Label2.
    QCOMPARE(Setup::control<QLabel>("Label2")->buddy(), Setup::control("Combo2"));
    QCOMPARE(Setup::control<QLabel>("Label3")->buddy(), Setup::control("Slider1"));
    // The real window calls took the tray icon.
    QVERIFY(setup.user.trayIconShown());
    // Converting to QByteArray stops at the terminating zero, so only the tip's text is compared
    // and not the rest of the buffer.
    QCOMPARE(QByteArray(setup.user.trayRecord.szTip), QByteArray("Orvik Vantrel"));
}

// The unit's hidden label and option buttons are plain state: nothing shows them, not even
// to a screen reader.
void TestQtSetup::unitStateHasNoWidget()
{
    const Setup setup;
    QWidget *main = Setup::main();
    for (const char *hidden : {"Label1", "Option1", "Option2", "Option3"})
        QVERIFY2(Setup::control(hidden) == nullptr, hidden);
    // Searched by type as well, because an option button under another object name would escape
    // the lookup by name.
    QVERIFY(main->findChildren<QRadioButton *>().isEmpty());

    QStringList names;
    QList<QAccessible::Role> roles;
    accessibleTree(QAccessible::queryAccessibleInterface(main), names, roles);
    for (const char *hidden : {"Label1", "Option1", "Option2", "Option3"})
        QVERIFY2(!names.contains(QLatin1String(hidden)), hidden);
    QVERIFY(!roles.contains(QAccessible::RadioButton));
    // These names must turn up in the same walk. Without this check an empty tree would also pass
    // the tests for absence above.
    for (const char *shown :
            {"Drive1", "Combo1", "Label2", "Label3", "Combo2", "Slider1", "Label4", "Image1", "Label5", "Command1"})
        QVERIFY2(names.contains(QLatin1String(shown)), shown);
}

// A dialog, not a filler; the rule a separator, not a frame; each list named by its current
// entry, as Qt names lists on Linux, and labelled by what it chooses: by its label on screen,
// or by the name the program gave a list that has none.
void TestQtSetup::screenReaderRolesAndNames()
{
    const Setup setup;
    QCOMPARE(QAccessible::queryAccessibleInterface(Setup::main())->role(), QAccessible::Dialog);
    QCOMPARE(QAccessible::queryAccessibleInterface(Setup::control("Line1"))->role(), QAccessible::Separator);
    struct List
    {
        const char *name;
        QString label;
        QString value;
        const char *labelWidget;   // the label on screen, if any
    };
    for (const List &list : {List {"Drive1", "Drive", "c: [/]", nullptr}, List {"Combo1", "Unit", "MegaBytes", nullptr},
                 List {"Combo2", "Background Colour", "White", "Label2"}})
    {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(Setup::control(list.name));
        QCOMPARE(node->role(), QAccessible::ComboBox);
        QCOMPARE(node->text(QAccessible::Name), list.value);
        QCOMPARE(node->text(QAccessible::Value), list.value);
        const auto labels = node->relations(QAccessible::Label);
        // Checked before front() is used: QCOMPARE leaves the test on a mismatch, so an empty list
        // is never read.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().second, QAccessible::Label);
        QCOMPARE(labels.front().first->text(QAccessible::Name), list.label);
        if (list.labelWidget != nullptr)
            QCOMPARE(labels.front().first->object(), Setup::control(list.labelWidget));
        // The label without a place on screen says whom it labels.
        const auto labelled = labels.front().first->relations(QAccessible::Labelled);
        // The link is followed back from the label to the list, since a screen reader may start at
        // either end.
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.front().first->object(), Setup::control(list.name));
        // The entries that drop down are the list's child, and it opens on request.
        QCOMPARE(node->childCount(), 1);
        QCOMPARE(node->child(0)->object(), Setup::control<QComboBox>(list.name)->view());
        QVERIFY(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }
    auto *units = Setup::control<QComboBox>("Combo1");
    // Having the action in the list of names does not show that it works, so it is carried out
    // once, and the entries must become visible.
    QAccessible::queryAccessibleInterface(units)->actionInterface()->doAction(
            QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(units->view()->isVisible());
    // Closes the popup again before the program goes down at the end of the test.
    units->hidePopup();
}

// Places are in pixels within the window. Label5 reaches row 136 + 33 = 169 and so runs past the
// window's height of 163; its lowest rows are cut off, yet isVisible() still holds, since it does
// not look at clipping.
void TestQtSetup::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // At 15 twips per pixel.
    QTest::newRow("Drive1") << "Drive1" << QRect(8, 8, 105, 21);
    QTest::newRow("Combo1") << "Combo1" << QRect(136, 8, 113, 22);
    QTest::newRow("Label2") << "Label2" << QRect(8, 40, 105, 17);
    QTest::newRow("Label3") << "Label3" << QRect(144, 40, 65, 17);
    QTest::newRow("Combo2") << "Combo2" << QRect(8, 56, 113, 22);
    QTest::newRow("Slider1") << "Slider1" << QRect(136, 56, 113, 17);
    QTest::newRow("Label4") << "Label4" << QRect(64, 96, 121, 17);
    // The rule covers rows 127 and 128, so its second row shares a row with the top of Image1.
    QTest::newRow("Line1: the rule's two rows end at its top") << "Line1" << QRect(0, 127, 256, 2);
    QTest::newRow("Image1") << "Image1" << QRect(0, 128, 32, 32);
    QTest::newRow("Label5") << "Label5" << QRect(40, 136, 161, 33);
    QTest::newRow("Command1") << "Command1" << QRect(208, 136, 49, 25);
}

void TestQtSetup::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    const Setup setup;
    // The bytes made by toLatin1() live until the end of this statement, long enough for the
    // lookup; keeping the pointer for later would leave it dangling.
    const QWidget *control = Setup::control(name.toLatin1().constData());
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), place);
    QVERIFY(control->isVisible());
}

// An empty name stands for the window itself. Slider1 is expected to have the window's font, 6
// points, unlike the other controls here. The sizes have fractions, so the column is a qreal and
// is compared with pointSizeF(), not with the whole-number pointSize().
void TestQtSetup::fontsAtTheirSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::newRow("the window's own") << ""
                                      << "Arial" << 6.0;
    QTest::newRow("Drive1") << "Drive1"
                            << "MS Sans Serif" << 8.25;
    QTest::newRow("Combo1") << "Combo1"
                            << "Arial" << 8.25;
    QTest::newRow("Label2") << "Label2"
                            << "Arial" << 8.25;
    QTest::newRow("Label3") << "Label3"
                            << "Arial" << 8.25;
    QTest::newRow("Combo2") << "Combo2"
                            << "Arial" << 8.25;
    QTest::newRow("Slider1: the window's") << "Slider1"
                                           << "Arial" << 6.0;
    QTest::newRow("Label4") << "Label4"
                            << "Arial" << 9.75;
    QTest::newRow("Label5") << "Label5"
                            << "Arial" << 8.25;
    QTest::newRow("Command1") << "Command1"
                              << "Arial" << 8.25;
}

void TestQtSetup::fontsAtTheirSizes()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    const Setup setup;
    const QWidget *widget = name.isEmpty() ? Setup::main() : Setup::control(name.toLatin1().constData());
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->font().pointSizeF(), points);
    // families() gives the families asked for, not the font found for them, so the test does not
    // need Arial or MS Sans Serif installed. value(0) yields an empty string for an empty list,
    // which fails the comparison instead of reading out of range.
    QCOMPARE(widget->font().families().value(0), family);
}

// Both rows show the free space of 102,400,000 bytes; in kilobytes that is 102,400,000 / 1,024 =
// 100,000. These two lines have two spaces before the unit, the megabytes line has one.
void TestQtSetup::userChoosesTheUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("line");
    QTest::newRow("kilobytes with the arrow key") << "KiloBytes" << true << "Free on Fixed C:\\ = 100,000  KB";
    QTest::newRow("bytes from the drop-down") << "Bytes" << false << "Free on Fixed C:\\ = 102,400,000  B";
}

void TestQtSetup::userChoosesTheUnit()
{
    QFETCH(QString, unit);
    QFETCH(bool, byKey);
    QFETCH(QString, line);
    const Setup setup;
    auto *combo1 = Setup::control<QComboBox>("Combo1");
    // Waits for the first measurement in megabytes, so that the later change of the title can only
    // come from the choice made below.
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), MegabytesLine, GenerousMs);

    if (byKey)
    {
        combo1->setFocus();
        // MegaBytes is entry 0, so one press of Down gives entry 1, KiloBytes.
        QTest::keyClick(combo1, Qt::Key_Down);
    }
    else
    {
        pickFromTheList(combo1, combo1->findText(unit));
    }
    QCOMPARE(combo1->currentText(), unit);
    // The list only names the unit; the measurement follows at the next second.
    QCOMPARE(QString::fromStdString(setup.units().Label1.caption()), unit);
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), line, GenerousMs);
    // Asked again after the measurement: the synchronisation must not put the list back to an
    // earlier unit.
    QCOMPARE(combo1->currentText(), unit);
}

// A unit chosen elsewhere (the strip's menu) reaches the list at the next second.
void TestQtSetup::programsChoiceReachesTheList()
{
    const Setup setup;
    setup.program->main().selectUnit(measure::Unit::Bytes);
    // Polled, because selectUnit() changes the program's unit and the list follows only with the
    // next synchronisation.
    QTRY_COMPARE_WITH_TIMEOUT(Setup::control<QComboBox>("Combo1")->currentText(), QStringLiteral("Bytes"), GenerousMs);
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), QStringLiteral("Free on Fixed C:\\ = 102,400,000  B"), GenerousMs);
}

// On the real timers the once-a-second synchronisation never holds the bytes timer back.
void TestQtSetup::bytesLineRefreshesEverySecond()
{
    Setup setup;
    setup.program->main().selectUnit(measure::Unit::Bytes);
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), QStringLiteral("Free on Fixed C:\\ = 102,400,000  B"), GenerousMs);
    // The fake drive has 4,096 bytes to a cluster, so 100 clusters give 409,600 bytes and 256 give
    // 1,048,576. Two changes in a row show that the line goes on refreshing and was not merely
    // refreshed once.
    setup.system.drive('c').freeClusters = 100;
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), QStringLiteral("Free on Fixed C:\\ = 409,600  B"), GenerousMs);
    setup.system.drive('c').freeClusters = 256;
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), QStringLiteral("Free on Fixed C:\\ = 1,048,576  B"), GenerousMs);
}

void TestQtSetup::choicesPaintTheSample_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    // The value streamed into a row must have exactly the type of its column, so a braced list of
    // keys is turned into a QList<int> here.
    const auto keys = [](std::initializer_list<int> list) { return QList<int>(list); };
    const int back = QPalette::Window;
    const int text = QPalette::WindowText;
    QTest::newRow("Blue") << "Combo2" << keys({Qt::Key_Down}) << back << QColor(0, 0, 255);
    QTest::newRow("Blue, then White again")
            << "Combo2" << keys({Qt::Key_Down, Qt::Key_Up}) << back << QColor(255, 255, 255);
    // The slider starts at 0 and moves by 1 for each press of Right, so four presses give colour
    // 4.
    QTest::newRow("colour 4 by single steps")
            << "Slider1" << keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}) << text
            << QColor(128, 0, 0);
    QTest::newRow("colour 15 at the end") << "Slider1" << keys({Qt::Key_End}) << text << QColor(255, 255, 255);
    // PageUp raises the slider by its page step of 5 and Right by 1, which gives 6.
    QTest::newRow("colour 6 by a large and a single step")
            << "Slider1" << keys({Qt::Key_PageUp, Qt::Key_Right}) << text << QColor(128, 128, 0);
}

void TestQtSetup::choicesPaintTheSample()
{
    QFETCH(QString, control);
    QFETCH(QList<int>, keys);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    const Setup setup;
    auto *sample = Setup::control<QLabel>("Label4");
    // The sample starts in the system's colours.
    QCOMPARE(sample->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::Text));
    QCOMPARE(sample->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Base));
    // Without this flag the label would not paint its Window colour, and a background choice would
    // change the palette but nothing on screen.
    QVERIFY(sample->autoFillBackground());

    QWidget *widget = Setup::control(control.toLatin1().constData());
    widget->setFocus();
    for (const int key : keys)
        QTest::keyClick(widget, static_cast<Qt::Key>(key));
    QCOMPARE(sample->palette().color(static_cast<QPalette::ColorRole>(role)), colour);
    // The background is also read from a painted pixel close to the corner. The text colour is
    // checked in the palette only, since no fixed pixel is sure to lie within a letter.
    if (role == QPalette::Window)
        QCOMPARE(sample->grab().toImage().pixelColor(1, 1), colour);
}

// The captions lie on the window's face: under a dark palette they take its light text colour,
// not the colour of text in a list or a field.
void TestQtSetup::labelsFollowADarkScheme()
{
    // Restores the palette however the test leaves, so that a failure here fails nothing else.
    struct PaletteRestorer
    {
        // Taken as the object is created, before the dark palette is set. Copying is ruled out
        // because a copy's destructor would restore the palette too, at a moment of its own.
        QPalette original = QApplication::palette();
        PaletteRestorer() = default;
        PaletteRestorer(const PaletteRestorer &) = delete;
        PaletteRestorer &operator=(const PaletteRestorer &) = delete;
        ~PaletteRestorer()
        {
            QApplication::setPalette(original);
        }
    } restorer;
    QPalette dark = restorer.original;
    // WindowText and Text get clearly different colours, 235, 235, 235 against 200, 200, 120, so a
    // label that took the field's text colour would fail.
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(200, 200, 120));
    // Set before the program starts, so the window is built under the dark palette from the
    // outset.
    QApplication::setPalette(dark);
    {
        const Setup setup;
        for (const char *name : {"Label2", "Label3", "Label5"})
        {
            const auto *label = Setup::control<QLabel>(name);
            QVERIFY2(label != nullptr, name);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(235, 235, 235));
        }
    }
}

void TestQtSetup::clicksReachTheWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("setupShown");
    QTest::addColumn<bool>("aboutLoaded");
    QTest::newRow("Close hides the window") << "Command1" << false << false;
    QTest::newRow("the icon opens the About window") << "Image1" << true << true;
    QTest::newRow("the sample does nothing") << "Label4" << true << false;
}

void TestQtSetup::clicksReachTheWindow()
{
    QFETCH(QString, control);
    QFETCH(bool, setupShown);
    QFETCH(bool, aboutLoaded);
    const Setup setup;
    QWidget *widget = Setup::control(control.toLatin1().constData());
    // The click goes to the native window at a point, and Qt finds the widget there, so a control
    // covered by another would not get it. For Image1 at 0, 128 with 32 x 32 pixels the point is
    // 15, 143.
    QTest::mouseClick(Setup::main()->windowHandle(), Qt::LeftButton, {}, widget->geometry().center());
    QCOMPARE(Setup::main()->isVisible(), setupShown);
    QCOMPARE(setup.program->aboutOrvik() != nullptr, aboutLoaded);
    QCOMPARE(test::window("AboutOrvik") != nullptr, aboutLoaded);
    // The strip stays loaded and the program running whichever control was clicked: Close only
    // hides the setup window.
    QVERIFY(setup.program->show1() != nullptr);
    QVERIFY(!setup.program->ended());
}

void TestQtSetup::titleBarCloseHidesAndKeepsMeasuring()
{
    const Setup setup;
    QWidget *main = Setup::main();
    main->close();
    QVERIFY(!main->isVisible());
    // The same object must still be there: closing hides the window and does not destroy it, so
    // its controls and their choices survive.
    QCOMPARE(Setup::main(), main);
    // The title goes on being measured while the window is hidden.
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), MegabytesLine, GenerousMs);
    setup.program->showSetup();
    QVERIFY(main->isVisible());
    QCOMPARE(Setup::control<QComboBox>("Combo1")->currentText(), QStringLiteral("MegaBytes"));
    QVERIFY(!setup.program->ended());
}

// A mount point's name is outside text: the drive list, the title and the real message box
// show it as it is, never as markup.
void TestQtSetup::outsideTextIsShownLiterally()
{
    Setup setup;
    // Label and root carry the same markup because they show up in different places: the drive
    // list has the name in brackets, the title and the message box have it in the measured line.
    test::FakeDrive markup;
    markup.label = "<b>x</b>";
    markup.root = "<b>x</b>";
    setup.system.addDrive('d', markup);
    auto *drives = Setup::control<QComboBox>("Drive1");
    QCOMPARE(drives->count(), 1);
    // The list reads the drives afresh as it drops down.
    pickFromTheList(drives, 1);
    QCOMPARE(drives->count(), 2);
    QCOMPARE(drives->currentText(), QStringLiteral("d: [<b>x</b>]"));

    setup.program->main().selectUnit(measure::Unit::KiloBytes);
    const QString line = QStringLiteral("Free on Fixed <b>x</b> = 100,000  KB");
    QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), line, GenerousMs);

    QString text;
    QString title;
    // Both formats start as AutoText, so the comparisons with PlainText fail if the handler never
    // sees the box or does not find its label.
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat shownFormat = Qt::AutoText;
    QString shown;
    // Set up before the notification is sent: the box is expected to have opened and been answered
    // by the time that call returns. What the box shows is copied into the locals here, since it
    // is gone by the time of the comparisons.
    const test::WhenModalOpens answer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box == nullptr)
            return;
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        // The name Qt itself gives to the label that holds a message box's text. Reading it checks
        // what is really displayed, beside what the box reports about itself.
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label != nullptr)
        {
            shown = label->text();
            shownFormat = label->textFormat();
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    setup.sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
    QCOMPARE(answer.opened(), 1);
    // The box shows the mount point in a direction isolate around the literal text.
    const auto plain = [](QString text) { return text.remove(QChar(0x2068)).remove(QChar(0x2069)); };
    QCOMPARE(plain(text), line);
    QCOMPARE(title, QStringLiteral("Vantrel"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(plain(shown), line);
    QCOMPARE(shownFormat, Qt::PlainText);
}

void TestQtSetup::unreadyDriveShowsOneRealErrorBox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Retry measures again") << "Retry" << false;
    QTest::newRow("Cancel ends the program") << "Cancel" << true;
}

// While the box is open the timers go on, and no tick opens a second box.
void TestQtSetup::unreadyDriveShowsOneRealErrorBox()
{
    QFETCH(QString, answer);
    QFETCH(bool, ends);
    Setup setup;
    setup.system.drive('c').changeStatus = winapi::CallStatus::Failed;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // Written inside the handler and checked after the box has closed.
    bool ticksWentOn = false;
    const test::WhenModalOpens box([&](QWidget *modal) {
        auto *shown = qobject_cast<QMessageBox *>(modal);
        if (shown == nullptr)
            return;
        text = shown->text();
        title = shown->windowTitle();
        icon = shown->icon();
        // The ampersand only marks the shortcut letter and may be present or not, so it is removed
        // before names are compared.
        for (const QAbstractButton *button : shown->buttons())
            buttons << button->text().remove(u'&');
        // Waits for ticks while the box is still open; the strip's timer must be served by the
        // box's own event loop.
        ticksWentOn = setup.waitForStripTicks(2);
        // The drive has to be ready before the button is clicked. Otherwise Retry would measure
        // the failing drive again and bring up another box.
        setup.system.drive('c').changeStatus = winapi::CallStatus::Ok;
        for (QAbstractButton *button : shown->buttons())
        {
            if (button->text().remove(u'&') == answer)
                button->click();
        }
    });
    setup.program->main().selectUnit(measure::Unit::KiloBytes);
    // The box opens from a later measurement and not within selectUnit(), so its opening is
    // polled.
    QTRY_COMPARE_WITH_TIMEOUT(box.opened(), 1, GenerousMs);
    QCOMPARE(text, QStringLiteral("Make sure the disk in the drive."));
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(icon, QMessageBox::Critical);
    // The order of the buttons depends on the platform's style, so they are sorted before the
    // comparison.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Cancel", "Retry"}));
    QVERIFY(ticksWentOn);

    QCOMPARE(setup.toolkit.beeps, 1);
    QCOMPARE(setup.program->ended(), ends);
    // The fake toolkit's status stays at -1 as long as the program has not asked to exit; Cancel
    // exits with 0.
    QCOMPARE(setup.toolkit.exitStatus, ends ? 0 : -1);
    QCOMPARE(setup.user.trayIconShown(), !ends);
    if (ends)
    {
        QCOMPARE(setup.user.trayDeletes, 1);
        // No measurement succeeded before Cancel, so the title is still the design's.
        QCOMPARE(Setup::caption(), DesignCaption);
    }
    else
    {
        QTRY_COMPARE_WITH_TIMEOUT(Setup::caption(), QStringLiteral("Free on Fixed C:\\ = 100,000  KB"), GenerousMs);
    }
    // Leaves time for a second box to appear before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(box.opened(), 1);
}

// The tray's callbacks that come while the line's box is open are dropped.
void TestQtSetup::trayCallbacksDuringTheBoxAreDropped()
{
    Setup setup;
    const test::WhenModalOpens box([&](QWidget *modal) {
        // Both callbacks arrive while the first box is open, and the wait gives them a chance to
        // take effect before Escape closes it.
        setup.sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
        setup.sendTrayNotification(winapi::WM_RBUTTONUP);
        QTest::qWait(50);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    setup.sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
    QCOMPARE(box.opened(), 1);
    // Escape only dismisses this box; the program goes on.
    QCOMPARE(setup.toolkit.exitStatus, -1);
    // Waits once more after the box has closed: the callbacks must have been dropped, not held
    // back and carried out now.
    QTest::qWait(50);
    QCOMPARE(box.opened(), 1);
}

QTEST_MAIN(TestQtSetup)
#include "tst_qt_setup.moc"
