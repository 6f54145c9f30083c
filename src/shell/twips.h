#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>

namespace vantrel::shell
{
    // Window layouts are given in twips; the screen's twips per pixel turn them into pixels.
    int twipsToPixels(double twips, int twipsPerPixel);
    QRect twipsRect(int left, int top, int width, int height, int twipsPerPixelX, int twipsPerPixelY);

    // The faces of the layouts: Arial (Liberation Sans, metric-compatible) and MS Sans Serif
    // (a plain sans), at fractional point sizes.
    QFont arialFont(double pointSize);
    QFont msSansSerifFont(double pointSize);
}
