#pragma once

#include <QColor>

namespace vantrel::setup
{
    // The 16 colours of the PC text modes, numbered 0 (black) to 15 (bright white).
    inline constexpr int PaletteSize = 16;
    QColor paletteColour(int number);
}
