#include "qt/window_gone.h"

#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace vantrel::qt
{
    WindowGoneWatch::WindowGoneWatch(QWidget &window, std::function<void()> onGone)
        : m_window {static_cast<std::uintptr_t>(window.winId())}
        , m_onGone {std::move(onGone)}
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    WindowGoneWatch::~WindowGoneWatch()
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    // The toolkit hears of its own windows' end (it chose their structure events); while the
    // watch lives the program itself destroys none of them.
    bool WindowGoneWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7FU) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *destroy = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if ((destroy->window == m_window) && m_onGone)
            m_onGone();
        return false;
    }
}
