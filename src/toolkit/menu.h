#pragma once

#include <cstddef>
#include <optional>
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

    // The item a pop-up shows as its default (in bold): the one asked for, when it is an item
    // of the menu that can be chosen; else none.
    std::optional<std::size_t> defaultItemOf(const Menu &menu, std::optional<int> defaultItem);
}
