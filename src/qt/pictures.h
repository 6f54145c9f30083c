#pragma once

#include <QIcon>
#include <QPixmap>

#include "toolkit/form.h"

namespace vantrel::qt
{
    // A stored picture, sharp at the screen's device pixel ratio: the 24-bit bitmap at ratio 1,
    // its double-size twin above (smoothly scaled for ratios between 1 and 2). The result
    // always covers the picture's own size in device-independent pixels.
    QPixmap loadPicture(toolkit::PictureId picture, qreal ratio);

    // The program icon, at 32 and 64 pixels.
    QIcon programIcon();
}
