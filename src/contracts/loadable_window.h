#pragma once

namespace vantrel::contracts
{
    // A window that comes and goes: loaded by its first showing, closed by unloading.
    class LoadableWindow
    {
    public:
        LoadableWindow() = default;
        LoadableWindow(const LoadableWindow &) = delete;
        LoadableWindow &operator=(const LoadableWindow &) = delete;
        LoadableWindow(LoadableWindow &&) = delete;
        LoadableWindow &operator=(LoadableWindow &&) = delete;
        virtual ~LoadableWindow() = default;

        // The load handler; it shows the window.
        virtual void Form_Load() = 0;
        // Stops the window's timers and takes it off the screen, before it is destroyed.
        virtual void Form_Unload() = 0;
        // Shows the loaded window again, changing nothing else.
        virtual void showWindow() = 0;
    };
}
