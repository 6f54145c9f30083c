#pragma once

#include <span>
#include <string>

namespace vantrel::qt
{
    // What the Linux program's command line asks for: to run, or to print a text and end.
    struct CommandLine
    {
        bool run = true;
        // Printed on standard output (help, version) or, for a status other than 0, on
        // standard error.
        std::string text;
        int status = 0;
    };

    // Reads the arguments after the program's name: --help and --version print and end with
    // status 0; anything else given is refused with a short message and status 2.
    CommandLine parseCommandLine(std::span<const char *const> arguments);
}
