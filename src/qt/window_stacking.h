#pragma once

#include <cstdint>
#include <optional>

class QWidget;

namespace vantrel::qt
{
    // A count that grows whenever the window system reports that the stacking of the
    // desktop's top-level windows may have changed. Empty where the platform cannot tell.
    std::optional<std::uint64_t> stackingGeneration();

    // Whether a window the program manages, other than a menu or tooltip, lies above the
    // shown window; true where the platform cannot tell.
    bool coveredByAnotherWindow(QWidget *window);
}
