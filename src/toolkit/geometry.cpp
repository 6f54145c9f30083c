#include "toolkit/geometry.h"

#include <cmath>

namespace vantrel::toolkit
{
    int twipsToPixels(double twips, int twipsPerPixel)
    {
        // The default rounding mode rounds a half to the even neighbour.
        return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
    }

    PixelRect pixelRect(const TwipsRect &rect, const ScreenMetrics &screen)
    {
        return {twipsToPixels(rect.left, screen.twipsPerPixelX), twipsToPixels(rect.top, screen.twipsPerPixelY),
                twipsToPixels(rect.width, screen.twipsPerPixelX), twipsToPixels(rect.height, screen.twipsPerPixelY)};
    }
}
