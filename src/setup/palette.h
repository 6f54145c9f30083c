#pragma once

#include "toolkit/geometry.h"

namespace vantrel::setup
{
    // The 16 colours of the PC text modes, numbered 0 (black) to 15 (bright white).
    inline constexpr int PaletteSize = 16;
    inline constexpr int WhitePalette = 15;
    inline constexpr int BluePalette = 9;

    // The colour of a palette number; numbers outside 0 to 15 take the nearest end.
    toolkit::Colour paletteColour(int number);
}
