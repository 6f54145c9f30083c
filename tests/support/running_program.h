#pragma once

#include <memory>

#include "shell/program.h"
#include "winapi/fake_desktop.h"
#include "winapi/fake_system.h"

namespace vantrel::test
{
    // The root filesystem as drive c:, fixed, with 97.66 MB free.
    winapi::FakeDrive rootDrive();

    // A started program on the fake system and desktop: drive c: and a screen of the given
    // size in pixels and twips per pixel. Ending the program only records the exit status.
    struct RunningProgram
    {
        explicit RunningProgram(winapi::FakeDrive drive = rootDrive(), int widthPixels = 1024, int heightPixels = 768
                , int twipsPerPixel = 15);
        ~RunningProgram();
        RunningProgram(const RunningProgram &) = delete;
        RunningProgram &operator=(const RunningProgram &) = delete;
        RunningProgram(RunningProgram &&) = delete;
        RunningProgram &operator=(RunningProgram &&) = delete;

        winapi::FakeSystem *system = nullptr;
        winapi::FakeDesktop *desktop = nullptr;
        std::unique_ptr<shell::Program> program;
        int exitStatus = -1;
    };
}
