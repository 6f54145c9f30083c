#pragma once

#include <memory>

#include "support/fake_measuring.h"
#include "support/fake_system.h"
#include "support/fake_toolkit.h"
#include "support/fake_user.h"

namespace vantrel::shell
{
    class Program;
}

namespace vantrel::test
{
    // The root filesystem as drive c:, fixed, with 97.66 MB free.
    FakeDrive rootDrive();

    // A started program on the fake system, toolkit and window calls: drive c: and a screen of
    // the given size in pixels and twips per pixel (across and down, the same unless given).
    // Ending the program only records the exit status; time moves when the test advances the
    // clock.
    struct RunningProgram
    {
        explicit RunningProgram(
                FakeDrive drive = rootDrive(), int widthPixels = 1024, int heightPixels = 768, int twipsPerPixel = 15);
        RunningProgram(FakeDrive drive, int widthPixels, int heightPixels, int twipsPerPixelX, int twipsPerPixelY);
        ~RunningProgram();
        RunningProgram(const RunningProgram &) = delete;
        RunningProgram &operator=(const RunningProgram &) = delete;
        RunningProgram(RunningProgram &&) = delete;
        RunningProgram &operator=(RunningProgram &&) = delete;

        // Moves time on by this many milliseconds.
        void advance(std::int64_t milliseconds);

        FakeSystem system;
        FakeToolkit toolkit;
        FakeUser user {toolkit};
        FakeMeasuring measuring {toolkit.clock};
        std::unique_ptr<shell::Program> program;
    };
}
