#pragma once

#include <string>
#include <string_view>

namespace vantrel::toolkit
{
    // The text with its line breaks as a label shows them: each CR LF, LF CR, lone CR or lone
    // LF ends one line, and is written as lineBreak ("\r\n" for Windows' controls, "\n" for
    // Qt's).
    std::string withLineBreaks(std::string_view text, std::string_view lineBreak);
}
