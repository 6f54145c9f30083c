#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractNativeEventFilter>

class QWidget;

namespace vantrel::qt
{
    // While it lives, tells when another program destroys the window's native window (on X11
    // any client may): the toolkit would go on waiting for an answer from a window no one can
    // see any more. Never where the platform cannot tell.
    class WindowGoneWatch final : public QAbstractNativeEventFilter
    {
    public:
        // The window's native window is made now, if it has none yet.
        WindowGoneWatch(QWidget &window, std::function<void()> onGone);
        ~WindowGoneWatch() override;
        WindowGoneWatch(const WindowGoneWatch &) = delete;
        WindowGoneWatch &operator=(const WindowGoneWatch &) = delete;
        WindowGoneWatch(WindowGoneWatch &&) = delete;
        WindowGoneWatch &operator=(WindowGoneWatch &&) = delete;

        bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    private:
        std::uintptr_t m_window;
        std::function<void()> m_onGone;
    };
}
