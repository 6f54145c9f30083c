/*
 * Tells separators from items that can be chosen, and checks a requested default against them.
 */
#include "toolkit/menu.h"

namespace vantrel::toolkit
{
    bool isSeparator(const std::string &caption)
    {
        return caption == "-";
    }

    std::optional<std::size_t> defaultItemOf(const Menu &menu, std::optional<int> defaultItem)
    {
        if (!defaultItem || (*defaultItem < 0))
            return std::nullopt;
        const auto index = static_cast<std::size_t>(*defaultItem);
        // The size test comes first, so that the item is looked up only at an index that exists.
        if ((index >= menu.items.size()) || isSeparator(menu.items[index]))
            return std::nullopt;
        return index;
    }
}
