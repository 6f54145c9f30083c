#include <cstdio>
#include <string>

#include <QApplication>

#include "qt/application.h"
#include "qt/display.h"

int main(int argc, char *argv[])
{
    std::string message;
    if (!vantrel::qt::choosePlatform(message))
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    const QApplication application(argc, argv);
    return vantrel::qt::runProgram();
}
