// The readout strip and its menu on the real toolkit: what the strip paints, the pointer
// and keys reaching it through the real event delivery, and the real pop-up menu.

#include <utility>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>

#include "qt/event_label.h"
#include "qt_program.h"
#include "readout/show1.h"
#include "setup/main_window.h"
#include "setup/unit_sync.h"
#include "shell/program.h"

using namespace vantrel;

namespace
{
    // An upper limit for slow machines only; a wait ends as soon as its condition holds.
    constexpr int GenerousMs = 15000;

    // A started program whose strip is at hand, with the pointer on it as the user's.
    struct Strip : test::QtProgram
    {
        using QtProgram::QtProgram;

        // Looked up anew on each call, because the strip can be unloaded and loaded again during a
        // test. The result is null while no strip is loaded, so a test that closes it has to check
        // before using the helpers below.
        static QWidget *strip()
        {
            return test::window("Show1");
        }

        static QLabel *label(const char *name)
        {
            return qobject_cast<QLabel *>(test::control("Show1", name));
        }

        // A point of the strip on the screen: the label's rows, or the bottom rows below it.
        static QPoint onLabel(int x = 120)
        {
            // The point is worked out from where the strip is now. A test that drags keeps the
            // first result and adds offsets to it, since a second call would already include the
            // move.
            return strip()->mapToGlobal(QPoint(x, 5));
        }

        static QPoint onBottomRows(int x = 120)
        {
            // With the strip 17 pixels high this is row 15, where the picture gets the pointer and
            // not the label.
            return strip()->mapToGlobal(QPoint(x, strip()->height() - 2));
        }

        // Real pointer events at a point of the screen: the cursor goes there, then the
        // window under it gets the button.
        static void press(QPoint global, Qt::MouseButton button)
        {
            // The events go to the window, not to a label, so Qt itself finds the widget under the
            // point. The cursor is moved first because the drag is checked against the cursor's
            // place on the screen.
            test::moveCursor(global);
            QTest::mousePress(strip()->windowHandle(), button, {}, strip()->mapFromGlobal(global));
        }

        static void release(QPoint global, Qt::MouseButton button)
        {
            // The cursor is not moved here, so a caller passes the point it has already reached.
            // Mapping from the screen takes into account how far the strip was dragged.
            QTest::mouseRelease(strip()->windowHandle(), button, {}, strip()->mapFromGlobal(global));
        }

        // Press, release, the second press that Qt turns into a double-click, and its release.
        static void doubleClick(QPoint global, Qt::MouseButton button)
        {
            test::moveCursor(global);
            QTest::mouseDClick(strip()->windowHandle(), button, {}, strip()->mapFromGlobal(global));
        }

        // A move that the window's own move causes: the cursor stays where it is. Qt drops a
        // move that leaves the pointer where it was, so this one goes straight to the label.
        static void moveUnderTheCursor(const char *name)
        {
            QLabel *target = label(name);
            const QPoint local = target->mapFromGlobal(QCursor::pos());
            // A move names no button of its own, but carries those still held, so the label sees a
            // drag in progress.
            QMouseEvent move(
                    QEvent::MouseMove, local, QCursor::pos(), Qt::NoButton, QGuiApplication::mouseButtons(), {});
            QCoreApplication::sendEvent(target, &move);
        }

        void chooseBackground(bool blue) const
        {
            // The choice is made with keys in the setup window and reaches the strip only at its
            // next tick, so callers wait for one before they look at the bars. White is the choice
            // at the start: Down leads to Blue, Up back to White.
            auto *combo2 = qobject_cast<QComboBox *>(test::control("Main", "Combo2"));
            combo2->setFocus();
            QTest::keyClick(combo2, blue ? Qt::Key_Down : Qt::Key_Up);
            // On a mismatch this leaves only the helper; the test is marked as failed but its
            // caller goes on.
            QCOMPARE(program->main().backgroundChoice(), blue ? "Blue" : "White");
        }
    };

    // The leftmost and rightmost columns that hold a dark pixel, or -1.
    std::pair<int, int> darkColumns(const QImage &image)
    {
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x)
        {
            for (int y = 0; y < image.height(); ++y)
            {
                // The limit lies between the text and both bars: the blue (54, 119, 252) has a
                // grey value of 117, so neither it nor white counts as dark.
                if (qGray(image.pixel(x, y)) < 100)
                {
                    // Columns are read from left to right, so the first hit fixes the left edge
                    // and each later one moves the right edge. Dark pixels in columns 3 and 7 give
                    // {3, 7}.
                    if (left < 0)
                        left = x;
                    right = x;
                    break;
                }
            }
        }
        return {left, right};
    }

    // The captions of a menu's items, a separator as a dash.
    QStringList captions(const QMenu &menu)
    {
        QStringList shown;
        for (const QAction *item : menu.actions())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return shown;
    }

    // The user clicks the menu's item of this index.
    void clickItem(QWidget *modal, int index)
    {
        // Anything but a menu is left alone, and the test then fails on its own checks.
        auto *menu = qobject_cast<QMenu *>(modal);
        if (menu == nullptr)
            return;
        // The index counts separators too, as the menu's list of actions does. The item's
        // rectangle is in the menu's own coordinates, which are also those of its window.
        const QPoint at = menu->actionGeometry(menu->actions().at(index)).center();
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, at);
    }

    // Holds the modifiers and types the key on the window, as the user does. The key's release
    // may close the window, so the modifiers are let go only where the window still is.
    void typeOnWindow(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Becomes null when the window is destroyed, which is what the loop below checks before
        // each release.
        const QPointer<QWindow> target = window;
        QTest::keyPress(window, key, modifiers);
        // QTest::keyRelease would go on to release the modifiers on the same window, which may be
        // gone by then. So the key's release is sent alone, and processing the events delivers it.
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers);
        QCoreApplication::processEvents();
        for (const auto &[modifier, modifierKey] : {std::pair {Qt::AltModifier, Qt::Key_Alt},
                     std::pair {Qt::ControlModifier, Qt::Key_Control}, std::pair {Qt::ShiftModifier, Qt::Key_Shift}})
        {
            if (!modifiers.testFlag(modifier))
                continue;
            // Cleared before the release is sent, so that each release carries only the modifiers
            // still held. After Alt+Shift+F4 Alt is released with Shift still down, then Shift
            // with nothing.
            modifiers.setFlag(modifier, false);
            if (target)
                QTest::keyRelease(target, modifierKey, modifiers);
        }
    }

    // Closes any menu at once: nothing chosen.
    void chooseNothing(QWidget *modal)
    {
        // Escape also ends the nested event loop the menu runs in, so the release that opened it
        // can return.
        QTest::keyClick(modal, Qt::Key_Escape);
    }
}

// Each test starts a program of its own through Strip, so none relies on the place, choice or text
// that another left behind. What the strip takes over from the setup window arrives with a tick,
// so the tests wait for ticks between a change and its check. Deleted windows go later than the
// program lets go of them, which is why show1() and the widget itself are checked separately.
class TestQtReadout final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stripIsABorderlessBarAboveTheOthers();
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
    void doubleClickWithAnotherButtonIsASecondPress();
    void altF4Closes_data();
    void altF4Closes();
    void windowManagerCloseUnloads();
    void bottomDoubleClickHidesUntilTheNextTick_data();
    void bottomDoubleClickHidesUntilTheNextTick();
    void menuHoldsTheItems();
    void onlyARightReleaseOnTheLabelOpensTheMenu_data();
    void onlyARightReleaseOnTheLabelOpensTheMenu();
    void itemsAct_data();
    void itemsAct();
    void closeFromTheStripsOwnReleaseIsSafe();
};

void TestQtReadout::initTestCase()
{
    test::quietOffscreenScreen();
}

void TestQtReadout::stripIsABorderlessBarAboveTheOthers()
{
    const Strip strip;
    QWidget *shown = Strip::strip();
    QVERIFY(test::exposed(shown));
    // A splash window: no window manager iconifies it or hides it for "show desktop".
    QCOMPARE(shown->windowType(), Qt::SplashScreen);
    QVERIFY(shown->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(shown->testAttribute(Qt::WA_ShowWithoutActivating));
    // Equal rectangles mean that no title bar or border is added around the strip.
    QCOMPARE(shown->frameGeometry(), shown->geometry());
    QCOMPARE(shown->accessibleName(), QStringLiteral("Free-space readout"));
    QCOMPARE(shown->palette().color(QPalette::Window), QColor(192, 192, 192));

    // Bottom of the stacking order first: the label lies above both bars.
    QStringList stacking;
    for (const QObject *child : shown->children())
    {
        // The child list can also hold objects that are not widgets and have no place in the
        // stacking order.
        if (child->isWidgetType())
            stacking << child->objectName();
    }
    QCOMPARE(stacking, QStringList({"Image1", "Image2", "Text1"}));
    QLabel *text1 = Strip::label("Text1");
    QCOMPARE(text1->alignment(), Qt::AlignCenter);
    // With no background of its own the label lets the bar below show through around the text.
    QVERIFY(!text1->autoFillBackground());
    QCOMPARE(text1->font().pointSizeF(), 8.25);
    QCOMPARE(text1->font().families().value(0), QStringLiteral("MS Sans Serif"));
    for (const char *bar : {"Image1", "Image2"})
    {
        QVERIFY2(Strip::label(bar)->hasScaledContents(), bar);
        QCOMPARE(Strip::label(bar)->pixmap().size(), QSize(241, 17));
    }
    // Both sides are brought to one format, so that the comparison is about pixels and not about
    // how each image is stored.
    const auto rgb = [](const QPixmap &picture) { return picture.toImage().convertToFormat(QImage::Format_RGB32); };
    QCOMPARE(rgb(Strip::label("Image1")->pixmap()),
            QImage(":/vantrel/white_bar.bmp").convertToFormat(QImage::Format_RGB32));
    QCOMPARE(rgb(Strip::label("Image2")->pixmap()),
            QImage(":/vantrel/blue_bar.bmp").convertToFormat(QImage::Format_RGB32));
}

void TestQtReadout::firstTickCopiesTheSetupWindow()
{
    const Strip strip;
    // Until the first tick the strip is as it was loaded: no text, and neither bar hidden. The
    // tick then copies the title of the setup window and hides the bar that was not chosen.
    QVERIFY(Strip::label("Text1")->text().isEmpty());
    QVERIFY(!Strip::label("Image1")->isHidden());
    QVERIFY(!Strip::label("Image2")->isHidden());

    QVERIFY(strip.waitForStripTicks(1));
    QCOMPARE(Strip::label("Text1")->text(), test::window("Main")->windowTitle());
    QVERIFY(!Strip::label("Image1")->isHidden());
    QVERIFY(Strip::label("Image2")->isHidden());
    QVERIFY(Strip::strip()->isVisible());
}

void TestQtReadout::pictureFollowsTheBackground_data()
{
    QTest::addColumn<bool>("blue");
    QTest::addColumn<QColor>("bar");
    QTest::newRow("blue") << true << QColor(54, 119, 252);
    QTest::newRow("white again") << false << QColor(255, 255, 255);
}

void TestQtReadout::pictureFollowsTheBackground()
{
    QFETCH(bool, blue);
    QFETCH(QColor, bar);
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    // Blue is chosen in both rows. White is the choice at the start, so only going there and back
    // shows that the strip returns to it.
    strip.chooseBackground(true);
    if (!blue)
        strip.chooseBackground(false);
    QVERIFY(strip.waitForStripTicks(1));
    // Exactly one bar is hidden at a time.
    QCOMPARE(Strip::label("Image1")->isHidden(), blue);
    QCOMPARE(Strip::label("Image2")->isHidden(), !blue);
    // Below the label the bar itself shows.
    QCOMPARE(Strip::strip()->grab().toImage().pixelColor(100, Strip::strip()->height() - 3), bar);
}

void TestQtReadout::textColourFollowsTheSample()
{
    const Strip strip;
    auto *slider = qobject_cast<QSlider *>(test::control("Main", "Slider1"));
    slider->setFocus();
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(slider, key);
    // Checked before the strip is, so that a wrong slider value is not mistaken for a fault in
    // copying the colour.
    QCOMPARE(slider->value(), 12);
    QVERIFY(strip.waitForStripTicks(1));
    QCOMPARE(Strip::label("Text1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void TestQtReadout::outsideTextIsPlain()
{
    test::FakeDrive markup;
    // The drive's label and root come from outside the program and end up in the strip's text. A
    // QLabel left to detect the format itself would take such a tag for rich text and not show it
    // as typed.
    markup.label = "<img src=x>";
    markup.root = "<img src=x>";
    const Strip strip(markup);
    QLabel *text1 = Strip::label("Text1");
    // The text is polled because the drive's reading has to reach the setup window before a tick
    // can copy it.
    QTRY_VERIFY_WITH_TIMEOUT(text1->text().contains(QLatin1String("<img src=x>")), GenerousMs);
    QCOMPARE(text1->textFormat(), Qt::PlainText);
    QCOMPARE(text1->accessibleName(), text1->text());
    // A first column of -1 would mean that nothing was painted at all.
    QVERIFY(darkColumns(text1->grab().toImage()).first >= 0);
}

void TestQtReadout::longLineIsClippedAtBothEnds()
{
    const Strip strip;
    // Blanks at both ends wider than the strip: centred, only the middle shows.
    const QString spaces(200, u' ');
    const QString line =
            QStringLiteral("MMMMMMMMMM") + spaces + QStringLiteral("MMM") + spaces + QStringLiteral("MMMMMMMMMM");
    // The strip copies the setup window's caption, so a line of any length can be put into it this
    // way.
    strip.program->main().form().setCaption(line.toStdString());
    QVERIFY(strip.waitForStripTicks(1));
    QLabel *text1 = Strip::label("Text1");
    QCOMPARE(text1->text(), line);
    // Only the three letters in the middle may be seen. Aligned to the left, the line would begin
    // with its ten letters at the left edge; aligned to the right, it would end with ten at the
    // other. Dark columns on both sides of the middle show that it is centred.
    const auto [left, right] = darkColumns(text1->grab().toImage());
    QVERIFY(left > 0);
    QVERIFY(right < text1->width() - 1);
    QVERIFY(left < text1->width() / 2);
    QVERIFY(right > text1->width() / 2);
}

// A refresh that finds nothing new changes nothing on the screen.
void TestQtReadout::unchangedRefreshRepaintsNothing()
{
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    QLabel *text1 = Strip::label("Text1");
    // The counting starts only after the drive's reading has arrived and two more ticks have
    // passed, since that new text is a reason to repaint.
    QTRY_VERIFY_WITH_TIMEOUT(text1->text().startsWith(QLatin1String("Free on ")), GenerousMs);
    QVERIFY(strip.waitForStripTicks(2));

    struct PaintCounter final : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // The event still goes to its widget; the filter only counts.
            return false;
        }
    } counter;
    for (const char *name : {"Text1", "Image1", "Image2"})
        Strip::label(name)->installEventFilter(&counter);
    // The strip is watched as well as its three labels, since a repaint may start at the window.
    // The counter is destroyed before the strip, which is fine because Qt drops a filter that no
    // longer exists.
    Strip::strip()->installEventFilter(&counter);
    QVERIFY(strip.waitForStripTicks(3));
    QCOMPARE(counter.paints, 0);
}

void TestQtReadout::dragFollowsTheCursor_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left button") << Qt::LeftButton;
    QTest::newRow("right button") << Qt::RightButton;
    QTest::newRow("middle button") << Qt::MiddleButton;
}

void TestQtReadout::dragFollowsTheCursor()
{
    QFETCH(Qt::MouseButton, button);
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    QVERIFY(strip.waitForStripTicks(1));
    // Has to exist before any release: the right button's release opens a menu that waits in its
    // own event loop, and without something to close it the test would hang there.
    const test::WhenModalOpens menus(chooseNothing);
    const QPoint start = Strip::strip()->pos();
    // Start and grip are both taken before the press, so each place below is the start plus the
    // same offset the cursor has from the grip.
    const QPoint grip = Strip::onLabel();

    Strip::press(grip, button);
    test::moveCursor(grip + QPoint(10, 3));
    QCOMPARE(Strip::strip()->pos(), start + QPoint(10, 3));
    // A move caused by the window itself, with the cursor where it was, moves nothing.
    Strip::moveUnderTheCursor("Text1");
    QCOMPARE(Strip::strip()->pos(), start + QPoint(10, 3));
    // Going back by 5 pixels moves the strip back by 5: its offset is the cursor's distance from
    // the grip, not the length of the way travelled.
    test::moveCursor(grip + QPoint(5, 3));
    QCOMPARE(Strip::strip()->pos(), start + QPoint(5, 3));
    // Pixel for pixel, in both directions.
    for (int step = 1; step <= 4; ++step)
    {
        // From (5, 3) the steps lead to (4, 2), (3, 1), (2, 0) and (1, -1), so the last one lies
        // above the starting row.
        test::moveCursor(grip + QPoint(5 - step, 3 - step));
        QCOMPARE(Strip::strip()->pos(), start + QPoint(5 - step, 3 - step));
    }
    test::moveCursor(grip + QPoint(5, 3));
    QCOMPARE(Strip::strip()->pos(), start + QPoint(5, 3));
    QCOMPARE(Strip::strip()->size(), QSize(241, 17));

    // The refresh keeps the place the drag reached.
    QVERIFY(strip.waitForStripTicks(3));
    // The ticks ran with the button still down, so a refresh neither moves the strip back nor ends
    // the drag.
    QCOMPARE(Strip::strip()->pos(), start + QPoint(5, 3));

    Strip::release(grip + QPoint(5, 3), button);
    QCOMPARE(menus.opened(), (button == Qt::RightButton) ? 1 : 0);
    // After the release the cursor moves alone.
    test::moveCursor(grip + QPoint(20, 5));
    QCOMPARE(Strip::strip()->pos(), start + QPoint(5, 3));
}

void TestQtReadout::movesWithoutAPressOnTheLabelDoNothing()
{
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    QVERIFY(strip.waitForStripTicks(1));
    const QPoint start = Strip::strip()->pos();

    // First with no button down at all: the pointer only passes over the label.
    test::moveCursor(Strip::onLabel(100));
    test::moveCursor(Strip::onLabel(120));
    QCOMPARE(Strip::strip()->pos(), start);

    // The bottom rows belong to the picture, not to the label.
    const QPoint bottom = Strip::onBottomRows();
    Strip::press(bottom, Qt::LeftButton);
    test::moveCursor(bottom + QPoint(10, 0));
    // Qt sends the moves of a held button to the widget that got the press. The label therefore
    // hears nothing of this one, although the cursor is now over it.
    test::moveCursor(Strip::onLabel(140));
    QCOMPARE(Strip::strip()->pos(), start);
    Strip::release(Strip::onLabel(140), Qt::LeftButton);
    QCOMPARE(Strip::strip()->pos(), start);
}

void TestQtReadout::doubleClickClosesAndReopensAfresh()
{
    Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    QVERIFY(strip.waitForStripTicks(1));
    // The place the program worked out itself. The strip is dragged away from it before it is
    // closed, so that opening at this place again differs from opening where it was left.
    const QRect computed = Strip::strip()->geometry();
    const QPoint grip = Strip::onLabel();
    Strip::press(grip, Qt::LeftButton);
    test::moveCursor(grip + QPoint(-6, 4));
    Strip::release(grip + QPoint(-6, 4), Qt::LeftButton);
    QVERIFY(Strip::strip()->geometry() != computed);

    const QPointer<QWidget> closed = Strip::strip();
    Strip::doubleClick(Strip::onLabel(), Qt::LeftButton);
    // The program lets go of the strip at once, while the widget is deleted later by the event
    // loop. Hence the step that processes deletions before the pointer is checked.
    QCOMPARE(strip.program->show1(), nullptr);
    test::processDeletions();
    QVERIFY(closed.isNull());
    QCOMPARE(Strip::strip(), nullptr);
    // Closing the strip is not quitting: the program goes on, with its tray icon.
    QVERIFY(!strip.program->ended());
    QVERIFY(strip.user.trayIconShown());
    QCOMPARE(strip.toolkit.exitStatus, -1);

    strip.program->showReadout();
    QVERIFY(Strip::strip() != nullptr);
    QCOMPARE(Strip::strip()->geometry(), computed);
    QVERIFY(Strip::strip()->isVisible());
}

void TestQtReadout::doubleClickWithAnotherButtonIsASecondPress()
{
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    const test::WhenModalOpens menus(chooseNothing);
    // With the left button this would have closed the strip. Here the first release already opens
    // a menu, which Escape has to close before the second press can follow.
    Strip::doubleClick(Strip::onLabel(), Qt::RightButton);
    test::processDeletions();
    // Each right release opens the menu; the strip stays.
    QCOMPARE(menus.opened(), 2);
    QVERIFY(strip.program->show1() != nullptr);
    QVERIFY(Strip::strip() != nullptr);
}

void TestQtReadout::altF4Closes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    // The keys have to match exactly: F4 with Alt and no other modifier.
    QTest::newRow("F4 alone") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Alt+Shift+F4") << int(Qt::Key_F4) << (Qt::AltModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Alt+Ctrl+F4") << int(Qt::Key_F4) << (Qt::AltModifier | Qt::ControlModifier) << false;
    QTest::newRow("Alt+F3") << int(Qt::Key_F3) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void TestQtReadout::altF4Closes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    const QPointer<QWidget> shown = Strip::strip();
    typeOnWindow(shown->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    test::processDeletions();
    // The window is gone exactly in the rows that close it, and the program's own pointer has to
    // agree.
    QCOMPARE(shown.isNull(), closes);
    QCOMPARE(strip.program->show1() == nullptr, closes);
    QVERIFY(strip.user.trayIconShown());
    QCOMPARE(strip.toolkit.exitStatus, -1);
}

void TestQtReadout::windowManagerCloseUnloads()
{
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    const QPointer<QWidget> shown = Strip::strip();
    // The result is false because the close is refused to Qt: the program unloads the strip
    // itself, and the widget is deleted afterwards.
    QVERIFY(!shown->close());
    QCOMPARE(strip.program->show1(), nullptr);
    test::processDeletions();
    QVERIFY(shown.isNull());
    QVERIFY(!strip.program->ended());
    QVERIFY(strip.user.trayIconShown());
}

void TestQtReadout::bottomDoubleClickHidesUntilTheNextTick_data()
{
    QTest::addColumn<bool>("blue");
    QTest::addColumn<bool>("hides");
    QTest::newRow("white bar") << false << true;
    // Only the white picture reacts to the double-click; with the blue one in front the strip
    // stays visible.
    QTest::newRow("blue bar") << true << false;
}

void TestQtReadout::bottomDoubleClickHidesUntilTheNextTick()
{
    QFETCH(bool, blue);
    QFETCH(bool, hides);
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    if (blue)
        strip.chooseBackground(true);
    // The choice of the bar reaches the strip with this tick; without it the double-click would
    // not yet meet the blue bar alone.
    QVERIFY(strip.waitForStripTicks(1));
    const QRect place = Strip::strip()->geometry();
    // Aimed below the label, since a left double-click on the label would unload the strip.
    Strip::doubleClick(Strip::onBottomRows(), Qt::LeftButton);
    QCOMPARE(Strip::strip()->isVisible(), !hides);
    // Hidden is not unloaded: the strip is still there, and its next tick shows it again in the
    // same place.
    QVERIFY(strip.program->show1() != nullptr);

    QVERIFY(strip.waitForStripTicks(1));
    QVERIFY(Strip::strip()->isVisible());
    QCOMPARE(Strip::strip()->geometry(), place);
}

void TestQtReadout::menuHoldsTheItems()
{
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    QList<QStringList> shown;
    QStringList titles;
    QStringList defaults;
    // The menu can be read only while it is open, so its contents are copied here and compared
    // later. A failed comparison in here would leave only this function, not the test.
    const test::WhenModalOpens menus([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        if (menu == nullptr)
            return;
        shown << captions(*menu);
        titles << menu->title();
        defaults << ((menu->defaultAction() != nullptr) ? menu->defaultAction()->text() : QString());
        chooseNothing(menu);
    });
    for (int time = 0; time < 2; ++time)
    {
        Strip::press(Strip::onLabel(), Qt::RightButton);
        Strip::release(Strip::onLabel(), Qt::RightButton);
    }
    QCOMPARE(menus.opened(), 2);
    // The same menu every time.
    for (int time = 0; time < 2; ++time)
    {
        // For an entry that was never recorded value() gives an empty one, so a menu that did not
        // open fails the comparison instead of reading past the end.
        QCOMPARE(shown.value(time),
                QStringList({"MegaBytes", "KiloBytes", "Bytes", "-", "Control Panel", "Close", "-", "About"}));
        QCOMPARE(titles.value(time), QStringLiteral("Submenu"));
        QCOMPARE(defaults.value(time), QStringLiteral("Close"));
    }
    QVERIFY(strip.program->show1() != nullptr);
}

void TestQtReadout::onlyARightReleaseOnTheLabelOpensTheMenu_data()
{
    QTest::addColumn<bool>("onLabel");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("menus");
    QTest::newRow("right on the label") << true << Qt::RightButton << 1;
    QTest::newRow("left on the label") << true << Qt::LeftButton << 0;
    QTest::newRow("middle on the label") << true << Qt::MiddleButton << 0;
    QTest::newRow("right on the bottom rows") << false << Qt::RightButton << 0;
}

void TestQtReadout::onlyARightReleaseOnTheLabelOpensTheMenu()
{
    QFETCH(bool, onLabel);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, menus);
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    const test::WhenModalOpens opened(chooseNothing);
    // The same button is used at both places, so the last row differs from the first in the place
    // alone.
    const QPoint at = onLabel ? Strip::onLabel() : Strip::onBottomRows();
    Strip::press(at, button);
    Strip::release(at, button);
    QCOMPARE(opened.opened(), menus);
}

void TestQtReadout::itemsAct_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("startOption");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("setupShown");
    QTest::addColumn<bool>("stripLoaded");
    QTest::addColumn<bool>("aboutLoaded");
    // The index counts from 0 with the separators included. The options count from 1, and this row
    // starts at 2 so that the change to 1 can be seen; the next row chooses what is already
    // chosen.
    QTest::newRow("MegaBytes") << 0 << 2 << 1 << false << true << false;
    QTest::newRow("MegaBytes again") << 0 << 1 << 1 << false << true << false;
    QTest::newRow("KiloBytes") << 1 << 1 << 2 << false << true << false;
    QTest::newRow("Bytes") << 2 << 1 << 3 << false << true << false;
    // Both separator rows start at option 2, and the whole state has to stay as it was.
    QTest::newRow("separator 3 cannot be chosen") << 3 << 2 << 2 << false << true << false;
    QTest::newRow("Control Panel") << 4 << 1 << 1 << true << true << false;
    QTest::newRow("Close") << 5 << 1 << 1 << false << false << false;
    QTest::newRow("separator 6 cannot be chosen") << 6 << 2 << 2 << false << true << false;
    QTest::newRow("About") << 7 << 1 << 1 << false << true << true;
}

// Each item clicked in the strip's real menu, with the setup window hidden.
void TestQtReadout::itemsAct()
{
    QFETCH(int, index);
    QFETCH(int, startOption);
    QFETCH(int, option);
    QFETCH(bool, setupShown);
    QFETCH(bool, stripLoaded);
    QFETCH(bool, aboutLoaded);
    const Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    setup::Main &main = strip.program->main();
    test::window("Main")->hide();
    // Options count from 1 and the array from 0: a start option of 2 picks AllUnits[1].
    main.selectUnit(measure::AllUnits[static_cast<std::size_t>(startOption - 1)]);
    const QPointer<QWidget> shown = Strip::strip();
    // In place before the release, because the menu opens and is answered while the release is
    // still being handled.
    const test::WhenModalOpens menus([index](QWidget *modal) { clickItem(modal, index); });

    Strip::press(Strip::onLabel(), Qt::RightButton);
    Strip::release(Strip::onLabel(), Qt::RightButton);
    test::processDeletions();

    QCOMPARE(menus.opened(), 1);
    setup::UnitSync &units = main.units();
    // Exactly one option may be set, so the two others are checked as well.
    QCOMPARE(units.Option1.value(), option == 1);
    QCOMPARE(units.Option2.value(), option == 2);
    QCOMPARE(units.Option3.value(), option == 3);
    QCOMPARE(test::window("Main")->isVisible(), setupShown);
    QCOMPARE(strip.program->show1() != nullptr, stripLoaded);
    // The same widget has to survive, not just some strip: one that was closed and loaded again
    // would leave this pointer null.
    QCOMPARE(!shown.isNull(), stripLoaded);
    QCOMPARE(strip.program->aboutOrvik() != nullptr, aboutLoaded);
    QCOMPARE(test::window("AboutOrvik") != nullptr, aboutLoaded);
    QVERIFY(strip.user.trayIconShown());
    QCOMPARE(strip.toolkit.exitStatus, -1);
}

// The real menu runs a nested event loop, after which "Close" unloads the strip while the
// label's release handler is still running: the strip goes only once that is over.
void TestQtReadout::closeFromTheStripsOwnReleaseIsSafe()
{
    Strip strip;
    QVERIFY(test::exposed(Strip::strip()));
    QVERIFY(strip.waitForStripTicks(1));
    const QRect computed = Strip::strip()->geometry();
    const QPointer<QWidget> shown = Strip::strip();
    bool aliveAfterTheHandler = false;
    // Connected after the toolkit's own connection: runs once the release has been handled.
    auto *text1 = qobject_cast<qt::EventLabel *>(Strip::label("Text1"));
    QVERIFY(text1 != nullptr);
    // Slots of one signal run in the order they were connected. At this point the strip has to be
    // hidden but not yet deleted, since its label is still sending the signal.
    QObject::connect(text1, &qt::EventLabel::released, text1,
            [&] { aliveAfterTheHandler = !shown.isNull() && !shown->isVisible(); });
    // Index 5 is "Close", counting the separator at 3.
    const test::WhenModalOpens menus([](QWidget *modal) { clickItem(modal, 5); });

    const QPoint grip = Strip::onLabel();
    Strip::press(grip, Qt::RightButton);
    // Dragged by 4 pixels first, so that the check at the end can tell a fresh placement from the
    // old place.
    test::moveCursor(grip + QPoint(4, 0));
    Strip::release(grip + QPoint(4, 0), Qt::RightButton);
    // Still false if the strip was deleted too early, or if the release never reached the
    // connection above.
    QVERIFY(aliveAfterTheHandler);
    QCOMPARE(menus.opened(), 1);
    QCOMPARE(strip.program->show1(), nullptr);
    // The deletion is left to the event loop, so it is waited for and not expected at once.
    QTRY_VERIFY(shown.isNull());
    QVERIFY(strip.user.trayIconShown());
    QCOMPARE(strip.toolkit.exitStatus, -1);

    // Shown again, it is placed afresh.
    strip.program->showReadout();
    QVERIFY(Strip::strip() != nullptr);
    QCOMPARE(Strip::strip()->geometry(), computed);
}

// The widgets here need a full QApplication, which this macro creates.
QTEST_MAIN(TestQtReadout)
#include "tst_qt_readout.moc"
