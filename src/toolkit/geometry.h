#pragma once

#include <cstdint>

namespace vantrel::toolkit
{
    // A place and size in twips (1/1440 inch), as the window layouts give them.
    struct TwipsRect
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // A place and size in screen pixels.
    struct PixelRect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool operator==(const PixelRect &) const = default;
    };

    // A place on the screen in pixels.
    struct PixelPoint
    {
        int x = 0;
        int y = 0;

        bool operator==(const PixelPoint &) const = default;
    };

    // The screen as the window layouts see it: its size in twips and its twips per pixel.
    struct ScreenMetrics
    {
        int widthTwips = 0;
        int heightTwips = 0;
        int twipsPerPixelX = 15;
        int twipsPerPixelY = 15;
    };

    // A screen's twips per pixel from its dots per inch: 1440 / dots, rounded, at least 1; 15
    // (96 dots per inch) when the screen tells none.
    int twipsPerPixelOf(double dotsPerInch);

    // Twips to whole pixels, divided by the screen's own twips per pixel and rounded to the
    // nearest pixel, a half to the even neighbour. The one rule for every window and control.
    int twipsToPixels(double twips, int twipsPerPixel);
    PixelRect pixelRect(const TwipsRect &rect, const ScreenMetrics &screen);

    struct Colour
    {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;

        bool operator==(const Colour &) const = default;
    };

    // The body colours of the readout's white and blue bars.
    inline constexpr Colour WhiteBarBody {255, 255, 255};
    inline constexpr Colour BlueBarBody {54, 119, 252};

    // How well one colour reads on another: the ratio of their relative luminances, each plus
    // 0.05, from 1 (the same) to 21 (black on white), as accessibility guidelines reckon it.
    double contrastRatio(Colour a, Colour b);

    // The text colour that the readout's colour choice starts with, before the slider first
    // moves: the system's window-text colour where it reads well on the bar (a contrast ratio of
    // at least 4.5), else black, the palette colour where the slider stands then. A dark colour
    // scheme's light text on the white bar would be invisible.
    Colour startTextColour(Colour systemText, Colour bar);
}
