#pragma once

#include <QColor>
#include <QImage>

namespace vantrel::resgen
{

    // Pictures of the program other than its icon. Each takes a scale: 1 gives the picture's
    // own size, 2 the same drawing at double resolution for HiDPI screens.

    // The readout's background: a 241 x 17 flat bar, grey-shaded at the left end, darkened
    // towards `endColour` at the right end, with a black bottom row.
    [[nodiscard]] QImage drawBar(const QColor &body, const QColor &endColour, int scale);

    // The About logo, 157 x 89: "Orvik" in shaded blue and purple over a spaced-out line.
    [[nodiscard]] QImage drawLogo(int scale);

    // The About photograph, 150 x 89: the two makers' faces with a caption.
    [[nodiscard]] QImage drawPhoto(int scale);

}
