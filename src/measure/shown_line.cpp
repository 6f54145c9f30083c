/*
 * Cuts a free-space line around its directory and puts it together again for display, with the
 * directory isolated from the direction of the text around it. The split yields views into the
 * caller's text, which must outlive them. Separate helpers count and shorten UTF-8 by code points,
 * so that cuts fall only where a character starts.
 */
#include "measure/shown_line.h"

#include <algorithm>
#include <array>
#include <vector>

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
        // The isolates take three bytes each in UTF-8, which is the 6 that shownLine reserves
        // beyond its parts.
        constexpr std::string_view FirstStrongIsolate = "\u2068";
        constexpr std::string_view PopDirectionalIsolate = "\u2069";
        constexpr std::string_view Ellipsis = "\u2026";

        // UTF-8 bytes after the first of a character have the form 10xxxxxx: 0x80 is one, while
        // 0xE2, the first byte of the ellipsis, is not.
        bool continuationByte(char byte)
        {
            return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
        }

        // Where each character of UTF-8 text starts.
        std::vector<std::size_t> characterStarts(std::string_view text)
        {
            std::vector<std::size_t> starts;
            for (std::size_t i = 0; i < text.size(); ++i)
            {
                if (!continuationByte(text[i]))
                    starts.push_back(i);
            }
            return starts;
        }

        // A drive root such as C:\ holds no letter that could turn the line's direction.
        bool driveRoot(std::string_view directory)
        {
            return (directory.size() == 3) && winapi::driveLetter(directory[0]) && (directory.substr(1) == ":\\");
        }
    }

    std::size_t characterCount(std::string_view text)
    {
        return characterStarts(text).size();
    }

    std::string middleShortened(std::string_view text, std::size_t kept)
    {
        const std::vector<std::size_t> starts = characterStarts(text);
        // Text of no more than kept characters loses nothing but still gets the ellipsis: "abc"
        // with 3 gives "ab…c". With 5, "abcdefg" has a head of 3 and a tail of 2 and gives
        // "abc…fg".
        kept = std::min(kept, starts.size());
        const std::size_t head = (kept + 1) / 2;
        const std::size_t tail = kept - head;
        const std::size_t headEnd = (head < starts.size()) ? starts[head] : text.size();
        // With kept 0 or 1 there is no tail, and starts[starts.size()] would lie past the end.
        const std::size_t tailStart = (tail == 0) ? text.size() : starts[starts.size() - tail];
        return std::string {text.substr(0, headEnd)}.append(Ellipsis).append(text.substr(tailStart));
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
            // In "Free on Fixed = 5" the space after the word is also the first of " = ", so end
            // is 13 and start 14; the unsigned end - start would wrap round.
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
        // An empty last part marks a line that was not split, as a split one ends in a part that
        // begins with " = ".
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
