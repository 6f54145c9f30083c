// The windows on real screens of several sizes and densities: the strip's place and rows,
// the drag at the screen's twips per pixel, and the two centred windows with their frames.
// CTest runs this once per screen of the table, each an offscreen screen of that size and
// density.

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "qt_program.h"
#include "readout/show1.h"
#include "shell/program.h"

using namespace vantrel;

namespace
{
    struct ScreenCase
    {
        QSize size;
        int dotsPerInch;
        int twipsPerPixel;
        QRect designPlace;   // where the strip's load first puts it
        QRect strip;         // where it then stays
        int labelRows;
        QSize setupClient;
        QPoint setupFrame;   // the setup window's outer top-left corner, centred
        QSize aboutClient;
        QPoint aboutFrame;
    };

    // The outer size counts the offscreen screen's frame of 2 pixels on every side; the
    // centring takes whole twips halved toward zero, then rounds a half pixel to the even one.
    const ScreenCase Screens[] = {
            {{800, 600}, 96, 15, {127, 101, 241, 17}, {470, 6, 241, 17}, 13, {257, 163}, {269, 216}, {204, 289},
                    {296, 153}},
            {{1024, 768}, 96, 15, {127, 101, 241, 17}, {658, 8, 241, 17}, 13, {257, 163}, {381, 300}, {204, 289},
                    {408, 237}},
            {{640, 480}, 96, 15, {127, 101, 241, 17}, {335, 5, 241, 17}, 13, {257, 163}, {189, 156}, {204, 289},
                    {216, 93}},
            // Twips over the screen's own factor: the strip keeps its size and place at 120 dpi.
            {{1024, 768}, 120, 12, {159, 126, 301, 21}, {607, 7, 301, 21}, 16, {321, 204}, {350, 280}, {255, 361},
                    {382, 202}},
            {{1280, 960}, 120, 12, {159, 126, 301, 21}, {822, 9, 301, 21}, 16, {321, 204}, {478, 376}, {255, 361},
                    {510, 298}},
            // Lower than the About window: -697 twips give a top of -46 pixels (-698 would give
            // -47); the offscreen screen then pulls a window above its top edge down by its frame.
            {{320, 200}, 96, 15, {127, 101, 241, 17}, {66, 2, 241, 17}, 13, {257, 163}, {29, 16}, {204, 289},
                    {56, -44}},
    };

    const ScreenCase *thisScreen()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        for (const ScreenCase &row : Screens)
        {
            if ((screen->size() == row.size) && (qRound(screen->logicalDotsPerInchX()) == row.dotsPerInch))
                return &row;
        }
        return nullptr;
    }

    QString describe(const QScreen &screen)
    {
        return QStringLiteral("%1 x %2 at %3 dpi")
                .arg(screen.size().width())
                .arg(screen.size().height())
                .arg(screen.logicalDotsPerInchX());
    }
}

class TestQtScreens final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stripPlacedByTheScreen();
    void stripLabelTakesTheTopRows();
    void dragFollowsTheCursorPixelForPixel_data();
    void dragFollowsTheCursorPixelForPixel();
    void setupWindowCentredWithItsFrame();
    void aboutWindowCentredWithItsFrame();

private:
    const ScreenCase *m_screen = nullptr;
};

void TestQtScreens::initTestCase()
{
    test::quietOffscreenScreen();
    m_screen = thisScreen();
    QVERIFY2(m_screen != nullptr,
            qPrintable(
                    QStringLiteral("no expectations for the screen ") + describe(*QGuiApplication::primaryScreen())));
}

void TestQtScreens::stripPlacedByTheScreen()
{
    const test::QtProgram running;
    const contracts::TwipsPerPixel &twips = running.program->twipsPerPixel();
    QCOMPARE(twips.twipsPerPixelX, m_screen->twipsPerPixel);
    QCOMPARE(twips.twipsPerPixelY, m_screen->twipsPerPixel);
    QCOMPARE(running.stripPlacements(), 1);
    const test::RecordingUser::WindowPosCall load = running.user.windowPositions.front();
    QCOMPARE(load.place, m_screen->designPlace);
    QCOMPARE(load.insertAfter, winapi::HWND_TOPMOST);
    QCOMPARE(load.flags, winapi::SWP_NOACTIVATE | winapi::SWP_SHOWWINDOW);
    QWidget *strip = test::window("Show1");
    QCOMPARE(strip->geometry(), m_screen->strip);
    QVERIFY(test::exposed(strip));

    QVERIFY(running.waitForStripTicks(3));
    for (std::size_t call = 1; call < running.user.windowPositions.size(); ++call)
        QCOMPARE(running.user.windowPositions[call].place, m_screen->strip);
    QCOMPARE(strip->geometry(), m_screen->strip);
    QCOMPARE(strip->frameGeometry(), m_screen->strip);
    QVERIFY(strip->isVisible());
}

// The label covers the strip's top rows; the rows below it belong to the picture, which
// fills the whole strip.
void TestQtScreens::stripLabelTakesTheTopRows()
{
    const test::QtProgram running;
    QWidget *strip = test::window("Show1");
    const QSize size = m_screen->strip.size();
    QCOMPARE(test::control("Show1", "Text1")->geometry(), QRect(0, 0, size.width(), m_screen->labelRows));
    QCOMPARE(test::control("Show1", "Image1")->geometry(), QRect(QPoint(), size));
    QCOMPARE(test::control("Show1", "Image2")->geometry(), QRect(QPoint(), size));
    QVERIFY(running.waitForStripTicks(1));
    for (const int x : {0, size.width() / 2, size.width() - 1})
    {
        QCOMPARE(strip->childAt(x, m_screen->labelRows - 1), test::control("Show1", "Text1"));
        QCOMPARE(strip->childAt(x, m_screen->labelRows), test::control("Show1", "Image1"));
        QCOMPARE(strip->childAt(x, size.height() - 1), test::control("Show1", "Image1"));
    }
}

void TestQtScreens::dragFollowsTheCursorPixelForPixel_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left button") << Qt::LeftButton;
    QTest::newRow("middle button") << Qt::MiddleButton;
}

// A drag moves the strip by the cursor's pixels, whatever the twips per pixel.
void TestQtScreens::dragFollowsTheCursorPixelForPixel()
{
    QFETCH(Qt::MouseButton, button);
    const test::QtProgram running;
    QWidget *strip = test::window("Show1");
    QVERIFY(test::exposed(strip));
    QVERIFY(running.waitForStripTicks(1));
    const QPoint start = strip->pos();
    const QPoint grip = strip->mapToGlobal(QPoint(40, 5));
    test::moveCursor(grip);
    QTest::mousePress(strip->windowHandle(), button, {}, strip->mapFromGlobal(grip));
    for (const QPoint step : {QPoint(1, 0), QPoint(2, 1), QPoint(7, 3), QPoint(3, -2), QPoint(-4, 1)})
    {
        test::moveCursor(grip + step);
        QCOMPARE(strip->pos(), start + step);
    }
    QTest::mouseRelease(strip->windowHandle(), button, {}, strip->mapFromGlobal(grip + QPoint(-4, 1)));
    QVERIFY(running.waitForStripTicks(2));
    QCOMPARE(strip->pos(), start + QPoint(-4, 1));
    QCOMPARE(strip->size(), m_screen->strip.size());
}

void TestQtScreens::setupWindowCentredWithItsFrame()
{
    const test::QtProgram running;
    QWidget *main = test::window("Main");
    QVERIFY(test::exposed(main));
    QCOMPARE(main->size(), m_screen->setupClient);
    QCOMPARE(main->frameGeometry().size(), m_screen->setupClient + QSize(4, 4));
    QTRY_COMPARE(main->frameGeometry().topLeft(), m_screen->setupFrame);
}

void TestQtScreens::aboutWindowCentredWithItsFrame()
{
    const test::QtProgram running;
    QVERIFY(test::exposed(test::window("Main")));
    running.program->showAbout();
    QWidget *about = test::window("AboutOrvik");
    QVERIFY(test::exposed(about));
    QCOMPARE(about->size(), m_screen->aboutClient);
    QCOMPARE(about->frameGeometry().size(), m_screen->aboutClient + QSize(4, 4));
    QTRY_COMPARE(about->frameGeometry().topLeft(), m_screen->aboutFrame);
}

QTEST_MAIN(TestQtScreens)
#include "tst_qt_screens.moc"
