#pragma once

#include <string>

#include <QColor>
#include <QFont>
#include <QString>

#include "toolkit/form.h"
#include "toolkit/geometry.h"

namespace vantrel::qt
{
    QString toQString(const std::string &text);
    QColor toQColor(toolkit::Colour colour);
    toolkit::Colour fromQColor(const QColor &colour);
    // A layout's face at its point size: Arial (or the metric-compatible Liberation Sans),
    // MS Sans Serif (a plain sans); no face keeps the given font.
    QFont toQFont(const toolkit::Font &font, const QFont &inherited);
    QRect toQRect(const toolkit::PixelRect &rect);
    toolkit::PixelRect fromQRect(const QRect &rect);
}
