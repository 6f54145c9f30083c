/*
 * Drives the About window through mouse and key events and checks its layout, its hover-dependent
 * OK button, the report in Label4 and the hidden photograph and note. Tests that need the window
 * build their own Running, so program, fake system and fake desktop start afresh. Fake values go
 * in first, then open() shows the window, then events are sent to fixed points and the controls
 * are looked up by object name. What a click or move does depends on which control is topmost at
 * its point, so the order of the steps matters. Qt Test pairs each test with the rows of its _data
 * slot.
 */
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

#include "about/about_orvik.h"
#include "about/picture.h"
#include "about/report_cases.h"
#include "setup/main_window.h"
#include "shell/program.h"
#include "support/running_program.h"

using namespace vantrel;

namespace
{
    // Points of the About window at 15 twips per pixel, inside the control named.
    const QPoint OnBackground {2, 150};
    // Line1 fills only rows 183 and 184, and Line2 rows 255 and 256, so these two points have no
    // room to move down.
    const QPoint OnUpperRule {100, 184};
    const QPoint OnLowerRule {100, 256};
    const QPoint OnLogo {100, 50};               // the photograph once it is revealed
    const QPoint OnLogoStrip {177, 50};          // the logo's right edge, never covered
    const QPoint OnNotice {100, 130};            // the note once it is revealed
    const QPoint OnReport {100, 220};
    const QPoint OnMakerNotice {60, 276};
    const QPoint OnOk {168, 272};                // the "OK" label, or the button over it

    // A started program on a fake system and desktop, with the About window at hand.
    struct Running : test::RunningProgram
    {
        Running()
        {
            // Park the pointer on the setup window: a move to where the pointer already is
            // is no move at all, so no fixture may start where the last one left it.
            QTest::mouseMove(program->main().windowHandle(), QPoint(0, 0));
        }

        // Gives null when the program has no About window after the call or when the window is not
        // exposed in time. Callers check for null before sending events, because the helpers below
        // use the window without a check.
        about::AboutOrvik *open() const
        {
            program->showAboutOrvik();
            about::AboutOrvik *about = program->aboutOrvik();
            if ((about != nullptr) && !QTest::qWaitForWindowExposed(about))
                return nullptr;
            return about;
        }

        // Needs an open About window. The result is null when no child has both this name and this
        // type, and most callers use it at once, so a renamed control ends in a null access rather
        // than a failed comparison.
        template<typename Control>
        Control *control(const char *name) const
        {
            return program->aboutOrvik()->findChild<Control *>(QLatin1String(name));
        }

        bool okShown() const
        {
            return control<QPushButton>("Command2")->isVisible();
        }

        // Real pointer events on the window: the control under the point receives them.
        void moveTo(QPoint point) const
        {
            QTest::mouseMove(program->aboutOrvik()->windowHandle(), point);
        }

        void clickAt(QPoint point) const
        {
            QTest::mouseClick(program->aboutOrvik()->windowHandle(), Qt::LeftButton, {}, point);
        }

        // Sets the choices on the setup window, not on the About window. A combo box that is not
        // editable ignores a text that is not in its list, so the unit must match an item exactly.
        void choose(const QString &unit, int colour) const
        {
            program->main().findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentText(unit);
            program->main().findChild<QSlider *>(QStringLiteral("Slider1"))->setValue(colour);
        }

        // Both clicks hit the same point but different controls: the first lands on Image1 and
        // reveals Image2 over it, the second lands on Image2 and reveals Text1. Bytes and 15 must
        // be chosen before the first click.
        void revealPhotographAndNote() const
        {
            choose(QStringLiteral("Bytes"), 15);
            clickAt(OnLogo);
            clickAt(OnLogo);
        }

        // Call this before the key press that writes the report: the system is asked at each
        // press, not when the window opens.
        void setVersion(const test::ReportCase &given) const
        {
            system->version.dwPlatformId = given.platformId;
            system->version.dwMajorVersion = given.majorVersion;
            system->version.dwMinorVersion = given.minorVersion;
            system->version.dwBuildNumber = given.buildNumber;
            system->versionFails = given.versionFails;
            system->metrics[winapi::SM_CLEANBOOT] = given.cleanBoot;
            system->metrics[winapi::SM_DEBUG] = given.debug;
            system->metrics[winapi::SM_SLOWMACHINE] = given.slowMachine;
        }
    };

    // A name that is not in the table ends the whole test run through qFatal, which does not
    // return; that is why no return follows the loop. The comparison goes through QByteArray to
    // compare the characters, not the pointers.
    const test::ReportCase &reportCase(const char *name)
    {
        for (const test::ReportCase &given : test::ReportCases)
        {
            if (QByteArray(given.name) == name)
                return given;
        }
        qFatal("no report case %s", name);
    }

    // QImage's comparison counts images of different formats as unequal, so both sides are brought
    // to one format before they are compared.
    QImage rgb(const QImage &image)
    {
        return image.convertToFormat(QImage::Format_RGB32);
    }
}

class TestAboutOrvik final : public QObject
{
    Q_OBJECT

private slots:
    void loadShowsTheDesign();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void centredOnTheScreen_data();
    void centredOnTheScreen();
    void pointerShowsAndHidesTheOkButton_data();
    void pointerShowsAndHidesTheOkButton();
    void buttonsIgnoreTheMouse();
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

void TestAboutOrvik::loadShowsTheDesign()
{
    const Running running;
    about::AboutOrvik *about = running.open();
    QVERIFY(about != nullptr);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Vantrel!"));
    QCOMPARE(about->size(), QSize(204, 289));
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QCOMPARE(about->windowType(), Qt::Tool);
    QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!about->windowIcon().isNull());

    // Bottom of the stacking order first.
    QStringList stacking;
    // Qt keeps child widgets in their parent's list in stacking order, and raise() moves a widget
    // to the end, so the list can be read from bottom to top.
    for (const QObject *child : about->children())
    {
        if (child->isWidgetType())
            stacking << child->objectName();
    }
    // The order decides what the pointer meets: Image2 has to lie over Image1, Text1 over Label1
    // and Command2 over Label3, as each pair shares its place.
    QCOMPARE(stacking, QStringList({"Image1", "Image2", "Label4", "Line1", "Line2", "Label2", "Label3", "Label1"
            , "Text1", "Command1", "Command2"}));

    QVERIFY(!running.okShown());
    QVERIFY(!running.control<QWidget>("Image2")->isVisible());
    QVERIFY(!running.control<QWidget>("Text1")->isVisible());
    QVERIFY(running.control<QWidget>("Image1")->isVisible());
    QVERIFY(running.control<QLabel>("Label4")->text().isEmpty());
    // Command1 has the focus although it lies below the visible area, so keys work as soon as the
    // window opens.
    QCOMPARE(about->focusWidget(), running.control<QWidget>("Command1"));
    QCOMPARE(running.control<QLabel>("Label1")->font().pointSizeF(), 9.0);
    QCOMPARE(running.control<QLabel>("Label2")->font().pointSizeF(), 6.75);
    QCOMPARE(rgb(running.control<QLabel>("Image1")->pixmap().toImage()), rgb(QImage(":/vantrel/logo.bmp")));
    QCOMPARE(rgb(running.control<QLabel>("Image2")->pixmap().toImage()), rgb(QImage(":/vantrel/photo.bmp")));
    for (QWidget *control : about->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    {
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        // The control's name is the failure message, as the loop would not otherwise tell which
        // control lacks an accessible name. Qt owns the interface, so it is not deleted here.
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
}

void TestAboutOrvik::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // Some places are equal on purpose: Command2 covers Label3 exactly, and Text1 covers Label1.
    // Image2 is 7 pixels narrower than Image1 from the same left edge, which leaves columns 174 to
    // 180 of the logo free. Command1 starts at y 336, beyond the window's height of 289.
    QTest::newRow("Command2") << "Command2" << QRect(144, 264, 49, 17);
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

void TestAboutOrvik::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    const Running running;
    QVERIFY(running.open() != nullptr);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout the lookup.
    QCOMPARE(running.control<QWidget>(name.toLatin1().constData())->geometry(), place);
}

void TestAboutOrvik::centredOnTheScreen_data()
{
    QTest::addColumn<int>("pixelsWide");
    QTest::addColumn<int>("pixelsHigh");
    QTest::addColumn<int>("twipsPerPixel");
    QTest::addColumn<QPoint>("topLeft");
    // The outer size counts the frame: 2 pixels on every side on the headless screen.
    QTest::newRow("1024 x 768") << 1024 << 768 << 15 << QPoint(408, 237);
    // With its frame the window takes 204 + 4 = 208 by 289 + 4 = 293 pixels. Here x is (800 - 208)
    // / 2 = 296. For y, 600 - 293 = 307 pixels are 4605 twips, halved to 2302, which come to 153
    // pixels.
    QTest::newRow("800 x 600") << 800 << 600 << 15 << QPoint(296, 153);
    QTest::newRow("640 x 480") << 640 << 480 << 15 << QPoint(216, 93);
    // Twips halved toward zero: -697 gives -46 pixels (-698 would give -47); the headless
    // screen then pulls a window above its top edge down by the 2-pixel frame.
    QTest::newRow("screen lower than the window") << 320 << 200 << 15 << QPoint(56, -44);
    QTest::newRow("1280 x 960 at 120 dpi") << 1280 << 960 << 12 << QPoint(511, 298);
}

void TestAboutOrvik::centredOnTheScreen()
{
    QFETCH(int, pixelsWide);
    QFETCH(int, pixelsHigh);
    QFETCH(int, twipsPerPixel);
    QFETCH(QPoint, topLeft);
    const Running running;
    // The metrics are the screen's width and height in twips, then the twips per pixel across and
    // down: 1024 x 768 at 15 gives 15360 and 11520. They must be in place before open(), which
    // positions the window.
    running.desktop->screenMetrics = {pixelsWide * twipsPerPixel, pixelsHigh * twipsPerPixel, twipsPerPixel
            , twipsPerPixel};
    about::AboutOrvik *about = running.open();
    QVERIFY(about != nullptr);
    // Checks the 2-pixel frame first, because the expected positions are worked out from it; on a
    // platform with another frame this line fails instead of a puzzling position.
    QCOMPARE(about->frameGeometry().size(), about->size() + QSize(4, 4));
    QCOMPARE(about->frameGeometry().topLeft(), topLeft);
}

// The same point stands for different controls depending on "revealed": OnLogo meets Image1 before
// the reveal and Image2 after it, and OnNotice meets Label1 or Text1. Only the covered controls
// hide the button; the covering ones leave it as it was, which takes a row for each starting
// state.
void TestAboutOrvik::pointerShowsAndHidesTheOkButton_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("revealed");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("shownAfter");
    QTest::newRow("OK label shows") << OnOk << false << false << true;
    QTest::newRow("OK button stays") << OnOk << false << true << true;
    QTest::newRow("background hides") << OnBackground << false << true << false;
    QTest::newRow("background hides again") << OnBackground << false << false << false;
    QTest::newRow("upper rule hides") << OnUpperRule << false << true << false;
    QTest::newRow("lower rule hides") << OnLowerRule << false << true << false;
    QTest::newRow("Label1 hides") << OnNotice << false << true << false;
    QTest::newRow("Label2 hides") << OnMakerNotice << false << true << false;
    QTest::newRow("Label4 hides") << OnReport << false << true << false;
    QTest::newRow("Image1 hides") << OnLogo << false << true << false;
    QTest::newRow("Image1 strip hides") << OnLogoStrip << true << true << false;
    QTest::newRow("Image2 keeps shown") << OnLogo << true << true << true;
    QTest::newRow("Image2 keeps hidden") << OnLogo << true << false << false;
    QTest::newRow("Text1 keeps shown") << OnNotice << true << true << true;
    QTest::newRow("Text1 keeps hidden") << OnNotice << true << false << false;
}

void TestAboutOrvik::pointerShowsAndHidesTheOkButton()
{
    QFETCH(QPoint, at);
    QFETCH(bool, revealed);
    QFETCH(bool, shownBefore);
    QFETCH(bool, shownAfter);
    const Running running;
    QVERIFY(running.open() != nullptr);
    if (revealed)
    {
        running.revealPhotographAndNote();
        QVERIFY(running.control<QWidget>("Text1")->isVisible());
    }
    // One pixel beside the point, so that a later move to OnBackground itself is a real move. It
    // also hides the OK button, which gives every row the same start.
    running.moveTo(OnBackground + QPoint(1, 0));
    // Again one pixel off: in the row "OK button stays" the pointer then goes from (169, 272) to
    // (168, 272), a move within the button.
    if (shownBefore)
        running.moveTo(OnOk + QPoint(1, 0));
    QCOMPARE(running.okShown(), shownBefore);

    running.moveTo(at);
    QCOMPARE(running.okShown(), shownAfter);
}

void TestAboutOrvik::buttonsIgnoreTheMouse()
{
    const Running running;
    QVERIFY(running.open() != nullptr);
    auto *command1 = running.control<QPushButton>("Command1");
    // Sent to the widget itself, since Command1 lies below the window's edge where no point of the
    // window reaches it. This move must not show the OK button, and the one further down must not
    // hide it.
    QTest::mouseMove(command1, QPoint(5, 5));
    QVERIFY(!running.okShown());
    running.moveTo(OnOk);
    QTest::mouseMove(command1, QPoint(6, 5));
    QVERIFY(running.okShown());

    // Not even with a mouse button held does a move over the OK button reach the window.
    QTest::mousePress(running.program->aboutOrvik()->windowHandle(), Qt::RightButton, {}, OnOk);
    // A Qt button ignores moves without the left button held, and Qt hands an ignored mouse event
    // on to the parent. If this one got through, it would count as a move over the background and
    // hide the button. The point (170, 273) is still inside the button.
    running.moveTo(OnOk + QPoint(2, 1));
    QTest::mouseRelease(running.program->aboutOrvik()->windowHandle(), Qt::RightButton, {}, OnOk + QPoint(2, 1));
    QVERIFY(running.okShown());
}

void TestAboutOrvik::closing_data()
{
    QTest::addColumn<bool>("okButton");
    QTest::newRow("OK button") << true;
    QTest::newRow("title bar") << false;
}

void TestAboutOrvik::closing()
{
    QFETCH(bool, okButton);
    const Running running;
    // A QPointer, because the window is deleted on closing and the pointer has to turn null with
    // it.
    const QPointer<about::AboutOrvik> about = running.open();
    QVERIFY(about);
    if (okButton)
    {
        // The "OK" label itself has no click; the pointer on it shows the button over it.
        QTest::mouseClick(running.control<QWidget>("Label3"), Qt::LeftButton);
        QCOMPARE(running.program->aboutOrvik(), about.data());
        // The move comes first: it shows Command2, so that the click at the same point lands on
        // the button and not on the label.
        running.moveTo(OnOk);
        running.clickAt(OnOk);
    }
    else
    {
        about->close();
    }
    // The program lets go of the window at once, but its deletion may wait for the event loop.
    // Until then it must at least be invisible, and QTRY_VERIFY runs the loop until it is gone.
    QVERIFY(running.program->aboutOrvik() == nullptr);
    QVERIFY(about.isNull() || !about->isVisible());
    QTRY_VERIFY(about.isNull());
}

void TestAboutOrvik::openingAgainKeepsEverything()
{
    const Running running;
    about::AboutOrvik *about = running.open();
    QVERIFY(about != nullptr);
    running.revealPhotographAndNote();
    QTest::keyClick(about->focusWidget(), Qt::Key_Space);
    const QString report = running.control<QLabel>("Label4")->text();
    QVERIFY(!report.isEmpty());
    running.moveTo(OnOk);
    // Away from the centre, so that a second centring would show up in the position.
    about->move(about->pos() + QPoint(30, 20));
    const QPoint placed = about->pos();

    running.program->showAboutOrvik();
    QCOMPARE(running.program->aboutOrvik(), about);
    QCOMPARE(about->pos(), placed);
    QVERIFY(running.control<QWidget>("Image2")->isVisible());
    QVERIFY(running.control<QWidget>("Text1")->isVisible());
    QVERIFY(running.okShown());
    QCOMPARE(running.control<QLabel>("Label4")->text(), report);
    int windows = 0;
    // The program's own pointer can't reveal a stray second window, so the application's top-level
    // widgets are counted as well.
    for (const QWidget *window : QApplication::topLevelWidgets())
        windows += (qobject_cast<const about::AboutOrvik *>(window) != nullptr) ? 1 : 0;
    QCOMPARE(windows, 1);
}

void TestAboutOrvik::keyboardWritesTheReport_data()
{
    QTest::addColumn<int>("key");
    // Holds the name of an entry in test::ReportCases, letter for letter; reportCase() aborts on
    // any other text.
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<bool>("okShown");
    QTest::newRow("Return") << int(Qt::Key_Return) << QByteArray("Windows NT 4.0, safe mode") << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << QByteArray("Windows 95 build 950, normal") << false;
    QTest::newRow("Space, report taller than the label") << int(Qt::Key_Space)
            << QByteArray("debug and slow, debug first") << false;
    QTest::newRow("Return with the OK button shown") << int(Qt::Key_Return)
            << QByteArray("platform 0 starts with the version line") << true;
}

void TestAboutOrvik::keyboardWritesTheReport()
{
    QFETCH(int, key);
    QFETCH(QByteArray, system);
    QFETCH(bool, okShown);
    const test::ReportCase &given = reportCase(system.constData());
    const Running running;
    running.setVersion(given);
    about::AboutOrvik *about = running.open();
    QVERIFY(about != nullptr);
    if (okShown)
        running.moveTo(OnOk);
    auto *label4 = running.control<QLabel>("Label4");
    const QRect place = label4->geometry();

    // The hidden button holds the focus from the start; a second press rebuilds the same report.
    QCOMPARE(about->focusWidget(), running.control<QWidget>("Command1"));
    // The full text is compared after each press, so a report that was appended to the old one
    // instead of replacing it would fail in the second round.
    for (int press = 0; press < 2; ++press)
    {
        QTest::keyClick(about->focusWidget(), Qt::Key(key));
        QCOMPARE(label4->text(), QString::fromLatin1(given.report));
    }
    // One query per press and none on opening.
    QCOMPARE(running.system->calls.getVersionEx, 2);
    // A report taller than the label must not make it grow over the lower rule.
    QCOMPARE(label4->geometry(), place);
    QCOMPARE(running.program->aboutOrvik(), about);
    QCOMPARE(running.okShown(), okShown);
}

void TestAboutOrvik::reportLinesDrawnAsLines()
{
    const Running running;
    running.setVersion(reportCase("debug and slow, debug first"));
    about::AboutOrvik *about = running.open();
    QVERIFY(about != nullptr);
    QTest::keyClick(about->focusWidget(), Qt::Key_Return);
    auto *label4 = running.control<QLabel>("Label4");
    QVERIFY(label4->text().contains(QStringLiteral("\n\r")));

    // The same label with plain line feeds: no blank or box where the carriage returns are.
    QLabel plain(QString(label4->text()).replace(QStringLiteral("\n\r"), QStringLiteral("\n")), about);
    plain.setFont(label4->font());
    plain.setAlignment(label4->alignment());
    plain.setWordWrap(label4->wordWrap());
    plain.setGeometry(label4->geometry());
    QCOMPARE(label4->grab().toImage(), plain.grab().toImage());
    // Drawn as it comes, each carriage return would push the next line half a blank right.
    QLabel raw(label4->text(), about);
    raw.setFont(label4->font());
    raw.setAlignment(label4->alignment());
    raw.setWordWrap(label4->wordWrap());
    raw.setGeometry(label4->geometry());
    // Guards the comparison above: if the raw text gave the same image too, equality would say
    // nothing about the carriage returns.
    QVERIFY(label4->grab().toImage() != raw.grab().toImage());
}

void TestAboutOrvik::logoRevealsThePhotograph_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("revealed");
    // The first three rows each miss one of the two conditions: the colour is 14 instead of 15, or
    // the unit is not Bytes.
    QTest::newRow("Bytes, colour 14") << "Bytes" << 14 << false;
    QTest::newRow("KiloBytes, colour 15") << "KiloBytes" << 15 << false;
    QTest::newRow("MegaBytes, colour 15") << "MegaBytes" << 15 << false;
    QTest::newRow("Bytes, colour 15") << "Bytes" << 15 << true;
}

void TestAboutOrvik::logoRevealsThePhotograph()
{
    QFETCH(QString, unit);
    QFETCH(int, colour);
    QFETCH(bool, revealed);
    const Running running;
    QVERIFY(running.open() != nullptr);
    auto *image2 = running.control<QWidget>("Image2");
    running.choose(unit, colour);
    // Makes sure the combo box took the unit; otherwise a row that expects no reveal could pass
    // for the wrong reason.
    QCOMPARE(running.program->main().unitChoice(), unit);
    running.clickAt(OnLogo);
    QCOMPARE(image2->isVisible(), revealed);
    QVERIFY(!running.control<QWidget>("Text1")->isVisible());

    // The choices count at the click only.
    running.choose(revealed ? QStringLiteral("MegaBytes") : QStringLiteral("Bytes"), revealed ? 0 : 15);
    // A revealed photograph survives the switch to MegaBytes and 0, and a hidden one stays hidden
    // although Bytes and 15 are now set, as no click followed.
    QCOMPARE(image2->isVisible(), revealed);
}

void TestAboutOrvik::logoStripStaysUncovered()
{
    const Running running;
    about::AboutOrvik *about = running.open();
    QVERIFY(about != nullptr);
    running.choose(QStringLiteral("Bytes"), 15);
    running.clickAt(OnLogo);
    auto *image1 = running.control<QWidget>("Image1");
    auto *image2 = running.control<QWidget>("Image2");
    QVERIFY(image2->isVisible());

    // Seven columns of the logo stay uncovered at its right.
    int uncovered = 0;
    // childAt() gives the topmost visible child. At y 50 Image1 spans x 24 to 180 and Image2 x 24
    // to 173, so Image1 is met from 174 to 180, seven times.
    for (int x = 0; x < about->width(); ++x)
    {
        if (about->childAt(x, 50) == image1)
            ++uncovered;
    }
    QCOMPARE(uncovered, 7);
    // QRect::right() is the last column inside the rectangle, 24 + 150 - 1 = 173, so the next
    // column belongs to the logo.
    QCOMPARE(about->childAt(image2->geometry().right(), 50), image2);
    QCOMPARE(about->childAt(image2->geometry().right() + 1, 50), image1);

    // A click there runs the check again and changes nothing.
    running.clickAt(OnLogoStrip);
    QVERIFY(image2->isVisible());
    QVERIFY(!running.control<QWidget>("Text1")->isVisible());
    running.choose(QStringLiteral("KiloBytes"), 15);
    running.clickAt(OnLogoStrip);
    // With KiloBytes the check fails, yet a failed check does not hide a photograph that is
    // already shown.
    QVERIFY(image2->isVisible());
}

void TestAboutOrvik::noteOnlyAfterThePhotograph()
{
    const Running running;
    about::AboutOrvik *about = running.open();
    QVERIFY(about != nullptr);
    auto *text1 = running.control<QPlainTextEdit>("Text1");
    running.clickAt(OnLogo);
    QVERIFY(!text1->isVisible());

    running.revealPhotographAndNote();
    QVERIFY(text1->isVisible());
    QCOMPARE(text1->geometry(), running.control<QWidget>("Label1")->geometry());
    // The topmost widget at the point is the text edit's viewport, a child of Text1, hence the
    // step to the parent.
    QCOMPARE(about->childAt(OnNotice)->parentWidget(), text1);
    // The note can take the focus, but the report button keeps it until the user moves it.
    QVERIFY(text1->focusPolicy() & Qt::TabFocus);
    QCOMPARE(about->focusWidget(), running.control<QWidget>("Command1"));

    const QString note = text1->toPlainText();
    QVERIFY(note.startsWith(QStringLiteral("You Finally Made It !!!\n\n")));
    QVERIFY(!note.contains(u'\r'));
    QVERIFY(note.size() > 650);
    // The note is longer than its 81-pixel box can show, so the user needs the scroll bar to read
    // it all.
    QVERIFY(text1->verticalScrollBar()->isVisible());
    QVERIFY(text1->verticalScrollBar()->maximum() > 0);
}

void TestAboutOrvik::closingResetsTheWindow()
{
    const Running running;
    const QPointer<about::AboutOrvik> first = running.open();
    QVERIFY(first);
    // Taken before the window is moved; the second window has to open at this place, not where the
    // first was left.
    const QPoint centred = first->pos();
    running.revealPhotographAndNote();
    QTest::keyClick(first->focusWidget(), Qt::Key_Return);
    first->move(centred + QPoint(40, 40));
    running.moveTo(OnOk);
    running.clickAt(OnOk);
    QTRY_VERIFY(first.isNull());

    about::AboutOrvik *second = running.open();
    QVERIFY(second != nullptr);
    QCOMPARE(second->pos(), centred);
    QVERIFY(!running.okShown());
    // The setup window still has Bytes and 15 chosen, but the photograph waits for a new click.
    QVERIFY(!running.control<QWidget>("Image2")->isVisible());
    QVERIFY(!running.control<QWidget>("Text1")->isVisible());
    QVERIFY(running.control<QLabel>("Label4")->text().isEmpty());
    QCOMPARE(second->focusWidget(), running.control<QWidget>("Command1"));
}

void TestAboutOrvik::picturesForThePixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    // The size in pixels is the logical size times the ratio, rounded: at 1.25, 157 gives 196.25
    // and so 196, and 89 gives 111.25 and so 111. It stops growing at twice the logical size, so
    // 3.0 gives the same pixels as 2.0.
    QTest::newRow("96 dpi") << 1.0 << QSize(157, 89);
    QTest::newRow("120 dpi") << 1.25 << QSize(196, 111);
    QTest::newRow("150 dpi") << 1.5625 << QSize(245, 139);
    QTest::newRow("192 dpi") << 2.0 << QSize(314, 178);
    QTest::newRow("288 dpi") << 3.0 << QSize(314, 178);
}

void TestAboutOrvik::picturesForThePixelRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    const QPixmap logo = about::loadPicture(QStringLiteral("logo"), QSize(157, 89), ratio);
    QCOMPARE(logo.size(), pixels);
    // Rounded, because whole pixels rarely divide back evenly: 196 / 1.25 is 156.8. At ratio 3.0
    // the picture must carry a ratio of 2 for its 314 pixels to come out as 157.
    QCOMPARE(qRound(logo.deviceIndependentSize().width()), 157);
    QCOMPARE(qRound(logo.deviceIndependentSize().height()), 89);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAboutOrvik)
#include "tst_about_orvik.moc"
