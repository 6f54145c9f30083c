/*
 * Enters the program through WinMain and returns runProgram's result as the exit status.
 */
#include "win32/application_win.h"

#include "win32/windows_headers.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/)
{
    return vantrel::win32::runProgram(instance);
}
