#include "qt/pictures.h"

#include <QImage>
#include <QImageReader>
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

        // A stored picture in the format its name gives. Named, the format is read by Qt's own
        // handler; left to be guessed from the content, every image-format plugin installed
        // would be loaded to be asked, and would stay loaded for the whole run.
        QPixmap readPicture(const QString &path, const char *format)
        {
            QImageReader reader(path, format);
            reader.setAutoDetectImageFormat(false);
            return QPixmap::fromImage(reader.read());
        }
    }

    QPixmap loadPicture(toolkit::PictureId picture, qreal ratio)
    {
        if (picture == toolkit::PictureId::ProgramIcon)
            return programIcon().pixmap(QSize(32, 32), ratio);
        const QString stem = stemOf(picture);
        if (stem.isEmpty())
            return {};
        QPixmap plain = readPicture(stem + QStringLiteral(".bmp"), "bmp");
        if (ratio <= 1.0)
            return plain;
        QPixmap sharp = readPicture(stem + QStringLiteral("@2x.png"), "png");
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

    // Made once: every window, the tray icon and the picture in the setup window share it.
    QIcon programIcon()
    {
        static const QIcon icon = [] {
            QIcon made;
            made.addPixmap(readPicture(QStringLiteral(":/vantrel/icon32.png"), "png"));
            made.addPixmap(readPicture(QStringLiteral(":/vantrel/icon32@2x.png"), "png"));
            return made;
        }();
        return icon;
    }
}
