#pragma once

class QEvent;
class QWidget;

namespace vantrel::shell
{
    // A window centred by its load needs its outer size, which includes the window manager's
    // frame; the frame is known only once the window is on screen. This tells, once, when it is.
    class FrameWatch final
    {
    public:
        // True for the first event after which the window's frame is known.
        bool frameBecameKnown(const QWidget &window, const QEvent &event);

    private:
        bool m_known = false;
    };
}
