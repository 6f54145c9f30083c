#include "measure/shown_line.h"

#include <array>

#include "winapi/drive_letter.h"

namespace vantrel::measure
{
    namespace
    {
        constexpr std::string_view Prefix = "Free on ";
        constexpr std::string_view BeforeFigure = " = ";
        // The words DriveTypeName gives.
        constexpr std::array<std::string_view, 6> DriveWords {
                "Removable", "Fixed", "Remote", "RAM Disk", "CD-ROM", "Unknown"};
        constexpr std::string_view FirstStrongIsolate = "\u2068";
        constexpr std::string_view PopDirectionalIsolate = "\u2069";

        // A drive root such as C:\ holds no letter that could turn the line's direction.
        bool driveRoot(std::string_view directory)
        {
            return (directory.size() == 3) && winapi::driveLetter(directory[0]) && (directory.substr(1) == ":\\");
        }
    }

    LineParts splitFreeSpaceLine(std::string_view line)
    {
        const LineParts whole {line, {}, {}};
        if (!line.starts_with(Prefix))
            return whole;
        const std::string_view rest = line.substr(Prefix.size());
        for (const std::string_view word : DriveWords)
        {
            if (!rest.starts_with(word) || (rest.substr(word.size(), 1) != " "))
                continue;
            const std::size_t start = Prefix.size() + word.size() + 1;
            // The figure and the unit hold no " = "; the directory may.
            const std::size_t end = line.rfind(BeforeFigure);
            if ((end == std::string_view::npos) || (end < start))
                return whole;
            return {line.substr(0, start), line.substr(start, end - start), line.substr(end)};
        }
        return whole;
    }

    std::string shownLine(std::string_view line)
    {
        return shownLine(splitFreeSpaceLine(line));
    }

    std::string shownLine(const LineParts &parts)
    {
        if (parts.after.empty())
            return std::string {parts.before};
        if (driveRoot(parts.directory))
            return std::string {parts.before}.append(parts.directory).append(parts.after);
        std::string shown;
        shown.reserve(parts.before.size() + parts.directory.size() + parts.after.size() + 6);
        shown.append(parts.before)
                .append(FirstStrongIsolate)
                .append(parts.directory)
                .append(PopDirectionalIsolate)
                .append(parts.after);
        return shown;
    }
}
