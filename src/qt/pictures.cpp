#include "qt/pictures.h"

#include <QSize>
#include <QString>

namespace vantrel::qt
{
    namespace
    {
        QString stemOf(toolkit::PictureId picture)
        {
            switch (picture)
            {
            case toolkit::PictureId::ProgramIcon:
                return QStringLiteral(":/vantrel/icon32");
            case toolkit::PictureId::WhiteBar:
                return QStringLiteral(":/vantrel/white_bar");
            case toolkit::PictureId::BlueBar:
                return QStringLiteral(":/vantrel/blue_bar");
            case toolkit::PictureId::Logo:
                return QStringLiteral(":/vantrel/logo");
            case toolkit::PictureId::Photo:
                return QStringLiteral(":/vantrel/photo");
            case toolkit::PictureId::None:
                break;
            }
            return {};
        }
    }

    QPixmap loadPicture(toolkit::PictureId picture, qreal ratio)
    {
        if (picture == toolkit::PictureId::ProgramIcon)
            return programIcon().pixmap(QSize(32, 32), ratio);
        const QString stem = stemOf(picture);
        if (stem.isEmpty())
            return {};
        const QPixmap plain(stem + QStringLiteral(".bmp"));
        if (ratio <= 1.0)
            return plain;
        QPixmap sharp(stem + QStringLiteral("@2x.png"));
        if (sharp.isNull())
            return plain;
        if (ratio >= 2.0)
        {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
        const QSize pixels = (QSizeF(plain.size()) * ratio).toSize();
        sharp = sharp.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        sharp.setDevicePixelRatio(static_cast<qreal>(pixels.width()) / plain.width());
        return sharp;
    }

    QIcon programIcon()
    {
        QIcon icon;
        icon.addFile(QStringLiteral(":/vantrel/icon32.png"), QSize(32, 32));
        icon.addFile(QStringLiteral(":/vantrel/icon32@2x.png"), QSize(64, 64));
        return icon;
    }
}
