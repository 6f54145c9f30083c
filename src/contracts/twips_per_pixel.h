#pragma once

#include <cstdint>

namespace vantrel::contracts
{
    // The screen's twips per pixel as the readout's load stores them for the whole program;
    // 0 until the readout has loaded once. The readout's drag reads them.
    struct TwipsPerPixel
    {
        std::int16_t twipsPerPixelX = 0;
        std::int16_t twipsPerPixelY = 0;
    };
}
