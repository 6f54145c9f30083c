/*
 * Picks the display platform before any QApplication exists, ending with exit code 1 if that
 * fails, then runs the program until the event loop returns.
 */
#include <cstdio>
#include <string>

#include <QApplication>

#include "shell/application.h"
#include "shell/display.h"
#include "shell/program.h"

int main(int argc, char *argv[])
{
    std::string message;
    if (!vantrel::shell::choosePlatform(message))
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    const auto program = vantrel::shell::createProgram();
    program->start();
    return QApplication::exec();
}
