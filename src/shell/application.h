#pragma once

#include <memory>

#include "measure/number_format.h"

class QLocale;

namespace vantrel::shell
{
    class Program;

    // The thousands and decimal separators of a locale, as the free-space figure writes them.
    measure::Separators numberSeparators(const QLocale &locale);

    // The program on this platform's calls and the user's number settings, ending cleanly on
    // termination signals and when the desktop session ends. The application object must exist.
    std::unique_ptr<Program> createProgram();
}
