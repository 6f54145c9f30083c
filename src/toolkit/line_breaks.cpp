/*
 * Rewrites the line breaks of a text in one pass, copying the other characters as they are.
 */
#include "toolkit/line_breaks.h"

namespace vantrel::toolkit
{
    std::string withLineBreaks(std::string_view text, std::string_view lineBreak)
    {
        std::string lines;
        lines.reserve(text.size() + 8);
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const char character = text[i];
            if ((character != '\r') && (character != '\n'))
            {
                lines += character;
                continue;
            }
            lines += lineBreak;
            const char partner = (character == '\r') ? '\n' : '\r';
            // Only the opposite character completes a pair, so "\n\n" stays two breaks, while
            // "\r\n\r" gives two: the pair, then the lone CR.
            if ((i + 1 < text.size()) && (text[i + 1] == partner))
                ++i;
        }
        return lines;
    }
}
