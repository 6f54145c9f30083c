/*
 * Loads a picture from the program's resources to suit a device pixel ratio, falling back to the
 * plain bitmap if the double-size one cannot be loaded.
 */
#include "about/picture.h"

namespace vantrel::about
{
    QPixmap loadPicture(const QString &name, QSize size, qreal ratio)
    {
        const QString stem = QStringLiteral(":/vantrel/") + name;
        if (ratio <= 1.0)
            return QPixmap(stem + QStringLiteral(".bmp"));
        QPixmap picture(stem + QStringLiteral("@2x.png"));
        if (picture.isNull())
            return QPixmap(stem + QStringLiteral(".bmp"));
        if (ratio >= 2.0)
        {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
        const QSize pixels = (QSizeF(size) * ratio).toSize();
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The ratio is recomputed from the rounded width: 101 at 1.5 gives 152 pixels, so 152 /
        // 101 keeps the width at exactly 101.
        picture.setDevicePixelRatio(static_cast<qreal>(pixels.width()) / size.width());
        return picture;
    }
}
