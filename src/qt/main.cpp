/*
 * Reads the command line, picks the display platform, then creates the application and runs the
 * program. Each early step can end the process with its own exit status.
 */
#include <cstdio>
#include <span>
#include <string>

#include <QApplication>

#include "qt/application.h"
#include "qt/command_line.h"
#include "qt/display.h"

int main(int argc, char *argv[])
{
    // The options come first: --help and --version need neither a display nor a bus.
    const auto arguments = std::span<const char *const>(argv, static_cast<std::size_t>(argc)).subspan(1);
    const vantrel::qt::CommandLine commandLine = vantrel::qt::parseCommandLine(arguments);
    if (!commandLine.run)
    {
        std::fputs(commandLine.text.c_str(), (commandLine.status == 0) ? stdout : stderr);
        return commandLine.status;
    }
    std::string message;
    if (!vantrel::qt::choosePlatform(message))
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    // Platform choice and message filter both come before QApplication, whose constructor loads
    // the platform plugin.
    vantrel::qt::dropWindowManagerStateWarning();
    const QApplication application(argc, argv);
    return vantrel::qt::runProgram();
}
