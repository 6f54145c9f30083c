#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::measure
{
    // The free-space line in three parts: the program's words before the current directory
    // ("Free on Fixed "), the directory, which comes from the system and may hold any text, and
    // the words after it (" = 97.66 MB"). A line of other words (the CD-ROM message, the setup
    // window's first title) is all before, with no directory.
    struct LineParts
    {
        std::string_view before;
        std::string_view directory;
        std::string_view after;
    };

    LineParts splitFreeSpaceLine(std::string_view line);

    // The line as a window shows it to the eye: the directory in a first-strong isolate (U+2068
    // ... U+2069) in the left-to-right line, so that right-to-left letters or direction controls
    // in it reach neither the figure nor the unit, which read left to right in their place. A
    // drive root (C:\, the folder of every line on Windows) needs none. What other windows read
    // of the line stays plain.
    std::string shownLine(std::string_view line);
    std::string shownLine(const LineParts &parts);

    // The characters of UTF-8 text (its code points).
    std::size_t characterCount(std::string_view text);
    // UTF-8 text shortened in the middle: only its first and last characters, this many in all
    // (one more at the front when odd), around an ellipsis; never a character cut in two.
    std::string middleShortened(std::string_view text, std::size_t kept);
}
