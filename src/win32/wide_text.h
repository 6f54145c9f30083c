#pragma once

#include <string>
#include <string_view>

namespace vantrel::win32
{
    // The program's text is UTF-8; Windows' wide calls take and give UTF-16. Text that is not
    // valid UTF-8 keeps its valid part, each broken sequence shown as U+FFFD.
    std::wstring wide(std::string_view utf8);
    std::string utf8(std::wstring_view wide);
}
