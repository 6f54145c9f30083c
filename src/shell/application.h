#pragma once

#include <memory>

namespace vantrel::shell
{
    class Program;

    // The program on this platform's calls and the user's number settings, ending cleanly on
    // termination signals and when the desktop session ends. The application object must exist.
    std::unique_ptr<Program> createProgram();
}
