/*
 * Drives the strip in the tests by sending Qt mouse events to its labels and placing the fake
 * desktop's cursor. Progress is read from the window-position calls which the fake desktop
 * records, since each refresh of the strip adds one. Controls are looked up by name on each use,
 * so the strip must be loaded when a mouse method is called.
 */
#include "strip_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QTest>

namespace vantrel::readout_tests
{
    namespace
    {
        constexpr int GenerousWaitMs = 15000;
        const QPoint Inside {20, 6};
    }

    Running::Running(int widthPixels, int heightPixels, int twipsPerPixel)
        : RunningProgram(test::rootDrive(), widthPixels, heightPixels, twipsPerPixel)
    {
    }

    Running::Running(int widthPixels, int heightPixels, int twipsPerPixel, winapi::FakeDrive drive)
        : RunningProgram(std::move(drive), widthPixels, heightPixels, twipsPerPixel)
    {
    }

    readout::Show1 *Running::strip() const
    {
        return program->show1();
    }

    shell::EventLabel *Running::label(const char *name) const
    {
        return (strip() != nullptr) ? strip()->findChild<shell::EventLabel *>(QLatin1String(name)) : nullptr;
    }

    // Calls are matched to the strip loaded now. With none loaded the null check keeps calls
    // without a window out, and the count is 0.
    int Running::topmostCalls() const
    {
        int calls = 0;
        for (const winapi::FakeDesktop::WindowPosCall &call : desktop->windowPositions)
        {
            if ((call.window != nullptr) && (call.window == strip()))
                ++calls;
        }
        return calls;
    }

    bool Running::waitForTicks(int count) const
    {
        // The target counts from this moment: with one call so far and count 2, the loop runs
        // until three are recorded. The wait inside it lets the timers fire.
        const int wanted = topmostCalls() + count;
        const QDeadlineTimer deadline(GenerousWaitMs);
        while (topmostCalls() < wanted)
        {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    void Running::press(const char *control, Qt::MouseButton button, QPoint cursor)
    {
        desktop->cursor = {cursor.x(), cursor.y()};
        QTest::mousePress(label(control), button, {}, Inside);
    }

    void Running::moveTo(const char *control, QPoint cursor)
    {
        desktop->cursor = {cursor.x(), cursor.y()};
        shell::EventLabel *target = label(control);
        // The event's own position stays put: the strip reads the cursor instead.
        QMouseEvent move(QEvent::MouseMove, Inside, target->mapToGlobal(Inside), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(target, &move);
    }

    void Running::release(const char *control, Qt::MouseButton button)
    {
        QTest::mouseRelease(label(control), button, {}, Inside);
    }

    void Running::doubleClick(const char *control, Qt::MouseButton button)
    {
        // As the toolkit delivers it: press, release, then the double-click and its release.
        const QPointer<shell::EventLabel> target = label(control);
        QTest::mousePress(target, button, {}, Inside);
        QTest::mouseRelease(target, button, {}, Inside);
        QTest::mouseDClick(target, button, {}, Inside);
        // The double-click may have deleted the label, which the QPointer then shows as null.
        if (target)
            QTest::mouseRelease(target, button, {}, Inside);
    }

    void processDeletions()
    {
        // processEvents alone leaves deferred deletions pending, so they are sent first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
