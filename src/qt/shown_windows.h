#pragma once

#include <cstdint>
#include <optional>

namespace vantrel::qt
{
    // Whether the process shows a window on the X display now: a viewable window that names
    // it in _NET_WM_PID, at the top level or held by one (a window manager's frame). None
    // where the platform cannot tell. Needs the application object.
    std::optional<bool> processShowsWindow(std::uint32_t pid);
}
