/*
 * Tests the strip as a live window: where it is placed, what its timer copies from the setup
 * window, how it is dragged, and how it closes or hides. A typical test starts a program, changes
 * the setup window or sends mouse events, waits for a number of ticks and then looks at the strip.
 * The wait matters because the strip picks up changes in the setup window at a tick. Closing has
 * two steps: the program drops its pointer at once, and the object is deleted when deferred
 * deletions are run.
 */
#include <utility>

#include <QComboBox>
#include <QImage>
#include <QSlider>
#include <QTest>

#include "setup/main_window.h"
#include "strip_fixture.h"

using namespace vantrel;
using readout_tests::Running;

namespace
{
    constexpr int GenerousMs = 15000;

    QRect geometryOf(const winapi::FakeDesktop::WindowPosCall &call)
    {
        return {call.x, call.y, call.cx, call.cy};
    }

    // The leftmost and rightmost columns that hold a dark pixel, or -1.
    std::pair<int, int> darkColumns(const QImage &image)
    {
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x)
        {
            for (int y = 0; y < image.height(); ++y)
            {
                // A grey level under 100 out of 255 counts as dark, so faint edges of smoothed
                // letters do not.
                if (qGray(image.pixel(x, y)) < 100)
                {
                    if (left < 0)
                        left = x;
                    right = x;
                    // One dark pixel settles the column, and right ends up at the last such
                    // column. Without any, both stay -1.
                    break;
                }
            }
        }
        return {left, right};
    }
}

class TestShow1 final : public QObject
{
    Q_OBJECT

private slots:
    void placedByTheScreen_data();
    void placedByTheScreen();
    void firstTickCopiesTheSetupWindow();
    void pictureFollowsTheBackground_data();
    void pictureFollowsTheBackground();
    void textColourFollowsTheSample();
    void outsideTextIsPlain();
    void longLineIsClippedAtBothEnds();
    void unchangedRefreshRepaintsNothing();
    void dragFollowsTheCursor_data();
    void dragFollowsTheCursor();
    void movesWithoutAPressOnTheLabelDoNothing();
    void doubleClickClosesAndReopensAfresh();
    void altF4Closes_data();
    void altF4Closes();
    void windowManagerCloseUnloads();
    void bottomDoubleClickHidesUntilTheNextTick_data();
    void bottomDoubleClickHidesUntilTheNextTick();
};

void TestShow1::placedByTheScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("twipsPerPixel");
    QTest::addColumn<QRect>("designPlace");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("labelHeight");

    // The design place in pixels at 15 twips per pixel. The same twips at 12 per pixel give the
    // last row: 241 * 15 / 12 = 301.25, so 301 wide, and 17 * 15 / 12 = 21.25, so 21 high.
    const QRect design96(127, 101, 241, 17);
    QTest::newRow("1024x768 at 96 dpi") << 1024 << 768 << 15 << design96 << QRect(658, 8, 241, 17) << 13;
    QTest::newRow("800x600 at 96 dpi") << 800 << 600 << 15 << design96 << QRect(470, 6, 241, 17) << 13;
    QTest::newRow("640x480 at 96 dpi") << 640 << 480 << 15 << design96 << QRect(335, 5, 241, 17) << 13;
    // Twips over the screen's own factor: the strip keeps its size and place at 120 dpi.
    QTest::newRow("1024x768 at 120 dpi") << 1024 << 768 << 12 << QRect(159, 126, 301, 21) << QRect(607, 7, 301, 21)
            << 16;
}

void TestShow1::placedByTheScreen()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, twipsPerPixel);
    QFETCH(QRect, designPlace);
    QFETCH(QRect, place);
    QFETCH(int, labelHeight);

    Running running(width, height, twipsPerPixel);
    QCOMPARE(running.program->twipsPerPixelX, twipsPerPixel);
    QCOMPARE(running.program->twipsPerPixelY, twipsPerPixel);
    // Loading makes a single topmost call, at the design place. The geometry read below is already
    // the computed place, so the strip moves there without another such call.
    QCOMPARE(running.topmostCalls(), 1);
    const winapi::FakeDesktop::WindowPosCall load = running.desktop->windowPositions.front();
    QCOMPARE(geometryOf(load), designPlace);
    QCOMPARE(load.insertAfter, winapi::HWND_TOPMOST);
    QCOMPARE(load.flags, winapi::SWP_NOACTIVATE | winapi::SWP_SHOWWINDOW);
    QCOMPARE(running.strip()->geometry(), place);
    QCOMPARE(running.label("Text1")->geometry(), QRect(0, 0, place.width(), labelHeight));

    QVERIFY(running.waitForTicks(100));
    // Starts at 1 to skip the call made at loading; the later ones must all carry the computed
    // place.
    for (std::size_t tick = 1; tick < running.desktop->windowPositions.size(); ++tick)
        QCOMPARE(geometryOf(running.desktop->windowPositions[tick]), place);
    QCOMPARE(running.strip()->geometry(), place);
    QVERIFY(running.strip()->isVisible());
}

void TestShow1::firstTickCopiesTheSetupWindow()
{
    Running running;
    // Before the first tick the label is empty and neither picture is hidden; the tick sorts out
    // both.
    QVERIFY(running.label("Text1")->text().isEmpty());
    QVERIFY(!running.label("Image1")->isHidden());
    QVERIFY(!running.label("Image2")->isHidden());

    QVERIFY(running.waitForTicks(1));
    QCOMPARE(running.label("Text1")->text(), running.program->main().windowTitle());
    QVERIFY(!running.label("Image1")->isHidden());
    // The setup window starts with White, for which Image1 is the picture.
    QVERIFY(running.label("Image2")->isHidden());
}

void TestShow1::pictureFollowsTheBackground_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("whiteShown");

    QTest::newRow("blue") << QStringLiteral("Blue") << false;
    QTest::newRow("white again") << QStringLiteral("White") << true;
}

void TestShow1::pictureFollowsTheBackground()
{
    QFETCH(QString, background);
    QFETCH(bool, whiteShown);

    Running running;
    auto *combo2 = running.program->main().findChild<QComboBox *>(QStringLiteral("Combo2"));
    // Choosing Blue first makes White a real change back in the second row and not just the
    // starting state.
    combo2->setCurrentText(QStringLiteral("Blue"));
    combo2->setCurrentText(background);
    QVERIFY(running.waitForTicks(1));
    QCOMPARE(!running.label("Image1")->isHidden(), whiteShown);
    QCOMPARE(!running.label("Image2")->isHidden(), !whiteShown);
}

void TestShow1::textColourFollowsTheSample()
{
    Running running;
    running.program->main().findChild<QSlider *>(QStringLiteral("Slider1"))->setValue(12);
    QVERIFY(running.waitForTicks(1));
    QCOMPARE(running.label("Text1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void TestShow1::outsideTextIsPlain()
{
    winapi::FakeDrive markup;
    // Read as rich text this would turn into an image tag, and the name would vanish from the
    // line.
    markup.label = "<img src=x>";
    markup.root = "<img src=x>";
    Running running(1024, 768, 15, markup);
    shell::EventLabel *text1 = running.label("Text1");
    // The line appears only after the first measurement, so a single tick would not be enough.
    QTRY_VERIFY_WITH_TIMEOUT(text1->text().contains(QLatin1String("<img src=x>")), GenerousMs);
    QCOMPARE(text1->textFormat(), Qt::PlainText);
    QCOMPARE(text1->accessibleName(), text1->text());
    // At least one dark pixel shows that the text was also painted.
    QVERIFY(darkColumns(text1->grab().toImage()).first >= 0);
}

void TestShow1::longLineIsClippedAtBothEnds()
{
    Running running;
    // Blanks at both ends wider than the strip: centred, only the middle shows.
    const QString spaces(200, u' ');
    // The text is symmetrical, 10 + 200 + 3 + 200 + 10 characters, so centring puts the three
    // letters in the middle and pushes the outer ones out of sight.
    running.program->main().setWindowTitle(QStringLiteral("MMMMMMMMMM") + spaces + QStringLiteral("MMM") + spaces
            + QStringLiteral("MMMMMMMMMM"));
    QVERIFY(running.waitForTicks(1));
    shell::EventLabel *text1 = running.label("Text1");
    const auto [left, right] = darkColumns(text1->grab().toImage());
    // Light columns at both edges show that the outer letters are cut off. Dark columns on both
    // sides of the middle show that the inner ones are centred.
    QVERIFY(left > 0);
    QVERIFY(right < text1->width() - 1);
    QVERIFY(left < text1->width() / 2);
    QVERIFY(right > text1->width() / 2);
}

// A refresh that finds nothing new changes nothing on the screen.
void TestShow1::unchangedRefreshRepaintsNothing()
{
    Running running;
    shell::EventLabel *text1 = running.label("Text1");
    // Waits for the measured line and two ticks more, so that its arrival and repaint lie before
    // the counting.
    QTRY_VERIFY_WITH_TIMEOUT(text1->text().startsWith(QLatin1String("Free on ")), GenerousMs);
    QVERIFY(running.waitForTicks(2));

    struct PaintCounter final : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // Returning false passes the event on, so counting does not disturb the painting.
            return false;
        }
    } counter;
    text1->installEventFilter(&counter);
    QVERIFY(running.waitForTicks(20));
    QCOMPARE(counter.paints, 0);
    text1->removeEventFilter(&counter);
}

void TestShow1::dragFollowsTheCursor_data()
{
    QTest::addColumn<int>("twipsPerPixel");
    QTest::addColumn<Qt::MouseButton>("button");

    QTest::newRow("left button") << 15 << Qt::LeftButton;
    QTest::newRow("right button") << 15 << Qt::RightButton;
    // The drag counts in pixels, so the twips must not change the distance.
    QTest::newRow("middle button at 120 dpi") << 12 << Qt::MiddleButton;
}

void TestShow1::dragFollowsTheCursor()
{
    QFETCH(int, twipsPerPixel);
    QFETCH(Qt::MouseButton, button);

    Running running(1024, 768, twipsPerPixel);
    QVERIFY(running.waitForTicks(1));
    const QPoint start = running.strip()->pos();

    running.press("Text1", button, {700, 10});
    // The strip moves by the cursor's steps: 700 to 710 and 10 to 13 give (10, 3), and going back
    // to 705 later takes off 5 and leaves (5, 3).
    running.moveTo("Text1", {710, 13});
    QCOMPARE(running.strip()->pos(), start + QPoint(10, 3));
    // A move caused by the window itself, with the cursor where it was, moves nothing.
    running.moveTo("Text1", {710, 13});
    QCOMPARE(running.strip()->pos(), start + QPoint(10, 3));
    running.moveTo("Text1", {705, 13});
    QCOMPARE(running.strip()->pos(), start + QPoint(5, 3));

    // The refresh keeps the place the drag reached.
    QVERIFY(running.waitForTicks(3));
    QCOMPARE(running.strip()->pos(), start + QPoint(5, 3));

    running.release("Text1", button);
    running.moveTo("Text1", {800, 100});
    QCOMPARE(running.strip()->pos(), start + QPoint(5, 3));
}

void TestShow1::movesWithoutAPressOnTheLabelDoNothing()
{
    Running running;
    QVERIFY(running.waitForTicks(1));
    const QPoint start = running.strip()->pos();

    // The cursor has a starting place, so a strip that followed without a press would move by (20,
    // 20).
    running.desktop->cursor = {700, 10};
    running.moveTo("Text1", {720, 30});
    QCOMPARE(running.strip()->pos(), start);

    // The bottom rows belong to the picture, not to the label.
    running.press("Image1", Qt::LeftButton, {700, 10});
    running.moveTo("Image1", {720, 30});
    // A press on the picture must not start a drag even when the label gets the next move.
    running.moveTo("Text1", {740, 50});
    QCOMPARE(running.strip()->pos(), start);
    running.release("Image1", Qt::LeftButton);
}

void TestShow1::doubleClickClosesAndReopensAfresh()
{
    Running running;
    QVERIFY(running.waitForTicks(1));
    const QRect computed = running.strip()->geometry();
    running.press("Text1", Qt::LeftButton, {700, 10});
    // Moves the strip by (-50, 30), away from the computed place it has to come back to.
    running.moveTo("Text1", {650, 40});
    running.release("Text1", Qt::LeftButton);
    QVERIFY(running.strip()->geometry() != computed);

    const QPointer<readout::Show1> strip = running.strip();
    running.doubleClick("Text1", Qt::LeftButton);
    QCOMPARE(running.program->show1(), nullptr);
    readout_tests::processDeletions();
    QVERIFY(strip.isNull());
    QVERIFY(!running.program->ended());
    QVERIFY(running.desktop->trayIconShown());
    QCOMPARE(running.exitStatus, -1);

    running.program->showShow1();
    QVERIFY(running.strip() != nullptr);
    QCOMPARE(running.strip()->geometry(), computed);
    QVERIFY(running.strip()->isVisible());
}

void TestShow1::altF4Closes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("F4 alone") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << false;
    // Alt must be the only modifier; another one held with it keeps the strip open.
    QTest::newRow("Alt+Shift+F4") << int(Qt::Key_F4) << (Qt::AltModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Alt+Ctrl+F4") << int(Qt::Key_F4) << (Qt::AltModifier | Qt::ControlModifier) << false;
    QTest::newRow("Alt+F3") << int(Qt::Key_F3) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void TestShow1::altF4Closes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);

    Running running;
    const QPointer<readout::Show1> strip = running.strip();
    // Only the release is sent, with no press before it, so that is the event the strip acts on.
    QTest::keyRelease(strip.data(), static_cast<Qt::Key>(key), modifiers);
    readout_tests::processDeletions();
    QCOMPARE(strip.isNull(), closes);
    QCOMPARE(running.program->show1() == nullptr, closes);
    QVERIFY(running.desktop->trayIconShown());
    QCOMPARE(running.exitStatus, -1);
}

void TestShow1::windowManagerCloseUnloads()
{
    Running running;
    const QPointer<readout::Show1> strip = running.strip();
    // False means that the strip refuses Qt's own close; it goes by way of the program's unloading
    // instead.
    QVERIFY(strip->close() == false);
    QCOMPARE(running.program->show1(), nullptr);
    readout_tests::processDeletions();
    QVERIFY(strip.isNull());
    QVERIFY(!running.program->ended());
    QVERIFY(running.desktop->trayIconShown());
}

void TestShow1::bottomDoubleClickHidesUntilTheNextTick_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("hides");

    // Only the white bar's picture hides the strip on a double-click.
    QTest::newRow("white bar") << QStringLiteral("White") << QStringLiteral("Image1") << true;
    QTest::newRow("blue bar") << QStringLiteral("Blue") << QStringLiteral("Image2") << false;
}

void TestShow1::bottomDoubleClickHidesUntilTheNextTick()
{
    QFETCH(QString, background);
    QFETCH(QString, picture);
    QFETCH(bool, hides);

    Running running;
    running.program->main().findChild<QComboBox *>(QStringLiteral("Combo2"))->setCurrentText(background);
    QVERIFY(running.waitForTicks(1));
    const QRect place = running.strip()->geometry();
    running.doubleClick(picture.toLatin1().constData(), Qt::LeftButton);
    // Looked at before any wait for a tick, as the next one shows the strip again. Hidden is not
    // unloaded, so the program still holds it.
    QCOMPARE(running.strip()->isVisible(), !hides);
    QVERIFY(running.program->show1() != nullptr);

    QVERIFY(running.waitForTicks(1));
    QVERIFY(running.strip()->isVisible());
    QCOMPARE(running.strip()->geometry(), place);
}

QTEST_MAIN(TestShow1)
#include "tst_show1.moc"
