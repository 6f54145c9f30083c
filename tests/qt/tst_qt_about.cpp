// The About window on the real toolkit: its widgets, their places and stacking, the pointer
// over them, the keyboard on the report button, and the report's lines as drawn.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include "core/report_cases.h"
#include "qt/pictures.h"
#include "qt_program.h"
#include "setup/main_window.h"
#include "shell/program.h"

using namespace vantrel;

namespace
{
    // Points of the About window at 15 twips per pixel, inside the control named.
    const QPoint OnBackground {2, 150};
    // Line1 covers rows 183 and 184, and Line2 below covers rows 255 and 256, so both points lie
    // on a rule.
    const QPoint OnUpperRule {100, 184};
    const QPoint OnLowerRule {100, 256};
    const QPoint OnLogo {100, 50};        // the photograph once it is revealed
    // The photograph covers columns 24 to 173 and the logo 24 to 180, which leaves 174 to 180 for
    // this point.
    const QPoint OnLogoStrip {177, 50};   // the logo's right edge, never covered
    // Label1 and Text1 have the same rectangle, so visibility alone decides which of them the
    // point hits.
    const QPoint OnNotice {100, 130};     // the note once it is revealed
    const QPoint OnReport {100, 220};
    const QPoint OnMakerNotice {60, 276};
    // Label3 and Command2 share one rectangle too, with the button above the label.
    const QPoint OnOk {168, 272};   // the "OK" label, or the button over it

    // A started program with the About window at hand.
    struct About : test::QtProgram
    {
        // The base class has started the program by now, so the setup window exists; it must be on
        // the screen before it can take a pointer move.
        About()
        {
            // Park the pointer on the setup window: a move to where the pointer already is
            // is no move at all, so no test may start where the last one left it.
            test::exposed(test::window("Main"));
            QTest::mouseMove(test::window("Main")->windowHandle(), QPoint(1, 1));
        }

        // Gives nullptr when the window does not reach the screen in time, so callers check the
        // result before they send events or look up controls.
        QWidget *open() const
        {
            program->showAbout();
            QWidget *about = test::window("AboutOrvik");
            return test::exposed(about) ? about : nullptr;
        }

        // Gives nullptr when the control does not exist or is of another widget class. The window
        // is found by its design name and not through this object, which is why the helpers can be
        // static.
        template<typename Widget = QWidget> static Widget *control(const char *name)
        {
            return qobject_cast<Widget *>(test::control("AboutOrvik", name));
        }

        // Command2 is the button that lies over the "OK" label. The About window must be open,
        // since the control is used unchecked.
        static bool okShown()
        {
            return control("Command2")->isVisible();
        }

        // Real pointer events on the window: the control under the point receives them.
        static void moveTo(QPoint point)
        {
            QTest::mouseMove(test::window("AboutOrvik")->windowHandle(), point);
        }

        static void clickAt(QPoint point)
        {
            QTest::mouseClick(test::window("AboutOrvik")->windowHandle(), Qt::LeftButton, {}, point);
        }

        // The unit and the text colour, chosen in the setup window's list and slider.
        static void choose(const QString &unit, int colour)
        {
            // The unit must match an entry of the list: findText() gives -1 for an unknown text,
            // and that index clears the choice.
            auto *combo1 = qobject_cast<QComboBox *>(test::control("Main", "Combo1"));
            combo1->setCurrentIndex(combo1->findText(unit));
            qobject_cast<QSlider *>(test::control("Main", "Slider1"))->setValue(colour);
        }

        // Both clicks go to the same point but to different controls: the first reaches the logo
        // and shows the photograph, which then lies over the point, takes the second click and
        // shows the note. Bytes and colour 15 are what the first click needs to succeed.
        static void revealPhotographAndNote()
        {
            choose(QStringLiteral("Bytes"), 15);
            clickAt(OnLogo);
            clickAt(OnLogo);
        }

        // Sets what the fake system answers about its version and state. The program asks at the
        // press of the report button, so call this before the press.
        void setVersion(const test::ReportCase &given)
        {
            system.version.dwPlatformId = given.platformId;
            system.version.dwMajorVersion = given.majorVersion;
            system.version.dwMinorVersion = given.minorVersion;
            system.version.dwBuildNumber = given.buildNumber;
            system.versionFails = given.versionFails;
            system.metrics[winapi::SM_CLEANBOOT] = given.cleanBoot;
            system.metrics[winapi::SM_DEBUG] = given.debug;
            system.metrics[winapi::SM_SLOWMACHINE] = given.slowMachine;
        }
    };

    // Looks a case up by its name in the shared table. An unknown name ends the whole test run
    // through qFatal(), so a misspelt row cannot pass unnoticed.
    const test::ReportCase &reportCase(const char *name)
    {
        for (const test::ReportCase &given : test::ReportCases)
        {
            if (QByteArray(given.name) == name)
                return given;
        }
        qFatal("no report case %s", name);
    }

    // QImage compares unequal when the formats differ, even with the same colours, so both sides
    // are brought to one format first.
    QImage rgb(const QImage &image)
    {
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // A plain QLabel set up as the report label is, with this text.
    QImage drawnAsQLabel(const QLabel &report, const QString &text)
    {
        // A child of the report's own parent, so it takes its style from the same place. It is
        // grabbed without being shown, and its destructor takes it out of the parent again.
        QLabel plain(text, report.parentWidget());
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(report.font());
        plain.setPalette(report.palette());
        plain.setAlignment(report.alignment());
        plain.setWordWrap(report.wordWrap());
        plain.setGeometry(report.geometry());
        return plain.grab().toImage();
    }
}

// The tests of the window each start a program of their own, so the choices, texts and revealed
// controls of one row do not reach the next. The pointer's position would, which is why About
// parks it.
class TestQtAbout final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadShowsTheDesign();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void pointerShowsAndHidesTheOkButton_data();
    void pointerShowsAndHidesTheOkButton();
    void buttonsAndTheNoteSwallowTheMouse();
    void closing_data();
    void closing();
    void openingAgainKeepsEverything();
    void keyboardWritesTheReport_data();
    void keyboardWritesTheReport();
    void reportLinesDrawnAsLines();
    void logoRevealsThePhotograph_data();
    void logoRevealsThePhotograph();
    void logoStripStaysUncovered();
    void noteOnlyAfterThePhotograph();
    void closingResetsTheWindow();
    void picturesForThePixelRatio_data();
    void picturesForThePixelRatio();
};

void TestQtAbout::initTestCase()
{
    test::quietOffscreenScreen();
}

void TestQtAbout::loadShowsTheDesign()
{
    const About running;
    QWidget *about = running.open();
    QVERIFY(about != nullptr);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Vantrel!"));
    QCOMPARE(about->size(), QSize(204, 289));
    // Equal limits fix the size: the user cannot resize the window.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QCOMPARE(about->windowType(), Qt::Tool);
    QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!about->windowIcon().isNull());

    // Bottom of the stacking order first.
    QStringList stacking;
    // Qt keeps the child widgets in stacking order, the topmost last, so the list can be read off
    // directly.
    for (const QObject *child : about->children())
    {
        if (child->isWidgetType())
            stacking << child->objectName();
    }
    // The order matters where controls share a place: Image2 must come after Image1, Text1 after
    // Label1 and Command2 after Label3, or the revealed control would lie hidden under the other.
    QCOMPARE(stacking,
            QStringList({"Image1", "Image2", "Label4", "Line1", "Line2", "Label2", "Label3", "Label1", "Text1",
                    "Command1", "Command2"}));

    QVERIFY(!About::okShown());
    QVERIFY(!About::control("Image2")->isVisible());
    QVERIFY(!About::control("Text1")->isVisible());
    QVERIFY(About::control("Image1")->isVisible());
    QVERIFY(About::control<QLabel>("Label4")->text().isEmpty());
    QCOMPARE(About::control<QLabel>("Label3")->text(), QStringLiteral("OK"));
    QCOMPARE(About::control<QPushButton>("Command2")->text(), QStringLiteral("OK"));
    // The report button lies below the visible area, so the focus is what makes it reachable by
    // key.
    QCOMPARE(about->focusWidget(), About::control("Command1"));
    QCOMPARE(About::control<QLabel>("Label1")->font().pointSizeF(), 9.0);
    QCOMPARE(About::control<QLabel>("Label2")->font().pointSizeF(), 6.75);
    QCOMPARE(About::control<QLabel>("Label4")->font().pointSizeF(), 8.25);
    // Holds at a pixel ratio of 1, where the stored bitmap is used at its own size.
    QCOMPARE(rgb(About::control<QLabel>("Image1")->pixmap().toImage()), rgb(QImage(":/vantrel/logo.bmp")));
    QCOMPARE(rgb(About::control<QLabel>("Image2")->pixmap().toImage()), rgb(QImage(":/vantrel/photo.bmp")));
    // Pictures and rules have no text of their own, so a screen reader needs a name for them.
    // Direct children only, which leaves out inner parts such as the note's scroll bar.
    for (QWidget *control : about->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    {
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
}

void TestQtAbout::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Command2") << "Command2" << QRect(144, 264, 49, 17);
    // The window is 289 pixels high, so the button starts 47 pixels below its lower edge.
    QTest::newRow("Command1 below the client area") << "Command1" << QRect(0, 336, 33, 17);
    QTest::newRow("Text1") << "Text1" << QRect(8, 96, 185, 81);
    QTest::newRow("Label1") << "Label1" << QRect(8, 96, 185, 81);
    QTest::newRow("Label3") << "Label3" << QRect(144, 264, 49, 17);
    QTest::newRow("Label2") << "Label2" << QRect(8, 264, 121, 25);
    QTest::newRow("Line2") << "Line2" << QRect(0, 255, 200, 2);
    QTest::newRow("Line1") << "Line1" << QRect(0, 183, 200, 2);
    QTest::newRow("Label4") << "Label4" << QRect(8, 192, 185, 57);
    QTest::newRow("Image2") << "Image2" << QRect(24, 8, 150, 89);
    QTest::newRow("Image1") << "Image1" << QRect(24, 8, 157, 89);
}

// The places are relative to the client area. A hidden control has its geometry as well, so
// nothing needs to be revealed first.
void TestQtAbout::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    const About running;
    QVERIFY(running.open() != nullptr);
    QCOMPARE(About::control(name.toLatin1().constData())->geometry(), place);
}

// The column "revealed" puts the photograph and the note in place first, so the same point then
// hits another control: OnLogo means Image1 without it and Image2 with it.
void TestQtAbout::pointerShowsAndHidesTheOkButton_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("revealed");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("shownAfter");
    QTest::newRow("OK label shows") << OnOk << false << false << true;
    // The same point as in the row above, but with the button shown the pointer is over Command2
    // and no longer over Label3.
    QTest::newRow("OK button stays") << OnOk << false << true << true;
    QTest::newRow("background hides") << OnBackground << false << true << false;
    QTest::newRow("background hides again") << OnBackground << false << false << false;
    QTest::newRow("upper rule: the background hides") << OnUpperRule << false << true << false;
    QTest::newRow("lower rule: the background hides") << OnLowerRule << false << true << false;
    QTest::newRow("Label1 hides") << OnNotice << false << true << false;
    QTest::newRow("Label2 hides") << OnMakerNotice << false << true << false;
    QTest::newRow("Label4 hides") << OnReport << false << true << false;
    QTest::newRow("Image1 hides") << OnLogo << false << true << false;
    // Beside the photograph the logo still takes the pointer, so the button hides here although
    // the photograph is out.
    QTest::newRow("Image1 strip hides") << OnLogoStrip << true << true << false;
    // The photograph leaves the button as it is, so both starting states are tried; the note is
    // tried in the same way below.
    QTest::newRow("Image2 keeps shown") << OnLogo << true << true << true;
    QTest::newRow("Image2 keeps hidden") << OnLogo << true << false << false;
    QTest::newRow("Text1 keeps shown") << OnNotice << true << true << true;
    QTest::newRow("Text1 keeps hidden") << OnNotice << true << false << false;
}

void TestQtAbout::pointerShowsAndHidesTheOkButton()
{
    QFETCH(QPoint, at);
    QFETCH(bool, revealed);
    QFETCH(bool, shownBefore);
    QFETCH(bool, shownAfter);
    const About running;
    QVERIFY(running.open() != nullptr);
    if (revealed)
    {
        About::revealPhotographAndNote();
        QVERIFY(About::control("Text1")->isVisible());
    }
    // One pixel beside the points in the table, so that the move under test changes the position
    // in the rows for the background and for OK too. It also hides the button, whatever happened
    // before.
    About::moveTo(OnBackground + QPoint(1, 0));
    if (shownBefore)
        About::moveTo(OnOk + QPoint(1, 0));
    QCOMPARE(About::okShown(), shownBefore);

    About::moveTo(at);
    QCOMPARE(About::okShown(), shownAfter);
}

// Moves over the report button, the OK button and the note never reach the window, not even
// with a mouse button held.
void TestQtAbout::buttonsAndTheNoteSwallowTheMouse()
{
    const About running;
    QVERIFY(running.open() != nullptr);
    auto *command1 = About::control<QPushButton>("Command1");
    QTest::mouseMove(command1, QPoint(5, 5));
    QVERIFY(!About::okShown());
    // A move that reached the window would hide the button, so the test is sharper with the button
    // shown. The next move goes to (6, 5) because the pointer's last place on the report button
    // was (5, 5).
    About::moveTo(OnOk);
    QTest::mouseMove(command1, QPoint(6, 5));
    QVERIFY(About::okShown());

    QWindow *window = test::window("AboutOrvik")->windowHandle();
    // The right button, since a left click here would press OK and close the window.
    QTest::mousePress(window, Qt::RightButton, {}, OnOk);
    About::moveTo(OnOk + QPoint(2, 1));
    QTest::mouseRelease(window, Qt::RightButton, {}, OnOk + QPoint(2, 1));
    QVERIFY(About::okShown());

    About::revealPhotographAndNote();
    // Shows the OK button again, in case the clicks on the logo have hidden it, so that the drag
    // over the note has something to hide.
    About::moveTo(OnOk);
    QTest::mousePress(window, Qt::LeftButton, {}, OnNotice);
    About::moveTo(OnNotice + QPoint(3, 2));
    QTest::mouseRelease(window, Qt::LeftButton, {}, OnNotice + QPoint(3, 2));
    QVERIFY(About::okShown());
}

void TestQtAbout::closing_data()
{
    QTest::addColumn<bool>("okButton");
    QTest::newRow("OK button") << true;
    QTest::newRow("title bar") << false;
}

void TestQtAbout::closing()
{
    QFETCH(bool, okButton);
    const About running;
    // A QPointer becomes null when the widget is destroyed, so it can still be asked after the
    // closing.
    const QPointer<QWidget> about = running.open();
    QVERIFY(about);
    if (okButton)
    {
        // The "OK" label itself has no click; the pointer on it shows the button over it.
        QTest::mouseClick(About::control("Label3"), Qt::LeftButton);
        // Still open: the click sent straight to the label closed nothing.
        QVERIFY(running.program->aboutOrvik() != nullptr);
        About::moveTo(OnOk);
        About::clickAt(OnOk);
    }
    else
    {
        // close() gives false because the window does not accept the close event. It goes all the
        // same, as the checks below show for both ways of closing.
        QVERIFY(!about->close());
    }
    // The program forgets the window at once, while the widget may live on, hidden, until the
    // event loop destroys it. QTRY_VERIFY below runs the loop until then.
    QCOMPARE(running.program->aboutOrvik(), nullptr);
    QVERIFY(about.isNull() || !about->isVisible());
    QTRY_VERIFY(about.isNull());
    QVERIFY(running.user.trayIconShown());
    // -1 is the value before any call of quit(): closing About does not end the program.
    QCOMPARE(running.toolkit.exitStatus, -1);
}

// Changes what can be changed, namely the photograph, note, report, OK button and position, and
// then asks for the window a second time. The same widget must come back with these untouched.
void TestQtAbout::openingAgainKeepsEverything()
{
    const About running;
    QWidget *about = running.open();
    QVERIFY(about != nullptr);
    About::revealPhotographAndNote();
    QTest::keyClick(about->focusWidget(), Qt::Key_Space);
    const QString report = About::control<QLabel>("Label4")->text();
    QVERIFY(!report.isEmpty());
    About::moveTo(OnOk);
    about->move(about->pos() + QPoint(30, 20));
    const QPoint placed = about->pos();

    running.program->showAbout();
    QCOMPARE(test::window("AboutOrvik"), about);
    QCOMPARE(about->pos(), placed);
    QVERIFY(About::control("Image2")->isVisible());
    QVERIFY(About::control("Text1")->isVisible());
    QVERIFY(About::okShown());
    QCOMPARE(About::control<QLabel>("Label4")->text(), report);
    // window() returns a single match, so a second About window would escape it; hence the count
    // over the top-level windows.
    int windows = 0;
    for (const QWidget *window : QApplication::topLevelWidgets())
        windows += (window->objectName() == QLatin1String("AboutOrvik")) ? 1 : 0;
    QCOMPARE(windows, 1);
}

// The "system" column names a case of the shared report table, which holds both the fake system's
// answers and the text expected from them.
void TestQtAbout::keyboardWritesTheReport_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<bool>("okShown");
    QTest::newRow("Return") << int(Qt::Key_Return) << QByteArray("Windows NT 4.0, safe mode") << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << QByteArray("Windows 95 build 950, normal") << false;
    QTest::newRow("Space, report taller than the label")
            << int(Qt::Key_Space) << QByteArray("debug and slow, debug first") << false;
    QTest::newRow("Return with the OK button shown")
            << int(Qt::Key_Return) << QByteArray("platform 0 starts with the version line") << true;
}

void TestQtAbout::keyboardWritesTheReport()
{
    QFETCH(int, key);
    QFETCH(QByteArray, system);
    QFETCH(bool, okShown);
    const test::ReportCase &given = reportCase(system.constData());
    About running;
    running.setVersion(given);
    QWidget *about = running.open();
    QVERIFY(about != nullptr);
    if (okShown)
        About::moveTo(OnOk);
    auto *label4 = About::control<QLabel>("Label4");
    // Kept for the comparison at the end: a report taller than the label must not make the label
    // grow or move.
    const QRect place = label4->geometry();

    // The hidden button holds the focus from the start; a second press rebuilds the same report.
    QCOMPARE(about->focusWidget(), About::control("Command1"));
    for (int press = 0; press < 2; ++press)
    {
        QTest::keyClick(about->focusWidget(), Qt::Key(key));
        QCOMPARE(label4->text(), QString::fromLatin1(given.report));
    }
    // One question to the system for each press and none at the opening, so the second report was
    // built anew and not kept from the first.
    QCOMPARE(running.system.calls.getVersionEx, 2);
    QCOMPARE(label4->geometry(), place);
    QCOMPARE(test::window("AboutOrvik"), about);
    QCOMPARE(About::okShown(), okShown);
}

// The report parts its lines with a line feed followed by a carriage return. The label's text
// keeps both, but the drawing must look as if the line feeds stood alone.
void TestQtAbout::reportLinesDrawnAsLines()
{
    About running;
    running.setVersion(reportCase("debug and slow, debug first"));
    QWidget *about = running.open();
    QVERIFY(about != nullptr);
    QTest::keyClick(about->focusWidget(), Qt::Key_Return);
    auto *label4 = About::control<QLabel>("Label4");
    // Without such a pair in the chosen case the two comparisons below would show nothing.
    QVERIFY(label4->text().contains(QStringLiteral("\n\r")));

    // The same label with plain line feeds: no blank or box where the carriage returns are.
    const QImage drawn = label4->grab().toImage();
    // Compared pixel by pixel with a plain label that has the same font, colours, alignment and
    // size, so the text is the one thing that can differ.
    QCOMPARE(drawn,
            drawnAsQLabel(*label4, QString(label4->text()).replace(QStringLiteral("\n\r"), QStringLiteral("\n"))));
    // Drawn as it comes, each carriage return would push the next line half a blank right.
    QVERIFY(drawn != drawnAsQLabel(*label4, label4->text()));
}

// The photograph needs both Bytes and colour 15. The first three rows each miss one of the two,
// with 14 as the nearest wrong colour.
void TestQtAbout::logoRevealsThePhotograph_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("revealed");
    QTest::newRow("Bytes, colour 14") << "Bytes" << 14 << false;
    QTest::newRow("KiloBytes, colour 15") << "KiloBytes" << 15 << false;
    QTest::newRow("MegaBytes, colour 15") << "MegaBytes" << 15 << false;
    QTest::newRow("Bytes, colour 15") << "Bytes" << 15 << true;
}

void TestQtAbout::logoRevealsThePhotograph()
{
    QFETCH(QString, unit);
    QFETCH(int, colour);
    QFETCH(bool, revealed);
    const About running;
    QVERIFY(running.open() != nullptr);
    QWidget *image2 = About::control("Image2");
    About::choose(unit, colour);
    // Makes sure that the choice has reached the program, so that a row expecting no photograph
    // does not pass for want of it.
    QCOMPARE(QString::fromStdString(running.program->main().unitChoice()), unit);
    About::clickAt(OnLogo);
    QCOMPARE(image2->isVisible(), revealed);
    // One click never brings the note, not even in the row where it brings the photograph.
    QVERIFY(!About::control("Text1")->isVisible());

    // The choices count at the click only.
    About::choose(revealed ? QStringLiteral("MegaBytes") : QStringLiteral("Bytes"), revealed ? 0 : 15);
    QCOMPARE(image2->isVisible(), revealed);
}

void TestQtAbout::logoStripStaysUncovered()
{
    const About running;
    QWidget *about = running.open();
    QVERIFY(about != nullptr);
    About::choose(QStringLiteral("Bytes"), 15);
    About::clickAt(OnLogo);
    QWidget *image1 = About::control("Image1");
    QWidget *image2 = About::control("Image2");
    QVERIFY(image2->isVisible());

    // Seven columns of the logo stay uncovered at its right.
    int uncovered = 0;
    // Goes along row 50 across the whole window and counts where the logo is the topmost control:
    // 157 - 150 = 7 columns, 174 to 180.
    for (int x = 0; x < about->width(); ++x)
    {
        if (about->childAt(x, 50) == image1)
            ++uncovered;
    }
    QCOMPARE(uncovered, 7);
    // right() is the last column inside the rectangle, 24 + 150 - 1 = 173, so the next one already
    // belongs to the logo.
    QCOMPARE(about->childAt(image2->geometry().right(), 50), image2);
    QCOMPARE(about->childAt(image2->geometry().right() + 1, 50), image1);
    // A rule lets the pointer through: over it, the pointer is over the window's background.
    QCOMPARE(about->childAt(OnUpperRule), nullptr);
    QCOMPARE(about->childAt(OnLowerRule), nullptr);

    // A click there runs the check again and changes nothing.
    About::clickAt(OnLogoStrip);
    QVERIFY(image2->isVisible());
    QVERIFY(!About::control("Text1")->isVisible());
    // Now the check fails at the click, and the photograph must stay: a failed check does not hide
    // it again.
    About::choose(QStringLiteral("KiloBytes"), 15);
    About::clickAt(OnLogoStrip);
    QVERIFY(image2->isVisible());
}

void TestQtAbout::noteOnlyAfterThePhotograph()
{
    const About running;
    QWidget *about = running.open();
    QVERIFY(about != nullptr);
    auto *text1 = About::control<QPlainTextEdit>("Text1");
    // With the choices the program starts with, a click on the logo brings no note.
    About::clickAt(OnLogo);
    QVERIFY(!text1->isVisible());

    About::revealPhotographAndNote();
    QVERIFY(text1->isVisible());
    QCOMPARE(text1->geometry(), About::control("Label1")->geometry());
    // The topmost child at the point is the text box's inner viewport, so its parent is the one to
    // compare.
    QCOMPARE(about->childAt(OnNotice)->parentWidget(), text1);
    // The note can take the focus, but the report button keeps it until the user moves it.
    QVERIFY(text1->focusPolicy() & Qt::TabFocus);
    QCOMPARE(about->focusWidget(), About::control("Command1"));
    QVERIFY(text1->isReadOnly());

    const QString note = text1->toPlainText();
    QVERIFY(note.startsWith(QStringLiteral("You Finally Made It !!!\n\n")));
    // The note must come with plain line feeds, unlike the report, whose text keeps its carriage
    // returns.
    QVERIFY(!note.contains(u'\r'));
    QVERIFY(note.size() > 650);
    // The note is longer than its box, so the bar must be shown and must have somewhere to scroll
    // to.
    QVERIFY(text1->verticalScrollBar()->isVisible());
    QVERIFY(text1->verticalScrollBar()->maximum() > 0);
}

// The counterpart of openingAgainKeepsEverything(): after a real closing the next window starts
// from the design again, without the photograph, note, report or moved position.
void TestQtAbout::closingResetsTheWindow()
{
    const About running;
    const QPointer<QWidget> first = running.open();
    QVERIFY(first);
    const QPoint centred = first->pos();
    About::revealPhotographAndNote();
    QTest::keyClick(first->focusWidget(), Qt::Key_Return);
    // Moved away from where it opened, so that the comparison of positions below can tell a fresh
    // placing from a remembered one.
    first->move(centred + QPoint(40, 40));
    About::moveTo(OnOk);
    About::clickAt(OnOk);
    // Once the first widget is destroyed, the second window cannot be the old one shown again.
    QTRY_VERIFY(first.isNull());

    QWidget *second = running.open();
    QVERIFY(second != nullptr);
    QCOMPARE(second->pos(), centred);
    QVERIFY(!About::okShown());
    QVERIFY(!About::control("Image2")->isVisible());
    QVERIFY(!About::control("Text1")->isVisible());
    QVERIFY(About::control<QLabel>("Label4")->text().isEmpty());
    QCOMPARE(second->focusWidget(), About::control("Command1"));
}

// The expected pixels are 157 by 89 times the ratio, rounded: 157 * 1.25 = 196.25 gives 196, and
// 89 * 1.25 = 111.25 gives 111. Above 2 the size stays at 314 by 178, that of the
// double-resolution twin.
void TestQtAbout::picturesForThePixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("96 dpi") << 1.0 << QSize(157, 89);
    QTest::newRow("120 dpi") << 1.25 << QSize(196, 111);
    QTest::newRow("150 dpi") << 1.5625 << QSize(245, 139);
    QTest::newRow("192 dpi") << 2.0 << QSize(314, 178);
    QTest::newRow("288 dpi") << 3.0 << QSize(314, 178);
}

void TestQtAbout::picturesForThePixelRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    const QPixmap logo = qt::loadPicture(toolkit::PictureId::Logo, ratio);
    QCOMPARE(logo.size(), pixels);
    // Whatever its pixels, the logo must fill the same place in the window. At 1.25 that is 196 /
    // 1.25 = 156.8, rounded to 157. At 3 the 314 pixels come to 157 only if the pixmap carries a
    // ratio of 2, not 3.
    QCOMPARE(qRound(logo.deviceIndependentSize().width()), 157);
    QCOMPARE(qRound(logo.deviceIndependentSize().height()), 89);
}

QTEST_MAIN(TestQtAbout)
#include "tst_qt_about.moc"
