#pragma once

#include <cstdint>
#include <string>

#include "measure/number_format.h"
#include "measure/units.h"

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::measure
{
    // What a measuring tick learns of the drive, before any line is built: the line follows
    // from it and the unit alone, so an unchanged reading needs no new line.
    struct DriveReading
    {
        enum class Kind
        {
            Failed,   // take the error path
            CdRom,    // a CD-ROM drive, which is not measured
            Measured
        };
        Kind kind = Kind::Failed;
        std::string word;        // the kind of drive, as the line names it
        std::string directory;   // the current directory, the measured drive's root
        std::uint64_t freeBytes = 0;

        bool operator==(const DriveReading &) const = default;
    };

    // Reads the drive of a drive list entry: makes it the current drive, goes to its root and
    // asks the kind of drive; unless it is a CD-ROM, its free bytes, the kind again and the
    // current directory.
    DriveReading readDrive(const std::string &driveEntry, winapi::SystemApi &api);

    // The free-space line of a reading that is a CD-ROM or measured, in the unit.
    std::string freeSpaceLine(Unit unit, const DriveReading &reading, const Separators &separators);

    struct Measurement
    {
        enum class Outcome
        {
            Line,    // line holds the new free-space line (or the CD-ROM message)
            Failed   // the tick failed: take the error path
        };
        Outcome outcome = Outcome::Failed;
        std::string line;
    };

    // One measuring tick: the drive read and its line built in the unit. The ticks call its two
    // halves apart, to skip an unchanged reading; the Linux layer's tests measure real mounts
    // with it whole.
    Measurement measureFreeSpace(
            Unit unit, const std::string &driveEntry, winapi::SystemApi &api, const Separators &separators);
}
