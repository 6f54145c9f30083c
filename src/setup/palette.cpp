#include "setup/palette.h"

#include <array>

namespace vantrel::setup
{
    QColor paletteColour(int number)
    {
        static constexpr std::array<QRgb, PaletteSize> Colours {
            qRgb(0, 0, 0), qRgb(0, 0, 128), qRgb(0, 128, 0), qRgb(0, 128, 128),
            qRgb(128, 0, 0), qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(0, 255, 255),
            qRgb(255, 0, 0), qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
        };
        return QColor::fromRgb(Colours.at(static_cast<std::size_t>(qBound(0, number, PaletteSize - 1))));
    }
}
