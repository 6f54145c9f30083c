/*
 * Turns a label's mouse events into signals and paints text that contains carriage returns. The
 * mouse handlers accept each event and skip QLabel's own handling. Painting stays with QLabel
 * unless a CR is present; then the frame, alignment, margin and indent are worked out here to
 * match.
 */
#include "qt/event_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "qt/conversions.h"
#include "toolkit/line_breaks.h"

namespace vantrel::qt
{
    EventLabel::EventLabel(QWidget *parent, const QString &objectName)
        : QLabel(parent)
    {
        setObjectName(objectName);
        setTextFormat(Qt::PlainText);
        // Without tracking, Qt reports moves only while a button is held, and moved() would stay
        // silent on plain hovering.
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
        // Qt sends the release to the label that got the press, even with the pointer elsewhere,
        // so the position has to be tested.
        emit released(event->button(), rect().contains(event->position().toPoint()));
    }

    void EventLabel::mouseDoubleClickEvent(QMouseEvent *event)
    {
        event->accept();
        // Qt delivers the second press of a double click here, so it emits doubleClicked() and not
        // a second pressed().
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
        // visualAlignment() resolves leading and trailing sides for right-to-left layouts, so the
        // left and right tests below mean real sides.
        const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
        QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // The same indent QLabel leaves inside a frame.
        const int indentation = ((indent() < 0) && (frameWidth() > 0))
                ? (fontMetrics().horizontalAdvance(u'x') / 2 - margin())
                : indent();
        // With a frame, no indent set, margin 0 and an "x" 8 pixels wide, the text moves in by 4.
        // An unset indent without a frame is negative and moves nothing.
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
        style()->drawItemText(&painter, area, flags, palette(), isEnabled(),
                toQString(toolkit::withLineBreaks(text().toStdString(), "\n")), foregroundRole());
    }
}
