#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel::toolkit
{
    // A window's controls in the order Tab moves the focus through them: by their tab index,
    // those of the same index in the order they were added; a control whose index is negative
    // takes no part.
    template<typename Control> class TabOrder
    {
    public:
        // Adds a control at its tab index; returns whether it takes part.
        bool add(int tabIndex, Control control)
        {
            if (tabIndex < 0)
                return false;
            const auto place = std::upper_bound(m_entries.begin(), m_entries.end(), tabIndex,
                    [](int index, const Entry &entry) { return index < entry.tabIndex; });
            m_entries.insert(place, Entry {tabIndex, std::move(control)});
            return true;
        }

        bool empty() const
        {
            return m_entries.empty();
        }

        std::vector<Control> controls() const
        {
            std::vector<Control> inOrder;
            inOrder.reserve(m_entries.size());
            for (const Entry &entry : m_entries)
                inOrder.push_back(entry.control);
            return inOrder;
        }

        // Where Tab (or Shift+Tab) moves the focus from this control: the next control in the
        // order that can take it, round the end; from a control outside the order, the first
        // (or the last) that can. None when no control can.
        template<typename CanTakeFocus>
        std::optional<Control> next(const Control &from, bool backwards, CanTakeFocus canTakeFocus) const
        {
            const std::size_t count = m_entries.size();
            if (count == 0)
                return std::nullopt;
            const auto found = std::find_if(
                    m_entries.begin(), m_entries.end(), [&from](const Entry &entry) { return entry.control == from; });
            std::size_t index = (found == m_entries.end()) ? (backwards ? 0 : count - 1)
                                                           : static_cast<std::size_t>(found - m_entries.begin());
            for (std::size_t step = 0; step < count; ++step)
            {
                index = (index + (backwards ? count - 1 : 1)) % count;
                if (canTakeFocus(m_entries[index].control))
                    return m_entries[index].control;
            }
            return std::nullopt;
        }

    private:
        struct Entry
        {
            int tabIndex;
            Control control;
        };

        std::vector<Entry> m_entries;
    };
}
