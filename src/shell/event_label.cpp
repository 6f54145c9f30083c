/*
 * Turns a label's mouse events into signals, accepting each event so that it does not pass on to
 * the parent widget.
 */
#include "shell/event_label.h"

#include <QMouseEvent>
#include <QPointer>

namespace vantrel::shell
{
    EventLabel::EventLabel(QWidget *parent, const QString &objectName)
        : QLabel(parent)
    {
        setObjectName(objectName);
        setTextFormat(Qt::PlainText);
        // Without tracking, Qt sends moves only while a button is held down.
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
        // A handler of the release may close the window that holds this control.
        const QPointer<EventLabel> self(this);
        // Worked out before released is emitted, since afterwards this label may be gone; self is
        // then null and clicked is skipped.
        const bool inside = rect().contains(event->position().toPoint());
        emit released(event->button());
        if (self && inside && (event->button() == Qt::LeftButton))
            emit clicked();
    }

    void EventLabel::mouseDoubleClickEvent(QMouseEvent *event)
    {
        event->accept();
        emit doubleClicked();
    }
}
