/*
 * Turns a palette number into its colour from a fixed table in numeric order.
 */
#include "setup/palette.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vantrel::setup
{
    toolkit::Colour paletteColour(int number)
    {
        static constexpr std::array<toolkit::Colour, PaletteSize> Colours {{{0, 0, 0}, {0, 0, 128}, {0, 128, 0},
                {0, 128, 128}, {128, 0, 0}, {128, 0, 128}, {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},
                {0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}}};
        // Clamping keeps the index inside the table: -3 gives black and 20 gives white.
        return Colours.at(static_cast<std::size_t>(std::clamp(number, 0, PaletteSize - 1)));
    }
}
