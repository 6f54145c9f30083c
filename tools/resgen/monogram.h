#pragma once

#include <QImage>
#include <QString>

namespace vantrel::resgen
{

    // The program icon: the letters "OV" drawn by hand over a short stroke, light magenta
    // with a thin dark rim so that it reads on light and dark panels alike.

    // The smooth picture at any size, with soft edges.
    [[nodiscard]] QImage drawMonogram(int size);

    // The picture in at most 16 colours, each pixel either clear or opaque.
    [[nodiscard]] QImage palettedMonogram(int size);

    // The same drawing as a scalable vector picture.
    [[nodiscard]] QString monogramSvg();

}
