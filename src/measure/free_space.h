#pragma once

#include <string>

#include "measure/number_format.h"
#include "measure/units.h"

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::measure
{
    struct Measurement
    {
        enum class Outcome
        {
            Line,     // line holds the new free-space line (or the CD-ROM message)
            Failed,   // the tick failed: take the error path
            Pending   // the drive has not answered yet: keep the last line
        };
        Outcome outcome = Outcome::Failed;
        std::string line;
    };

    // One measuring tick: make the drive of the drive list entry current, go to its root,
    // measure its free space and build the free-space line in the unit.
    Measurement measureFreeSpace(
            Unit unit, const std::string &driveEntry, winapi::SystemApi &api, const Separators &separators);
}
