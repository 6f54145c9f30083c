/*
 * Creates a window on demand and takes it down in two steps, unloading now and destroying later,
 * so that the slot is free for a new one in between.
 */
#include "shell/window_slot.h"

#include <utility>

#include "toolkit/toolkit.h"

namespace vantrel::shell
{
    WindowSlot::WindowSlot(toolkit::Toolkit &toolkit, Factory factory)
        : m_toolkit {toolkit}
        , m_factory {std::move(factory)}
    { }

    WindowSlot::~WindowSlot() = default;

    contracts::LoadableWindow *WindowSlot::window() const
    {
        return m_window.get();
    }

    void WindowSlot::show()
    {
        if (m_window)
        {
            m_window->showWindow();
            return;
        }
        m_window = m_factory();
        m_window->Form_Load();
    }

    void WindowSlot::unload()
    {
        if (!m_window)
            return;
        // Emptied before Form_Unload, so a nested unload() returns at once and a nested show()
        // makes a new window.
        std::shared_ptr<contracts::LoadableWindow> unloaded = std::move(m_window);
        unloaded->Form_Unload();
        m_toolkit.deferToEventLoop([unloaded]() mutable { unloaded.reset(); });
    }
}
