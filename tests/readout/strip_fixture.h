#pragma once

#include <memory>

#include <QPoint>
#include <QPointer>

#include "readout/show1.h"
#include "shell/event_label.h"
#include "shell/program.h"
#include "support/running_program.h"

namespace vantrel::readout_tests
{
    // A started program on the fakes: one fixed drive (the root by default), a screen of the given size in pixels
    // and twips per pixel, and an exit handler that only records the status.
    struct Running : test::RunningProgram
    {
        explicit Running(int widthPixels = 1024, int heightPixels = 768, int twipsPerPixel = 15);
        Running(int widthPixels, int heightPixels, int twipsPerPixel, winapi::FakeDrive drive);

        readout::Show1 *strip() const;
        shell::EventLabel *label(const char *name) const;
        // The strip's topmost calls so far.
        int topmostCalls() const;
        // Waits (generously) until the strip has been refreshed count more times.
        bool waitForTicks(int count) const;

        // The mouse on a control of the strip; the cursor is where the fake desktop says.
        void press(const char *control, Qt::MouseButton button, QPoint cursor);
        void moveTo(const char *control, QPoint cursor);
        void release(const char *control, Qt::MouseButton button);
        void doubleClick(const char *control, Qt::MouseButton button);
    };

    // Lets the event loop delete what was unloaded.
    void processDeletions();
}
