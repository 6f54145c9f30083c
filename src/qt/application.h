#pragma once

#include "measure/number_format.h"

class QLocale;

namespace vantrel::qt
{
    // The thousands and decimal separators of a locale, as the free-space figure writes them.
    measure::Separators numberSeparators(const QLocale &locale);

    // Runs the program on the Qt toolkit and this system's calls until it ends, or, when it
    // runs already in this session, shows that one's setup window; the application object
    // must exist. Returns the exit status.
    int runProgram();
}
