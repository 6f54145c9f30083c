/*
 * Finds out whether a process has a viewable window by walking the X window trees of the display's
 * screens and comparing the pid each window names with the wanted one. The walk goes depth first
 * from the children of a root and ends at the first match. Its requests wait for their replies one
 * by one, so windows may come and go in between; one that has gone gives a null reply and counts
 * as not shown or childless.
 */
#include "qt/shown_windows.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QGuiApplication>

#include <xcb/xcb.h>

#include "qt/xcb_reply.h"

namespace vantrel::qt
{
    namespace
    {
        // The frames of a window manager hold the client a level or two down.
        constexpr int Depth = 3;

        std::vector<xcb_window_t> children(xcb_connection_t *connection, xcb_window_t window)
        {
            // The list of children lies inside the reply's memory, so it is copied into the vector
            // before the reply is released.
            const ReplyPointer<xcb_query_tree_reply_t> tree(
                    xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
            if (tree == nullptr)
                return {};
            const xcb_window_t *first = xcb_query_tree_children(tree.get());
            return {first, first + xcb_query_tree_children_length(tree.get())};
        }

        bool shows(xcb_connection_t *connection, xcb_atom_t pidAtom, xcb_window_t window, std::uint32_t pid, int depth)
        {
            const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                    connection, xcb_get_window_attributes(connection, window), nullptr));
            // Viewable means that the window and its ancestors are mapped, so a window that fails
            // here rules out its whole branch.
            if ((attributes == nullptr) || (attributes->map_state != XCB_MAP_STATE_VIEWABLE))
                return false;
            const ReplyPointer<xcb_get_property_reply_t> property(xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
            // A property of another type than CARDINAL comes back with its real format but no
            // value, so the length is checked before the pid is read.
            if ((property != nullptr) && (property->format == 32)
                    && (xcb_get_property_value_length(property.get()) >= 4)
                    && (*static_cast<const std::uint32_t *>(xcb_get_property_value(property.get())) == pid))
                return true;
            if (depth == 0)
                return false;
            for (const xcb_window_t child : children(connection, window))
            {
                if (shows(connection, pidAtom, child, pid, depth - 1))
                    return true;
            }
            return false;
        }
    }

    std::optional<bool> processShowsWindow(std::uint32_t pid)
    {
        const auto *x11 =
                (qGuiApp != nullptr) ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t *connection = (x11 != nullptr) ? x11->connection() : nullptr;
        if (connection == nullptr)
            return std::nullopt;
        constexpr const char *PidName = "_NET_WM_PID";
        // The 1 asks for the atom only if it exists. If it does not, no window can carry the
        // property, and the answer is a definite false.
        const ReplyPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection,
                xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(PidName)), PidName), nullptr));
        if ((atom == nullptr) || (atom->atom == XCB_ATOM_NONE))
            return false;
        for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem > 0;
                xcb_screen_next(&screen))
        {
            for (const xcb_window_t top : children(connection, screen.data->root))
            {
                // The top-level window is itself the first level: with Depth 3 it gets 2, its
                // children 1 and its grandchildren 0, where the descent ends.
                if (shows(connection, atom->atom, top, pid, Depth - 1))
                    return true;
            }
        }
        return false;
    }
}
