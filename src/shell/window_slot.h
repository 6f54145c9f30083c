#pragma once

#include <functional>
#include <memory>

#include "contracts/loadable_window.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::shell
{
    // Holds one window that comes and goes. Showing it while it is not loaded makes it afresh
    // and runs its load; unloading runs its unload at once and destroys it once control is back
    // in the event loop, since the unload may come from one of its own handlers.
    class WindowSlot final
    {
    public:
        using Factory = std::function<std::unique_ptr<contracts::LoadableWindow>()>;

        WindowSlot(toolkit::Toolkit &toolkit, Factory factory);
        ~WindowSlot();
        WindowSlot(const WindowSlot &) = delete;
        WindowSlot &operator=(const WindowSlot &) = delete;
        WindowSlot(WindowSlot &&) = delete;
        WindowSlot &operator=(WindowSlot &&) = delete;

        // The loaded window, or nullptr.
        contracts::LoadableWindow *window() const;
        void show();
        void unload();

    private:
        toolkit::Toolkit &m_toolkit;
        Factory m_factory;
        std::unique_ptr<contracts::LoadableWindow> m_window;
    };
}
