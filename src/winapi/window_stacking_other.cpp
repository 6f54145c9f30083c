/*
 * Fixed answers: no stacking generation, and each window counts as covered.
 */
#include "winapi/window_stacking.h"

namespace vantrel::winapi
{
    std::optional<std::uint64_t> stackingGeneration()
    {
        return std::nullopt;
    }

    bool coveredByAnotherWindow(QWidget *)
    {
        return true;
    }
}
