/*
 * Measures one drive and words the result. readDrive turns a drive list entry into a plain reading
 * through the system layer; freeSpaceLine builds the text from that reading and the unit alone, so
 * a caller can compare readings and skip the text. measureFreeSpace does both in one go. A reading
 * changes the current drive and directory and does not put them back.
 */
#include "measure/free_space.h"

#include <optional>

#include "measure/drive_type.h"
#include "winapi/drive_letter.h"
#include "winapi/system_api.h"

namespace vantrel::measure
{
    namespace
    {
        constexpr std::uint64_t Kilobyte = 1024;
        constexpr std::uint64_t Megabyte = Kilobyte * 1024;

        // From the 64-bit count in integer arithmetic, so every count a drive can report is
        // written exactly, rounded half up.
        std::string figureText(Unit unit, std::uint64_t freeBytes, const Separators &separators)
        {
            switch (unit)
            {
            case Unit::Bytes:
                return formatWholePattern(freeBytes, 1, separators);
            case Unit::KiloBytes:
                // 1536 bytes are 1.5 kilobytes and come out as 2.
                return formatWholePattern(freeBytes, Kilobyte, separators);
            case Unit::MegaBytes:
                break;
            }
            std::string text = formatDecimalPattern(freeBytes, Megabyte, separators);
            // Below one megabyte the text may start with the separator itself; ".5" becomes "0.5".
            if (text.starts_with(separators.decimal))
                text = "0" + text;
            return text;
        }
    }

    DriveReading readDrive(const std::string &driveEntry, winapi::SystemApi &api)
    {
        const std::optional<char> letter = winapi::driveLetterOf(driveEntry);
        if (!letter)
            return {};

        // The free-space and directory queries below name no drive, so both changes must succeed
        // first, or they would describe another place.
        if ((api.changeDrive(*letter) != winapi::CallStatus::Ok)
                || (api.changeDirectory("\\") != winapi::CallStatus::Ok))
            return {};

        DriveReading reading;
        if (DriveTypeName(driveEntry, api) == "CD-ROM")
        {
            // Word, directory and free bytes stay at their defaults, so two CD-ROM readings
            // compare equal.
            reading.kind = DriveReading::Kind::CdRom;
            return reading;
        }
        // A failed query is an error, not a drive with no free space.
        const std::optional<std::uint64_t> freeBytes = api.freeBytesOfCurrentDrive();
        if (!freeBytes)
            return {};
        reading.word = DriveTypeName(driveEntry, api);
        std::optional<std::string> directory = api.currentDirectory();
        if (!directory)
            return {};
        // Set only once every query has succeeded; the early returns hand back a fresh reading,
        // whose kind is Failed.
        reading.kind = DriveReading::Kind::Measured;
        reading.directory = std::move(*directory);
        reading.freeBytes = *freeBytes;
        return reading;
    }

    std::string freeSpaceLine(Unit unit, const DriveReading &reading, const Separators &separators)
    {
        const UnitInfo &info = unitInfo(unit);
        if (reading.kind == DriveReading::Kind::CdRom)
            return info.cdRomMessage;
        // A Failed reading would give a line with blanks and a zero figure, so callers must sort
        // it out beforehand.
        return "Free on " + reading.word + " " + reading.directory + " = "
                + figureText(unit, reading.freeBytes, separators) + info.suffix;
    }

    Measurement measureFreeSpace(
            Unit unit, const std::string &driveEntry, winapi::SystemApi &api, const Separators &separators)
    {
        const DriveReading reading = readDrive(driveEntry, api);
        switch (reading.kind)
        {
        case DriveReading::Kind::Failed:
            break;
        case DriveReading::Kind::CdRom:
        case DriveReading::Kind::Measured:
            return {Measurement::Outcome::Line, freeSpaceLine(unit, reading, separators)};
        }
        return {Measurement::Outcome::Failed, {}};
    }
}
