#pragma once

#include <QImage>
#include <QString>

#include "bitmap_files.h"

namespace vantrel::resgen
{

    // The program icon: the letters "OV" drawn by hand over a short stroke, light magenta
    // with a thin dark rim so that it reads on light and dark panels alike.

    // The smooth picture at any size, with soft edges.
    [[nodiscard]] QImage drawMonogram(int size);

    // The 16-colour picture with a one-bit mask, as the icon file holds it.
    [[nodiscard]] PalettedIcon palettedMonogram(int size);

    // The same drawing as a scalable vector picture.
    [[nodiscard]] QString monogramSvg();

}
