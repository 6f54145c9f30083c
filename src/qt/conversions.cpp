/*
 * Converts text, colours, fonts and rectangles between the toolkit's types and Qt's.
 */
#include "qt/conversions.h"

#include <cstring>

#include <QRect>

namespace vantrel::qt
{
    QString toQString(const std::string &text)
    {
        return QString::fromStdString(text);
    }

    QColor toQColor(toolkit::Colour colour)
    {
        return {colour.red, colour.green, colour.blue};
    }

    toolkit::Colour fromQColor(const QColor &colour)
    {
        // A colour held in another model, such as HSV, is converted before its channels are read;
        // alpha is dropped.
        const QColor rgb = colour.toRgb();
        return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                static_cast<std::uint8_t>(rgb.blue())};
    }

    QFont toQFont(const toolkit::Font &font, const QFont &inherited)
    {
        // Must come before strcmp(), which may not be given a null pointer.
        if (font.face == nullptr)
            return inherited;
        QFont chosen;
        if (std::strcmp(font.face, toolkit::Arial) == 0)
        {
            // Qt tries the families in order, so the second serves where the first is not
            // installed.
            chosen.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        }
        else
        {
            chosen.setFamilies({QString::fromLatin1(font.face), QStringLiteral("DejaVu Sans")});
            chosen.setStyleHint(QFont::SansSerif);
        }
        chosen.setPointSizeF(font.points);
        return chosen;
    }

    QRect toQRect(const toolkit::PixelRect &rect)
    {
        return {rect.x, rect.y, rect.width, rect.height};
    }

    toolkit::PixelRect fromQRect(const QRect &rect)
    {
        // QRect's right() is x + width - 1, so the size is taken from width() and height()
        // instead.
        return {rect.x(), rect.y(), rect.width(), rect.height()};
    }
}
