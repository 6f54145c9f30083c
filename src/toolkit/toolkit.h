#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/form.h"
#include "toolkit/geometry.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"

namespace vantrel::toolkit
{
    // Message box styles and answers, in their Windows values.
    inline constexpr int MB_OK = 0;
    inline constexpr int MB_RETRYCANCEL = 5;
    inline constexpr int MB_ICONSTOP = 16;
    inline constexpr int IDOK = 1;
    inline constexpr int IDCANCEL = 2;
    inline constexpr int IDRETRY = 4;

    enum class SystemColour
    {
        WindowText,   // text on a window's background
        Window,       // a window's background, where text is typed or listed
        FaceText      // text on the face of a dialog, where labels lie
    };

    // What the windows' behaviour needs of a window toolkit: windows and their controls,
    // timers, the screen, message boxes, pop-up menus, and the event loop.
    class Toolkit
    {
    public:
        Toolkit() = default;
        Toolkit(const Toolkit &) = delete;
        Toolkit &operator=(const Toolkit &) = delete;
        Toolkit(Toolkit &&) = delete;
        Toolkit &operator=(Toolkit &&) = delete;
        virtual ~Toolkit() = default;

        // A new window, not shown yet.
        virtual std::unique_ptr<Form> createForm(const FormSpec &layout, FormEvents events) = 0;
        virtual TimerService &timers() = 0;

        virtual ScreenMetrics screen() const = 0;
        virtual Colour systemColour(SystemColour colour) const = 0;
        // Whether every change that may cover or hide a window reaches its form's
        // onStackingChanged, so that a window kept on top needs no look of its own now and then.
        virtual bool reportsStackingChanges() const
        {
            return false;
        }

        virtual void beep() = 0;
        // A modal message box with plain text; returns IDOK, IDRETRY or IDCANCEL.
        virtual int messageBox(const std::string &text, int style, const std::string &title) = 0;
        // Pops up the menu with its top-left corner at the place (screen pixels), or at the
        // cursor, the default item in bold, and waits until it closes; returns the chosen item's
        // index, or nothing.
        virtual std::optional<int> popupMenu(
                const Menu &menu, std::optional<int> defaultItem, std::optional<PixelPoint> place) = 0;

        // Runs the call once control is back in the event loop, after the current event and
        // any nested loop it runs (so it may destroy what that event's handlers use).
        virtual void deferToEventLoop(std::function<void()> call) = 0;
        // Runs the call on the user-interface thread, soon, from its event loop (also from a
        // nested one, such as an open message box's). The one call that may be made from any
        // thread: work done elsewhere hands its results to the windows this way.
        virtual void postFromAnyThread(std::function<void()> call) = 0;
        // Ends the event loop with this exit status.
        virtual void quit(int status) = 0;
    };

    // The colour a label's text is drawn in: its own, or where it has none the system's colour
    // for text on a window's face, so that it stays readable in a dark or high-contrast scheme.
    inline Colour labelTextColour(const Label &label, const Toolkit &toolkit)
    {
        return label.textColour().value_or(toolkit.systemColour(SystemColour::FaceText));
    }
}
