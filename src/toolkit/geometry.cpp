/*
 * Converts between twips and pixels, and picks a bar's text colour by how well it contrasts.
 * twipsPerPixelOf gives the divisor that twipsToPixels and, through it, pixelRect rely on;
 * startTextColour rests on contrastRatio. The functions keep no state.
 */
#include "toolkit/geometry.h"

#include <algorithm>
#include <cmath>

namespace vantrel::toolkit
{
    int twipsPerPixelOf(double dotsPerInch)
    {
        // Negated so that a NaN, which fails every comparison, takes the default as well.
        if (!(dotsPerInch > 0))
            return 15;
        // 144 dots per inch give 10. Above 2880 the quotient would round to 0, which twipsToPixels
        // would then divide by.
        return std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch)));
    }

    int twipsToPixels(double twips, int twipsPerPixel)
    {
        // The default rounding mode rounds a half to the even neighbour.
        return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
    }

    namespace
    {
        // sRGB's relative luminance.
        double luminance(Colour colour)
        {
            const auto linear = [](std::uint8_t component) {
                const double value = component / 255.0;
                return (value <= 0.04045) ? (value / 12.92) : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
        }

        constexpr double ReadableContrast = 4.5;
    }

    double contrastRatio(Colour a, Colour b)
    {
        const double first = luminance(a) + 0.05;
        const double second = luminance(b) + 0.05;
        // The lighter colour goes on top, so the order of the arguments does not matter and the
        // result is never below 1.
        return (first > second) ? (first / second) : (second / first);
    }

    Colour startTextColour(Colour systemText, Colour bar)
    {
        return (contrastRatio(systemText, bar) >= ReadableContrast) ? systemText : Colour {0, 0, 0};
    }

    PixelRect pixelRect(const TwipsRect &rect, const ScreenMetrics &screen)
    {
        return {twipsToPixels(rect.left, screen.twipsPerPixelX), twipsToPixels(rect.top, screen.twipsPerPixelY),
                twipsToPixels(rect.width, screen.twipsPerPixelX), twipsToPixels(rect.height, screen.twipsPerPixelY)};
    }
}
