/*
 * Turns mouse events on a label into signals and draws its text with Windows line breaks. Each
 * mouse handler accepts its event, so it does not go on to the parent widget, and then emits the
 * matching signal. Painting is left to QLabel unless the text holds a CR; then paintEvent()
 * repeats QLabel's layout steps and draws a copy of the text with the breaks normalised, leaving
 * text() itself unchanged.
 */
#include "qt/event_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vantrel::qt
{
    namespace
    {
        // The text with every CR LF, LF CR and lone CR turned into one LF.
        QString windowsLineBreaks(const QString &text)
        {
            QString lines;
            lines.reserve(text.size());
            for (qsizetype i = 0; i < text.size(); ++i)
            {
                const QChar character = text.at(i);
                if ((character != u'\r') && (character != u'\n'))
                {
                    lines.append(character);
                    continue;
                }
                lines.append(u'\n');
                // A break absorbs just the opposite character, so blank lines survive: CR LF CR LF
                // gives two breaks, and so does LF LF.
                const QChar partner = (character == u'\r') ? u'\n' : u'\r';
                if ((i + 1 < text.size()) && (text.at(i + 1) == partner))
                    ++i;
            }
            return lines;
        }
    }

    EventLabel::EventLabel(QWidget *parent, const QString &objectName)
        : QLabel(parent)
    {
        setObjectName(objectName);
        setTextFormat(Qt::PlainText);
        // Without tracking, Qt sends move events only while a button is held down.
        setMouseTracking(true);
    }

    EventLabel::~EventLabel() = default;

    void EventLabel::mousePressEvent(QMouseEvent *event)
    {
        event->accept();
        emit pressed(event->button());
    }

    void EventLabel::mouseMoveEvent(QMouseEvent *event)
    {
        event->accept();
        emit moved();
    }

    void EventLabel::mouseReleaseEvent(QMouseEvent *event)
    {
        event->accept();
        // Qt keeps sending the mouse to the widget where the button went down, so a release can
        // arrive from outside the label.
        emit released(event->button(), rect().contains(event->position().toPoint()));
    }

    void EventLabel::mouseDoubleClickEvent(QMouseEvent *event)
    {
        // QWidget's own handler would call mousePressEvent(), so the second press of a double
        // click emits doubleClicked and not another pressed.
        event->accept();
        emit doubleClicked(event->button());
    }

    void EventLabel::paintEvent(QPaintEvent *event)
    {
        // Qt draws a CR as a blank; only text that holds one needs drawing here.
        if (!pixmap().isNull() || !text().contains(u'\r'))
        {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        // Resolves leading and trailing alignment to left or right for the layout direction, so
        // the edge tests below can rely on the flags.
        const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
        QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // The same indent QLabel leaves inside a frame.
        const int indentation = ((indent() < 0) && (frameWidth() > 0))
                ? (fontMetrics().horizontalAdvance(u'x') / 2 - margin())
                : indent();
        // With no indent set, a frame, an "x" 8 pixels wide and margin 0, the indentation is 4.
        // Without a frame the unset, negative indent stays and is skipped here.
        if (indentation > 0)
        {
            if ((flags & Qt::AlignLeft) != 0)
                area.setLeft(area.left() + indentation);
            if ((flags & Qt::AlignRight) != 0)
                area.setRight(area.right() - indentation);
            if ((flags & Qt::AlignTop) != 0)
                area.setTop(area.top() + indentation);
            if ((flags & Qt::AlignBottom) != 0)
                area.setBottom(area.bottom() - indentation);
        }
        style()->drawItemText(
                &painter, area, flags, palette(), isEnabled(), windowsLineBreaks(text()), foregroundRole());
    }
}
