#include "measure/free_space.h"

#include <cstdint>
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

        Measurement failed()
        {
            return {Measurement::Outcome::Failed, {}};
        }

        // The end of a tick whose drive did not answer Ok: not ready, or not answering yet.
        Measurement stopped(winapi::CallStatus status)
        {
            return {(status == winapi::CallStatus::Pending) ? Measurement::Outcome::Pending
                                                            : Measurement::Outcome::Failed,
                    {}};
        }

        // From the 64-bit count in integer arithmetic, so every count a drive can report is
        // written exactly, rounded half up.
        std::string figureText(Unit unit, std::uint64_t freeBytes, const Separators &separators)
        {
            switch (unit)
            {
            case Unit::Bytes:
                return formatWholePattern(freeBytes, 1, separators);
            case Unit::KiloBytes:
                return formatWholePattern(freeBytes, Kilobyte, separators);
            case Unit::MegaBytes:
                break;
            }
            std::string text = formatDecimalPattern(freeBytes, Megabyte, separators);
            if (text.starts_with(separators.decimal))
                text = "0" + text;
            return text;
        }
    }

    Measurement measureFreeSpace(
            Unit unit, const std::string &driveEntry, winapi::SystemApi &api, const Separators &separators)
    {
        const std::optional<char> letter = winapi::driveLetterOf(driveEntry);
        if (!letter)
            return failed();

        if (const winapi::CallStatus status = api.changeDrive(*letter); status != winapi::CallStatus::Ok)
            return stopped(status);
        if (const winapi::CallStatus status = api.changeDirectory("\\"); status != winapi::CallStatus::Ok)
            return stopped(status);

        const UnitInfo &info = unitInfo(unit);
        if (DriveTypeName(driveEntry, api) == "CD-ROM")
            return {Measurement::Outcome::Line, info.cdRomMessage};

        // A failed query is an error, not a drive with no free space.
        const std::optional<std::uint64_t> freeBytes = api.freeBytesOfCurrentDrive();
        if (!freeBytes)
            return failed();

        const std::string figure = figureText(unit, *freeBytes, separators);
        const std::string word = DriveTypeName(driveEntry, api);
        const std::optional<std::string> directory = api.currentDirectory();
        if (!directory)
            return failed();
        return {Measurement::Outcome::Line, "Free on " + word + " " + *directory + " = " + figure + info.suffix};
    }
}
