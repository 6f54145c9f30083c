/*
 * Takes a caption for a separator by its whole text, so "--" is an ordinary item.
 */
#include "toolkit/menu.h"

namespace vantrel::toolkit
{
    bool isSeparator(const std::string &caption)
    {
        return caption == "-";
    }
}
