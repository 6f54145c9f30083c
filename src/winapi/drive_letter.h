#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantrel::winapi
{
    inline constexpr std::size_t DriveLetterCount = 26;

    // The drive letter a character names, in lower case ('C' and 'c' give 'c'); nothing for a
    // character that is no letter a to z.
    std::optional<char> driveLetter(char character);

    // The drive letter that a drive name ("c:", "C: [label]") starts with.
    std::optional<char> driveLetterOf(std::string_view driveName);
}
