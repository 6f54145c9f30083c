/*
 * Folds ASCII letters to lower case by plain range checks, independent of the locale, and judges a
 * drive name by its first character alone.
 */
#include "winapi/drive_letter.h"

namespace vantrel::winapi
{
    std::optional<char> driveLetter(char character)
    {
        if ((character >= 'A') && (character <= 'Z'))
            return static_cast<char>(character - 'A' + 'a');
        if ((character >= 'a') && (character <= 'z'))
            return character;
        return std::nullopt;
    }

    std::optional<char> driveLetterOf(std::string_view driveName)
    {
        if (driveName.empty())
            return std::nullopt;
        return driveLetter(driveName.front());
    }
}
