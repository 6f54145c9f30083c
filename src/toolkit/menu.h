#pragma once

#include <string>
#include <vector>

namespace vantrel::toolkit
{
    // A pop-up menu: its items in order; an item whose caption is a single dash is a
    // separator, which cannot be chosen.
    struct Menu
    {
        std::string caption;
        std::vector<std::string> items;
    };

    bool isSeparator(const std::string &caption);
}
