#include "qt/window_stacking.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

namespace vantrel::qt
{
    namespace
    {
        struct FreeReply
        {
            void operator()(void *reply) const
            {
                std::free(reply);
            }
        };
        template<typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

        // Watches the children of the root windows on X11 (the window manager's frames and
        // the unmanaged windows): each one configured, mapped or restacked may have changed
        // the stacking. Override-redirect windows (menus, tooltips) are left out: they show
        // above everything for a moment by design.
        class StackingWatch final : public QObject, public QAbstractNativeEventFilter
        {
            Q_DISABLE_COPY_MOVE(StackingWatch)

        public:
            StackingWatch(xcb_connection_t *connection, QObject *parent)
                : QObject(parent)
                , m_connection {connection}
            {
                for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem > 0;
                        xcb_screen_next(&screen))
                {
                    const xcb_window_t root = screen.data->root;
                    m_roots.push_back(root);
                    // Added to the events the toolkit itself has chosen on the root window.
                    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                            connection, xcb_get_window_attributes(connection, root), nullptr));
                    const std::uint32_t mask = ((attributes != nullptr) ? attributes->your_event_mask : 0U)
                            | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
                    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
                }
                xcb_flush(connection);
                QCoreApplication::instance()->installNativeEventFilter(this);
            }

            ~StackingWatch() override
            {
                if (QCoreApplication *application = QCoreApplication::instance())
                    application->removeNativeEventFilter(this);
            }

            std::uint64_t generation() const
            {
                return m_generation;
            }

            bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
            {
                if (eventType != "xcb_generic_event_t")
                    return false;
                const auto *event = static_cast<const xcb_generic_event_t *>(message);
                switch (event->response_type)
                {
                case XCB_CONFIGURE_NOTIFY:
                {
                    const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
                    noteChange(configure->event, configure->override_redirect);
                    break;
                }
                case XCB_MAP_NOTIFY:
                {
                    const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
                    noteChange(map->event, map->override_redirect);
                    break;
                }
                case XCB_REPARENT_NOTIFY:
                {
                    const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
                    noteChange(reparent->event, reparent->override_redirect);
                    break;
                }
                case XCB_CIRCULATE_NOTIFY:
                {
                    const auto *circulate = reinterpret_cast<const xcb_circulate_notify_event_t *>(event);
                    noteChange(circulate->event, 0);
                    break;
                }
                default:
                    break;
                }
                return false;
            }

            // Asks the server for the stacking of the root's children: is any window that is
            // on screen and not override-redirect above the one that holds this window?
            bool covered(xcb_window_t window) const
            {
                xcb_window_t topLevel = window;
                xcb_window_t root = XCB_NONE;
                for (;;)
                {
                    const ReplyPointer<xcb_query_tree_reply_t> tree(
                            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, topLevel), nullptr));
                    if (tree == nullptr)
                        return true;
                    root = tree->root;
                    if ((tree->parent == root) || (tree->parent == XCB_NONE))
                        break;
                    topLevel = tree->parent;
                }
                const ReplyPointer<xcb_query_tree_reply_t> tree(
                        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr));
                if (tree == nullptr)
                    return true;
                // The children come bottom first.
                const xcb_window_t *children = xcb_query_tree_children(tree.get());
                const int count = xcb_query_tree_children_length(tree.get());
                int above = 0;
                while ((above < count) && (children[above] != topLevel))
                    ++above;
                if (above == count)
                    return true;
                std::vector<xcb_get_window_attributes_cookie_t> cookies;
                for (int i = above + 1; i < count; ++i)
                    cookies.push_back(xcb_get_window_attributes(m_connection, children[i]));
                bool covered = false;
                for (const xcb_get_window_attributes_cookie_t cookie : cookies)
                {
                    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
                            xcb_get_window_attributes_reply(m_connection, cookie, nullptr));
                    if ((attributes != nullptr) && (attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                            && (attributes->override_redirect == 0))
                    {
                        covered = true;
                    }
                }
                return covered;
            }

        private:
            void noteChange(xcb_window_t parent, std::uint8_t overrideRedirect)
            {
                if ((overrideRedirect == 0) && isRoot(parent))
                    ++m_generation;
            }

            bool isRoot(xcb_window_t window) const
            {
                for (const xcb_window_t root : m_roots)
                {
                    if (root == window)
                        return true;
                }
                return false;
            }

            xcb_connection_t *m_connection;
            std::vector<xcb_window_t> m_roots;
            std::uint64_t m_generation = 0;
        };

        // One watch per application, made on the first request; none where the platform is
        // not X11 (the offscreen platform of the tests, Wayland).
        StackingWatch *watch()
        {
            static QPointer<StackingWatch> made;
            static QPointer<QCoreApplication> asked;
            QCoreApplication *application = QCoreApplication::instance();
            if (made || (application == nullptr) || (asked == application))
                return made.data();
            asked = application;
            auto *gui = qobject_cast<QGuiApplication *>(application);
            const auto *x11 = (gui != nullptr) ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            if ((x11 != nullptr) && (x11->connection() != nullptr))
                made = new StackingWatch(x11->connection(), application);
            return made.data();
        }
    }

    std::optional<std::uint64_t> stackingGeneration()
    {
        if (const StackingWatch *stacking = watch())
            return stacking->generation();
        return std::nullopt;
    }

    bool coveredByAnotherWindow(QWidget *window)
    {
        const StackingWatch *stacking = watch();
        if ((stacking == nullptr) || !window->testAttribute(Qt::WA_WState_Created))
            return true;
        return stacking->covered(static_cast<xcb_window_t>(window->winId()));
    }
}
