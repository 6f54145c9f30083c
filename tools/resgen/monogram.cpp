#include "monogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <QTransform>

namespace vantrel::resgen
{

    namespace
    {

        // The pen strokes on a 32 x 32 grid, in vector path notation (M and C only).
        constexpr std::array kStrokes {
                // O: one loop, started at the upper right and carried a little past its start.
                "M 13.2 5.4 C 12.2 4.2 11.0 3.6 9.6 3.6 C 6.3 3.6 3.6 7.4 3.6 12.0 C 3.6 16.6 6.3 20.4 9.6 20.4 "
                "C 12.9 20.4 15.6 16.6 15.6 12.0 C 15.6 8.6 14.0 5.3 10.9 4.0",
                // V: down from the left and up again without lifting the pen.
                "M 17.4 3.8 C 18.8 9.2 20.8 15.4 22.7 20.4 C 24.5 15.0 26.6 9.0 29.0 3.4",
                // The stroke under both letters, rising slightly to the right.
                "M 4.4 26.8 C 12.0 25.0 21.5 24.8 31.0 25.8",
        };

        // Slight forward slant of the handwriting.
        constexpr double kSlant = -0.12;

        const QColor kCore {255, 102, 255};   // light magenta
        const QColor kRim {104, 0, 112};      // dark purple rim

        // Pen widths on the 32-unit grid; small sizes get bolder lines so they stay legible.
        struct Pens
        {
            double core = 0;
            double rim = 0;   // full width of the rim stroke, drawn under the core
        };

        Pens pensFor(int size)
        {
            const double unitsPerPixel = 32.0 / size;
            const double core = size <= 24 ? 3.0 : 2.8;
            const double rimPixels = size <= 16 ? 0.8 : std::max(1.0, size / 32.0);
            return {core, core + 2.0 * rimPixels * unitsPerPixel};
        }

        QPainterPath parsePath(const QString &data)
        {
            QPainterPath path;
            const QStringList tokens = data.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            qsizetype at = 0;
            auto next = [&] { return tokens.at(at++).toDouble(); };
            while (at < tokens.size())
            {
                const QString &command = tokens.at(at++);
                if (command == QLatin1String("M"))
                {
                    const double x = next();
                    path.moveTo(x, next());
                }
                else if (command == QLatin1String("C"))
                {
                    std::array<double, 6> v {};
                    for (double &value : v)
                        value = next();
                    path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
                }
            }
            return path;
        }

        // The strokes slanted and placed in the middle of the grid, clear of its edges by
        // the widest pen's half width.
        const QList<QPainterPath> &strokes()
        {
            static const QList<QPainterPath> placed = [] {
                const QTransform slant(1, 0, kSlant, 1, 0, 0);
                QList<QPainterPath> paths;
                QPainterPath all;
                for (const char *stroke : kStrokes)
                {
                    paths.append(slant.map(parsePath(QString::fromLatin1(stroke))));
                    all.addPath(paths.back());
                }
                constexpr double kMargin = 3.2;
                const QRectF bounds = all.boundingRect();
                const double scale =
                        std::min((32.0 - 2 * kMargin) / bounds.width(), (32.0 - 2 * kMargin) / bounds.height());
                const QTransform place = QTransform::fromTranslate(-bounds.center().x(), -bounds.center().y())
                        * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(16.0, 16.0);
                for (QPainterPath &path : paths)
                    path = place.map(path);
                return paths;
            }();
            return placed;
        }

        // A path in vector path notation, coordinates rounded to hundredths.
        QString pathData(const QPainterPath &path)
        {
            const auto number = [](double value) { return QString::number(value, 'f', 2); };
            QStringList parts;
            for (int i = 0; i < path.elementCount(); ++i)
            {
                const QPainterPath::Element element = path.elementAt(i);
                const QString point = number(element.x) + QLatin1Char(' ') + number(element.y);
                switch (element.type)
                {
                case QPainterPath::MoveToElement:
                    parts << QStringLiteral("M ") + point;
                    break;
                case QPainterPath::LineToElement:
                    parts << QStringLiteral("L ") + point;
                    break;
                case QPainterPath::CurveToElement:
                    parts << QStringLiteral("C ") + point;
                    break;
                case QPainterPath::CurveToDataElement:
                    parts << point;
                    break;
                }
            }
            return parts.join(QLatin1Char(' '));
        }

        int distance2(QRgb a, QRgb b)
        {
            const int dr = qRed(a) - qRed(b);
            const int dg = qGreen(a) - qGreen(b);
            const int db = qBlue(a) - qBlue(b);
            return dr * dr + dg * dg + db * db;
        }

    }

    QImage drawMonogram(int size)
    {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);

        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);

        const Pens pens = pensFor(size);
        const auto strokeAll = [&](const QColor &colour, double width) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            for (const QPainterPath &stroke : strokes())
                painter.drawPath(stroke);
        };
        strokeAll(kRim, pens.rim);
        strokeAll(kCore, pens.core);
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    QImage palettedMonogram(int size)
    {
        // Drawn four times larger and reduced, so the colours of the rim-to-core edge
        // come out as in-between shades.
        const QImage fine = drawMonogram(size * 4).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage smooth = drawMonogram(size);

        // Fifteen colours from the rim to the core.
        std::array<QRgb, 15> palette {};
        for (std::size_t i = 0; i < palette.size(); ++i)
        {
            const double t = static_cast<double>(i) / static_cast<double>(palette.size() - 1);
            palette[i] = qRgb(static_cast<int>(std::lround(kRim.red() + (kCore.red() - kRim.red()) * t)),
                    static_cast<int>(std::lround(kRim.green() + (kCore.green() - kRim.green()) * t)),
                    static_cast<int>(std::lround(kRim.blue() + (kCore.blue() - kRim.blue()) * t)));
        }

        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                // The mask follows the picture drawn at its own size, which keeps the
                // outline as crisp as the pen draws it.
                if (qAlpha(smooth.pixel(x, y)) < 128)
                    continue;
                const QColor seen = QColor::fromRgba(fine.pixel(x, y));
                const QRgb wanted = seen.alpha() > 0 ? seen.rgb() : kRim.rgb();
                const QRgb best = *std::min_element(palette.begin(), palette.end(),
                        [&](QRgb a, QRgb b) { return distance2(a, wanted) < distance2(b, wanted); });
                image.setPixel(x, y, best | 0xFF000000u);
            }
        }
        return image;
    }

    QString monogramSvg()
    {
        const Pens pens = pensFor(32);
        QString paths;
        for (const QPainterPath &stroke : strokes())
            paths += QStringLiteral("    <path d=\"%1\"/>\n").arg(pathData(stroke));

        return QStringLiteral(
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                "  <g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
                "   <g stroke=\"%1\" stroke-width=\"%2\">\n%5   </g>\n"
                "   <g stroke=\"%3\" stroke-width=\"%4\">\n%5   </g>\n"
                "  </g>\n"
                "</svg>\n")
                .arg(kRim.name())
                .arg(pens.rim)
                .arg(kCore.name())
                .arg(pens.core)
                .arg(paths);
    }

}
