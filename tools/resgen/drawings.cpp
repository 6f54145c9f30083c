/*
 * Draws the pictures as QImage objects, the bar pixel by pixel and the logo and photo with an
 * antialiased QPainter. The painted ones share one scheme: the image is allocated at `scale` times
 * its nominal size, the painter is scaled by the same factor, and after that coordinates are in
 * nominal units, so one set of numbers serves each resolution. Text is turned into filled outlines
 * before it is placed, which lets the layout work from measured bounds. Those outlines come from a
 * font loaded on first use and kept for later calls, so a QGuiApplication has to exist before the
 * logo or the photo is drawn.
 */
#include "drawings.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QStringList>

namespace vantrel::resgen
{

    namespace
    {

        constexpr int kBarWidth = 241;
        constexpr int kBarHeight = 17;
        constexpr int kLeftEndLast = 18;      // columns 0..18 rise from grey to the body colour
        // Eighteen columns, 223 to 240, lie in the right end. Both limits are column numbers at
        // scale 1; drawBar converts its pixels back to that grid before comparing.
        constexpr int kRightEndFirst = 223;   // columns 223..240 fall to the end colour
        const QColor kBarGrey {127, 127, 127};

        const QColor kGround {220, 220, 220};   // light grey behind the About pictures
        const QColor kMagenta {204, 0, 204};

        // Blends each channel on its own and rounds to the nearest integer: halfway from 127 to
        // 255 gives 191. The result is opaque, since alpha is not carried over.
        QColor mix(const QColor &from, const QColor &to, double t)
        {
            // drawBar can ask for slightly less than 0 or more than 1 at higher scales, where
            // pixel middles fall outside the first and last nominal column. Without the clamp the
            // channels could leave 0..255.
            t = std::clamp(t, 0.0, 1.0);
            const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
            return {channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue())};
        }

        // A bold sans-serif face found on every Debian desktop: the font files are loaded
        // directly so that the pictures do not depend on the font configuration.
        QFont boldFace()
        {
            // The lambda runs once, on the first call, so the font file is registered with Qt a
            // single time however many letters are drawn.
            static const QString family = [] {
                const QStringList files {
                        QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"),
                        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
                        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
                };
                for (const QString &file : files)
                {
                    // addApplicationFont returns -1 when a file is absent or unreadable, and the
                    // loop moves on to the next path. The first file that loads decides the
                    // family, so letter shapes can differ between machines with different fonts
                    // installed.
                    const int id = QFontDatabase::addApplicationFont(file);
                    if (id >= 0)
                        return QFontDatabase::applicationFontFamilies(id).value(0);
                }
                // With none of the files loaded, the name is left to Qt's own font matching, which
                // may substitute another face.
                return QStringLiteral("Liberation Sans");
            }();
            QFont font(family);
            font.setBold(true);
            font.setPixelSize(100);   // outlines are taken at this size and scaled by the caller
            font.setHintingPreference(QFont::PreferNoHinting);
            return font;
        }

        // The outline of a text, `capHeight` units from cap top to baseline, with its left
        // edge at x = 0 and its baseline at y = 0.
        QPainterPath textOutline(const QString &text, double capHeight)
        {
            // The scale factor comes from the font's own cap height, so any face ends up at the
            // requested size. If capitals measure 72 units at pixel size 100, asking for 9 gives a
            // factor of 0.125.
            const QFont font = boldFace();
            QPainterPath path;
            path.addText(0, 0, font, text);
            const QFontMetricsF metrics(font);
            const double factor = capHeight / metrics.capHeight();
            QTransform scale;
            scale.scale(factor, factor);
            path = scale.map(path);
            // Removes the blank space the font leaves before the first glyph, so callers can treat
            // x = 0 as the visible left edge. Only x moves; the baseline stays at y = 0 and
            // capitals reach up into negative y.
            return path.translated(-path.boundingRect().left(), 0);
        }

        // Width and height are nominal; the image itself is `scale` times larger each way. The
        // caller still has to scale its painter to match.
        QImage canvas(int width, int height, int scale, const QColor &ground)
        {
            QImage image(width * scale, height * scale, QImage::Format_RGB32);
            image.fill(ground);
            return image;
        }

        // Letters spread evenly over [left, right], each centred on its place.
        void drawSpacedLine(QPainter &painter, const QString &text, double left, double right, double baseline,
                double capHeight, const QColor &colour)
        {
            const qsizetype count = text.size();
            // For eight letters between 10 and 147 the step is 137 / 7, about 19.6, so the second
            // letter is centred near 29.6. A single letter gets step 0, which avoids dividing by
            // zero, and an empty text draws nothing.
            const double step = count > 1 ? (right - left) / static_cast<double>(count - 1) : 0.0;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            for (qsizetype i = 0; i < count; ++i)
            {
                const QPainterPath letter = textOutline(text.mid(i, 1), capHeight);
                const double width = letter.boundingRect().width();
                // textOutline puts the letter's left edge at 0, so taking off half the width
                // centres it on its place. The first and last letters are set flush with the ends
                // instead, or half of each would stick out past them.
                double x = left + step * static_cast<double>(i) - width / 2.0;
                if (i == 0)
                    x = left;
                else if (i == count - 1)
                    x = right - width;
                painter.drawPath(letter.translated(x, baseline));
            }
        }

        // Filled by position in drawPhoto: three colours, then three flags. Swapping fields of the
        // same type still compiles but changes the faces.
        struct Person
        {
            QColor skin;
            QColor hair;
            QColor shirt;
            bool glasses = false;
            bool longHair = false;
            bool openSmile = false;
        };

        // One head and shoulders, drawn around the middle of the head.
        void drawPerson(QPainter &painter, QPointF centre, const Person &person)
        {
            // Coordinates below are relative to the head's middle, with y growing downwards. The
            // drawing spans about 28 units to either side and reaches 44 below, which a caller
            // must leave room for. Parts are painted back to front, so moving a block changes what
            // covers what.
            painter.save();
            painter.translate(centre);
            const QColor shade = person.skin.darker(125);

            // Shoulders and shirt.
            QPainterPath shoulders;
            shoulders.moveTo(-28, 44);
            shoulders.lineTo(-28, 36);
            shoulders.cubicTo(-28, 25, -19, 21, -7, 19);
            shoulders.lineTo(7, 19);
            shoulders.cubicTo(19, 21, 28, 25, 28, 36);
            shoulders.lineTo(28, 44);
            shoulders.closeSubpath();
            QLinearGradient cloth(0, 19, 0, 44);
            cloth.setColorAt(0, person.shirt.lighter(125));
            cloth.setColorAt(1, person.shirt.darker(130));
            painter.setPen(Qt::NoPen);
            painter.setBrush(cloth);
            painter.drawPath(shoulders);

            // Neck, with an open collar.
            painter.setBrush(shade);
            // Drawn before the face, whose chin reaches down to y = 17 and hides the upper part of
            // this rectangle.
            painter.drawRect(QRectF(-5.5, 10, 11, 11));
            QPainterPath neckline;
            neckline.moveTo(-7, 19);
            neckline.lineTo(0, 28);
            neckline.lineTo(7, 19);
            neckline.closeSubpath();
            painter.setBrush(shade);
            painter.drawPath(neckline);
            painter.setPen(QPen(person.shirt.darker(160), 0.8));
            painter.drawLine(QPointF(-7, 19), QPointF(0, 28));
            painter.drawLine(QPointF(7, 19), QPointF(0, 28));

            // Hair behind the head, for the longer cut.
            painter.setPen(Qt::NoPen);
            if (person.longHair)
            {
                painter.setBrush(person.hair);
                // Reaches 17 units to each side while the face reaches 14, so about 3 units of
                // hair stay visible beside the cheeks.
                painter.drawRoundedRect(QRectF(-17, -17, 34, 32), 12, 12);
            }

            // Ears and face.
            painter.setBrush(shade);
            // The inner part of each ear is covered by the face painted next; just the outer rim,
            // out to 16.6 units, remains visible.
            painter.drawEllipse(QPointF(-13.8, 1.5), 2.8, 4.6);
            painter.drawEllipse(QPointF(13.8, 1.5), 2.8, 4.6);
            // The gradient's centre lies up and to the left of the head's middle, so the light
            // seems to come from there and the lower right falls into shade.
            QRadialGradient face(QPointF(-4, -6), 24);
            face.setColorAt(0, person.skin.lighter(110));
            face.setColorAt(0.6, person.skin);
            face.setColorAt(1, shade);
            painter.setBrush(face);
            QPainterPath head;
            head.moveTo(0, -18);
            head.cubicTo(8.5, -18, 14, -11, 14, -1);
            head.cubicTo(14, 9, 8, 17, 0, 17);
            head.cubicTo(-8, 17, -14, 9, -14, -1);
            head.cubicTo(-14, -11, -8.5, -18, 0, -18);
            painter.drawPath(head);

            // Hair on top.
            QPainterPath hair;
            // The outline runs over the crown from the left temple to the right one, then back
            // along the hairline. Both branches must finish at the starting point (-14.6, 0) to
            // close the shape; the shorter cut has one more curve, which forms a parting at (-5,
            // -14.5).
            hair.moveTo(-14.6, 0);
            hair.cubicTo(-16.5, -14, -8, -21, 1, -20.5);
            hair.cubicTo(10, -20, 16.5, -13, 14.6, 0);
            if (person.longHair)
            {
                hair.cubicTo(12.5, -8, 8, -11.5, 2, -12);
                hair.cubicTo(-4, -10, -10, -10, -14.6, 0);
            }
            else
            {
                hair.cubicTo(13, -7, 10, -10.5, 4, -11);
                hair.cubicTo(-1, -11.5, -4, -13, -5, -14.5);
                hair.cubicTo(-8, -11, -12, -8, -14.6, 0);
            }
            QLinearGradient hairShine(0, -21, 0, 0);
            hairShine.setColorAt(0, person.hair.lighter(150));
            hairShine.setColorAt(1, person.hair);
            painter.setBrush(hairShine);
            painter.drawPath(hair);

            // Eyebrows.
            painter.setPen(QPen(person.hair, 1.3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(-8.5, -5.0), QPointF(-2.6, -5.8));
            painter.drawLine(QPointF(8.5, -5.0), QPointF(2.6, -5.8));

            // Eyes.
            painter.setPen(Qt::NoPen);
            // `side` mirrors the eye whites and irises. The small highlight is shifted by a fixed
            // -0.5 in both eyes, at 4.7 and -5.7, because a reflection falls on the same side of
            // each.
            for (const double side : {-1.0, 1.0})
            {
                painter.setBrush(QColor(250, 250, 250));
                painter.drawEllipse(QPointF(side * 5.4, -1.5), 2.9, 1.8);
                painter.setBrush(QColor(70, 45, 30));
                painter.drawEllipse(QPointF(side * 5.2, -1.4), 1.45, 1.45);
                painter.setBrush(QColor(255, 255, 255));
                painter.drawEllipse(QPointF(side * 5.2 - 0.5, -1.9), 0.45, 0.45);
            }

            // Nose.
            painter.setPen(QPen(shade.darker(115), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The brush is still white from the eyes, and drawPath fills open paths too, so
            // without this the nose would become a white patch. The closed smile below relies on
            // the same setting.
            painter.setBrush(Qt::NoBrush);
            QPainterPath nose;
            nose.moveTo(0.4, -0.5);
            nose.cubicTo(1.0, 2.0, 2.3, 4.2, 1.6, 5.1);
            nose.lineTo(-1.2, 5.3);
            painter.drawPath(nose);

            // Mouth.
            const QColor lips(176, 72, 72);
            if (person.openSmile)
            {
                QPainterPath smile;
                smile.moveTo(-5.2, 9.0);
                smile.cubicTo(-2.5, 10.2, 2.5, 10.2, 5.2, 9.0);
                smile.cubicTo(3.8, 13.8, -3.8, 13.8, -5.2, 9.0);
                painter.setPen(QPen(lips, 0.8));
                painter.setBrush(QColor(250, 245, 240));
                painter.drawPath(smile);
            }
            else
            {
                QPainterPath smile;
                smile.moveTo(-4.8, 9.2);
                smile.cubicTo(-2.0, 11.8, 2.0, 11.8, 4.8, 9.2);
                painter.setPen(QPen(lips, 1.3, Qt::SolidLine, Qt::RoundCap));
                painter.drawPath(smile);
            }

            // Glasses.
            if (person.glasses)
            {
                painter.setPen(QPen(QColor(40, 40, 50), 0.9));
                // Nearly transparent white: the eyes painted earlier show through the lenses.
                painter.setBrush(QColor(255, 255, 255, 35));
                painter.drawRoundedRect(QRectF(-10.2, -4.8, 9.0, 6.6), 2.2, 2.2);
                painter.drawRoundedRect(QRectF(1.2, -4.8, 9.0, 6.6), 2.2, 2.2);
                painter.drawLine(QPointF(-1.2, -2.6), QPointF(1.2, -2.6));
                painter.drawLine(QPointF(-10.2, -2.6), QPointF(-13.6, -1.8));
                painter.drawLine(QPointF(10.2, -2.6), QPointF(13.6, -1.8));
            }
            // Undoes the translation as well as the pen and brush. Otherwise the next person's
            // centre would be counted from this one's.
            painter.restore();
        }

    }

    QImage drawBar(const QColor &body, const QColor &endColour, int scale)
    {
        // Each pixel is set directly with no painter involved, so the shading has no antialiasing.
        // The body and end colours are drawn without their alpha.
        QImage image(kBarWidth * scale, kBarHeight * scale, QImage::Format_RGB32);
        for (int x = 0; x < image.width(); ++x)
        {
            // The column's middle in the bar's own pixel grid.
            const double column = (x + 0.5) / scale - 0.5;
            QColor colour = body;
            // At scale 1, column 0 is pure grey, column 9 is halfway and column 18 is the body
            // colour. On the right the fraction is counted from 222, so column 223 is already 1/18
            // of the way and column 240 reaches the end colour.
            if (column <= kLeftEndLast)
                colour = mix(kBarGrey, body, column / kLeftEndLast);
            else if (column >= kRightEndFirst)
                colour = mix(body, endColour, (column - (kRightEndFirst - 1)) / (kBarWidth - kRightEndFirst));
            // The black line is one nominal row, so it grows with the scale: row 16 at scale 1,
            // rows 32 and 33 at scale 2.
            for (int y = 0; y < image.height(); ++y)
                image.setPixelColor(x, y, y >= (kBarHeight - 1) * scale ? QColor(Qt::black) : colour);
        }
        return image;
    }

    QImage drawLogo(int scale)
    {
        constexpr int kWidth = 157;
        constexpr int kHeight = 89;
        QImage image = canvas(kWidth, kHeight, scale, kGround);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);

        // The trading name, as wide as the picture allows.
        constexpr double kMargin = 9.0;
        QPainterPath name = textOutline(QStringLiteral("Orvik"), 40.0);
        const QRectF bounds = name.boundingRect();
        // The cap height of 40 is just a starting size; the name is then resized to 139 units
        // wide, and its final height follows from the font's proportions.
        const double fit = (kWidth - 2 * kMargin) / bounds.width();
        QTransform fitTransform;
        fitTransform.scale(fit, fit);
        name = fitTransform.map(name);
        // The name and the line under it sit in the middle of the picture.
        constexpr double kGap = 12.0;
        constexpr double kLineCap = 8.0;
        const QRectF fitted = name.boundingRect();
        // Name, gap and line are centred as one block. A name 37 units high gives a top of (89 -
        // 37 - 12 - 8) / 2 = 16, puts the lower line's baseline at 73 and leaves 16 units beneath
        // it.
        const double top = (kHeight - fitted.height() - kGap - kLineCap) / 2.0;
        name.translate(kMargin - fitted.left(), top - fitted.top());
        const QRectF placed = name.boundingRect();

        // Drop shadow, body shaded from blue at the top to purple at the bottom, dark rim
        // and a soft gloss over the upper half.
        painter.setPen(Qt::NoPen);
        // The shadow has to be painted first so that the name covers all of it but the offset
        // edge.
        painter.setBrush(QColor(50, 30, 80, 95));
        painter.drawPath(name.translated(2.2, 2.2));

        QLinearGradient body(0, placed.top(), 0, placed.bottom());
        body.setColorAt(0.0, QColor(70, 120, 255));
        body.setColorAt(0.45, QColor(40, 60, 215));
        body.setColorAt(1.0, QColor(140, 30, 180));
        painter.setBrush(body);
        painter.setPen(QPen(QColor(30, 18, 90), 0.9));
        painter.drawPath(name);

        // The clip keeps the gloss rectangle inside the letters. It must be undone by the restore,
        // or the line below the name would be clipped away too.
        painter.save();
        painter.setClipPath(name);
        QLinearGradient gloss(0, placed.top(), 0, placed.center().y());
        gloss.setColorAt(0, QColor(255, 255, 255, 120));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gloss);
        painter.drawRect(QRectF(placed.left(), placed.top(), placed.width(), placed.height() / 2));
        painter.restore();

        drawSpacedLine(painter, QStringLiteral("SOFTWARE"), placed.left() + 1, placed.right() - 1,
                placed.bottom() + kGap + kLineCap, kLineCap, kMagenta);
        // Ends painting while the image is still in place, before it is handed back to the caller.
        painter.end();
        return image;
    }

    QImage drawPhoto(int scale)
    {
        constexpr int kWidth = 150;
        constexpr int kHeight = 89;
        QImage image = canvas(kWidth, kHeight, scale, kGround);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);

        // Left figure: short hair, glasses and a closed smile. With the centre at x = 40 it covers
        // about 12 to 68, and its shoulders end at y = 72, just above the caption.
        drawPerson(painter, {40, 28},
                {QColor(238, 198, 164), QColor(72, 46, 28), QColor(58, 88, 160), true, false, false});
        drawPerson(painter, {110, 28},
                {QColor(222, 176, 136), QColor(28, 24, 26), QColor(46, 120, 88), false, true, true});

        const QString caption = QStringLiteral("Orvik Team");
        QPainterPath text = textOutline(caption, 9.0);
        // The outline starts at x = 0, so half of the leftover width is the left margin. With the
        // baseline at 84 and capitals 9 units high, the text begins at y = 75.
        text.translate((kWidth - text.boundingRect().width()) / 2.0, 84.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMagenta);
        painter.drawPath(text);
        painter.end();
        return image;
    }

}
