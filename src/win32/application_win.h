#pragma once

#include "measure/number_format.h"

struct HINSTANCE__;

namespace vantrel::win32
{
    // The thousands and decimal separators of the user's number settings (ANSI).
    measure::Separators numberSeparators();

    // Runs the program on the Windows toolkit and the system's calls until it ends; returns
    // the exit status.
    int runProgram(HINSTANCE__ *instance);
}
