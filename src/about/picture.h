#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace vantrel::about
{
    // A stored picture of the About window, sharp at the screen's device pixel ratio: the
    // 24-bit bitmap at ratio 1, its double-size twin above, smoothly scaled for ratios
    // between 1 and 2. The result always covers `size` device-independent pixels.
    QPixmap loadPicture(const QString &name, QSize size, qreal ratio);
}
