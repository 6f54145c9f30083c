/*
 * Converts twips to pixels for Qt rectangles and builds the two layout fonts, each with a fallback
 * family.
 */
#include "shell/twips.h"

#include <cmath>

namespace vantrel::shell
{
    // A half rounds away from zero: 30 twips at 12 per pixel (2.5) give 3, where
    // toolkit::twipsToPixels gives 2. twipsPerPixel must not be 0.
    int twipsToPixels(double twips, int twipsPerPixel)
    {
        return static_cast<int>(std::lround(twips / twipsPerPixel));
    }

    QRect twipsRect(int left, int top, int width, int height, int twipsPerPixelX, int twipsPerPixelY)
    {
        return {twipsToPixels(left, twipsPerPixelX), twipsToPixels(top, twipsPerPixelY)
                , twipsToPixels(width, twipsPerPixelX), twipsToPixels(height, twipsPerPixelY)};
    }

    QFont arialFont(double pointSize)
    {
        QFont font;
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        font.setPointSizeF(pointSize);
        return font;
    }

    QFont msSansSerifFont(double pointSize)
    {
        QFont font;
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
        // Guides Qt's choice when neither family is installed.
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(pointSize);
        return font;
    }
}
