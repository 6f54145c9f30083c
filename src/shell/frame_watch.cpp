/*
 * Reports once that a visible window's outer size has come to differ from its inner size.
 */
#include "shell/frame_watch.h"

#include <QEvent>
#include <QWidget>

namespace vantrel::shell
{
    bool FrameWatch::frameBecameKnown(const QWidget &window, const QEvent &event)
    {
        // Equal sizes count as a frame not yet known, so a frameless window never gets true.
        if (m_known || !window.isVisible() || (window.frameGeometry().size() == window.size()))
            return false;
        switch (event.type())
        {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::UpdateRequest:
            m_known = true;
            return true;
        default:
            return false;
        }
    }
}
