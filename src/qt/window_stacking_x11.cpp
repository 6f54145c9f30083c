#include "qt/window_stacking.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include "qt/xcb_reply.h"

#include "toolkit/raise_backoff.h"

namespace vantrel::qt
{
    namespace
    {
        // ICCCM and EWMH values.
        constexpr std::uint32_t IconicState = 3;
        constexpr std::uint32_t InputHint = 1;
        constexpr std::uint32_t WmHintsWords = 9;
        constexpr std::uint32_t AllDesktops = 0xFFFFFFFFU;
        // Until the window manager has mapped a window shown again, it may not give it the focus;
        // if it never maps it, the window takes the focus again after this long.
        constexpr int InputRestoreMs = 2000;
        // A window that stays hidden is shown again at most this often, and this many times in a
        // row: a window manager that keeps it hidden (on another workspace, say) is left alone.
        constexpr qint64 ShowAgainEveryMs = 400;
        constexpr int ShowAgainAttempts = 5;

        struct Area
        {
            int x = 0;
            int y = 0;
            int width = 0;
            int height = 0;

            bool overlaps(const Area &other) const
            {
                return (x < other.x + other.width) && (other.x < x + width) && (y < other.y + other.height)
                        && (other.y < y + height);
            }
        };

        // A window's place with its border, in its parent.
        Area outerArea(const xcb_get_geometry_reply_t &geometry)
        {
            const int border = 2 * geometry.border_width;
            return {geometry.x, geometry.y, geometry.width + border, geometry.height + border};
        }

        // What the watch knows of a window kept on top.
        struct KeptWindow
        {
            QPointer<QWidget> widget;
            xcb_window_t window = XCB_NONE;
            // The top-level window that holds it (the window manager's frame, or the window
            // itself), and the root that holds that; found again after a reparent.
            xcb_window_t frame = XCB_NONE;
            xcb_window_t root = XCB_NONE;
            std::optional<std::uint64_t> lookedAt;   // the generation at which it was last looked at
            bool lookAgain = false;                  // raised or shown again, not yet seen to have worked
            bool seenMapped = false;                 // mapped since the program last showed it
            int showAttempts = 0;                    // shown again in a row, still hidden
            QElapsedTimer shownAgain;
            bool everyWorkspace = false;
            std::optional<bool> inputToRestore;   // its input hint while it is shown again
            // Another program's window kept on top would cover it again at once after each
            // raise: such a window is answered calmly.
            toolkit::RaiseBackoff backoff;
            bool answerPending = false;   // an answer put off, due at the backoff's retry time
        };

        struct Look
        {
            bool covered = true;
            bool viewable = true;
            xcb_window_t coveringWindow = XCB_NONE;   // the topmost of those that cover it
        };

        // Watches the children of the root windows on X11 (the window manager's frames and the
        // unmanaged windows): each one configured, mapped, unmapped, reparented or restacked may
        // have changed the stacking, and so may a change of state of a window kept on top.
        // Override-redirect windows (menus, tooltips) are left out: they show above everything for
        // a moment by design.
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
                internAtoms();
                xcb_flush(connection);
                QCoreApplication::instance()->installNativeEventFilter(this);
            }

            ~StackingWatch() override
            {
                if (QCoreApplication *application = QCoreApplication::instance())
                    application->removeNativeEventFilter(this);
            }

            bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
            {
                if (eventType != "xcb_generic_event_t")
                    return false;
                const auto *event = static_cast<const xcb_generic_event_t *>(message);
                switch (event->response_type & 0x7FU)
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
                    noteMapped(map->window);
                    noteChange(map->event, map->override_redirect);
                    break;
                }
                case XCB_UNMAP_NOTIFY:
                {
                    const auto *unmap = reinterpret_cast<const xcb_unmap_notify_event_t *>(event);
                    noteChange(unmap->event, 0);
                    break;
                }
                case XCB_REPARENT_NOTIFY:
                {
                    const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
                    for (KeptWindow &kept : m_kept)
                    {
                        if (kept.window == reparent->window)
                            kept.frame = XCB_NONE;
                    }
                    noteChange(reparent->event, reparent->override_redirect);
                    break;
                }
                case XCB_CIRCULATE_NOTIFY:
                {
                    const auto *circulate = reinterpret_cast<const xcb_circulate_notify_event_t *>(event);
                    noteChange(circulate->event, 0);
                    break;
                }
                case XCB_PROPERTY_NOTIFY:
                {
                    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                    if (((property->atom == m_wmState) || (property->atom == m_netWmState)) && kept(property->window))
                        changed();
                    break;
                }
                default:
                    break;
                }
                return false;
            }

            void watch(QObject *context, std::function<void()> onChange)
            {
                m_watchers.emplace_back(context, std::move(onChange));
            }

            void keepOnTop(QWidget *widget, bool justShown)
            {
                KeptWindow &kept = keptWindow(widget);
                if (!justShown && (kept.lookedAt == m_generation) && !kept.lookAgain)
                    return;
                kept.lookedAt = m_generation;
                const Look look = examine(kept);
                // Just shown, it may or may not be on screen yet (the toolkit may have handled the
                // map already): only once it has been is it hidden when it is off screen.
                if (justShown)
                {
                    kept.seenMapped = look.viewable;
                    kept.showAttempts = 0;
                }
                else if (look.viewable)
                {
                    kept.seenMapped = true;
                }
                kept.lookAgain = false;
                if (kept.seenMapped && !look.viewable)
                {
                    // Looked at again at the next call, until it is seen on screen.
                    kept.lookAgain = (kept.showAttempts < ShowAgainAttempts);
                    if (kept.lookAgain && (!kept.shownAgain.isValid() || kept.shownAgain.hasExpired(ShowAgainEveryMs)))
                    {
                        ++kept.showAttempts;
                        kept.shownAgain.start();
                        showAgain(kept);
                    }
                }
                else
                {
                    kept.showAttempts = 0;
                    if (justShown || (look.covered && answerCover(kept, look.coveringWindow)))
                    {
                        widget->raise();
                        kept.lookAgain = look.covered;
                    }
                }
                xcb_flush(m_connection);
            }

            void showOnEveryWorkspace(QWidget *widget)
            {
                KeptWindow &kept = keptWindow(widget);
                kept.everyWorkspace = true;
                setCardinal(kept.window, m_netWmDesktop, AllDesktops);
            }

            void leaveOffTaskbar(xcb_window_t window)
            {
                std::vector<xcb_atom_t> states;
                const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
                        xcb_get_property(m_connection, 0, window, m_netWmState, XCB_ATOM_ATOM, 0, MaxStates), nullptr));
                if ((reply != nullptr) && (reply->format == 32))
                {
                    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
                    states.assign(atoms, atoms + (xcb_get_property_value_length(reply.get()) / 4));
                }
                if (std::find(states.begin(), states.end(), m_netWmStateSkipTaskbar) != states.end())
                    return;
                states.push_back(m_netWmStateSkipTaskbar);
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
            }

            void flush()
            {
                xcb_flush(m_connection);
            }

        private:
            void internAtoms()
            {
                const std::array<const char *, 7> names {"WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE",
                        "_NET_WM_STATE_STAYS_ON_TOP", "_NET_WM_DESKTOP", "_NET_WM_USER_TIME",
                        "_NET_WM_STATE_SKIP_TASKBAR"};
                std::array<xcb_intern_atom_cookie_t, 7> cookies {};
                for (std::size_t i = 0; i < names.size(); ++i)
                {
                    cookies[i] = xcb_intern_atom(
                            m_connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
                }
                std::array<xcb_atom_t, 7> atoms {};
                for (std::size_t i = 0; i < cookies.size(); ++i)
                {
                    const ReplyPointer<xcb_intern_atom_reply_t> reply(
                            xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
                    atoms[i] = (reply != nullptr) ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
                }
                m_wmState = atoms[0];
                m_netWmState = atoms[1];
                m_netWmStateAbove = atoms[2];
                m_netWmStateStaysOnTop = atoms[3];
                m_netWmDesktop = atoms[4];
                m_netWmUserTime = atoms[5];
                m_netWmStateSkipTaskbar = atoms[6];
            }

            KeptWindow &keptWindow(QWidget *widget)
            {
                std::erase_if(m_kept, [](const KeptWindow &kept) { return kept.widget.isNull(); });
                auto found = std::find_if(m_kept.begin(), m_kept.end(),
                        [widget](const KeptWindow &kept) { return kept.widget == widget; });
                if (found == m_kept.end())
                {
                    m_kept.push_back({});
                    found = std::prev(m_kept.end());
                    found->widget = widget;
                }
                const auto window = static_cast<xcb_window_t>(widget->winId());
                if (found->window != window)
                {
                    found->window = window;
                    found->frame = XCB_NONE;
                }
                return *found;
            }

            // Whether the window that covers the kept one is answered now; if it is not, the kept
            // one is looked at again when the answer is due.
            bool answerCover(KeptWindow &kept, xcb_window_t coveringWindow)
            {
                const auto now = toolkit::RaiseBackoff::Clock::now();
                if (kept.backoff.answerNow(coveringWindow, now))
                    return true;
                const std::optional<toolkit::RaiseBackoff::Clock::time_point> due = kept.backoff.retryAt();
                if (kept.answerPending || !due)
                    return false;
                kept.answerPending = true;
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
                QTimer::singleShot(wait, this, [this, widget = kept.widget] {
                    if (widget.isNull())
                        return;
                    KeptWindow &pending = keptWindow(widget);
                    pending.answerPending = false;
                    pending.lookAgain = true;
                    if (widget->isVisible())
                        keepOnTop(widget, false);
                });
                return false;
            }

            bool kept(xcb_window_t window) const
            {
                return std::any_of(m_kept.begin(), m_kept.end(),
                        [window](const KeptWindow &kept) { return kept.window == window; });
            }

            void noteChange(xcb_window_t parent, std::uint8_t overrideRedirect)
            {
                if ((overrideRedirect == 0) && isRoot(parent))
                    changed();
            }

            void changed()
            {
                ++m_generation;
                if (m_notifyPending)
                    return;
                m_notifyPending = true;
                QTimer::singleShot(0, this, [this] {
                    m_notifyPending = false;
                    std::erase_if(m_watchers, [](const auto &watcher) { return watcher.first.isNull(); });
                    // A copy: a watcher may add another while it is told.
                    const auto watchers = m_watchers;
                    for (const auto &[context, onChange] : watchers)
                    {
                        if (!context.isNull())
                            onChange();
                    }
                });
            }

            // A window kept on top is on screen; one that was shown again may take the focus now.
            void noteMapped(xcb_window_t window)
            {
                for (KeptWindow &kept : m_kept)
                {
                    if (kept.window != window)
                        continue;
                    kept.seenMapped = true;
                    restoreInput(kept);
                }
            }

            bool isRoot(xcb_window_t window) const
            {
                return std::find(m_roots.begin(), m_roots.end(), window) != m_roots.end();
            }

            bool findFrame(KeptWindow &kept)
            {
                if (kept.frame != XCB_NONE)
                    return true;
                xcb_window_t current = kept.window;
                // A window manager nests its frames a few levels deep at most.
                for (int depth = 0; depth < 16; ++depth)
                {
                    const ReplyPointer<xcb_query_tree_reply_t> tree(
                            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, current), nullptr));
                    if (tree == nullptr)
                        return false;
                    if ((tree->parent == tree->root) || (tree->parent == XCB_NONE))
                    {
                        kept.frame = current;
                        kept.root = tree->root;
                        return true;
                    }
                    current = tree->parent;
                }
                return false;
            }

            // Asks the server: is the window on screen, and does a window that is on screen, not
            // override-redirect and overlapping the frame that holds it lie above that frame? The
            // requests for all the windows above go out together.
            Look examine(KeptWindow &kept)
            {
                Look look;
                if (!findFrame(kept))
                    return look;
                const ReplyPointer<xcb_query_tree_reply_t> tree(
                        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, kept.root), nullptr));
                if (tree == nullptr)
                    return look;
                // The children come bottom first.
                const xcb_window_t *children = xcb_query_tree_children(tree.get());
                const int count = xcb_query_tree_children_length(tree.get());
                const int position = static_cast<int>(std::find(children, children + count, kept.frame) - children);
                if (position == count)
                {
                    kept.frame = XCB_NONE;
                    return look;
                }
                struct Above
                {
                    xcb_window_t window;
                    xcb_get_window_attributes_cookie_t attributes;
                    xcb_get_geometry_cookie_t geometry;
                };
                const xcb_get_geometry_cookie_t frameCookie = xcb_get_geometry(m_connection, kept.frame);
                const xcb_get_window_attributes_cookie_t windowCookie =
                        xcb_get_window_attributes(m_connection, kept.window);
                std::vector<Above> above;
                for (int i = position + 1; i < count; ++i)
                {
                    above.push_back({children[i], xcb_get_window_attributes(m_connection, children[i]),
                            xcb_get_geometry(m_connection, children[i])});
                }
                const ReplyPointer<xcb_get_geometry_reply_t> frame(
                        xcb_get_geometry_reply(m_connection, frameCookie, nullptr));
                const ReplyPointer<xcb_get_window_attributes_reply_t> window(
                        xcb_get_window_attributes_reply(m_connection, windowCookie, nullptr));
                look.viewable = (window != nullptr) && (window->map_state == XCB_MAP_STATE_VIEWABLE);
                look.covered = false;
                for (const Above &other : above)
                {
                    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
                            xcb_get_window_attributes_reply(m_connection, other.attributes, nullptr));
                    const ReplyPointer<xcb_get_geometry_reply_t> geometry(
                            xcb_get_geometry_reply(m_connection, other.geometry, nullptr));
                    if ((attributes != nullptr) && (attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                            && (attributes->override_redirect == 0) && (geometry != nullptr)
                            && ((frame == nullptr) || outerArea(*geometry).overlaps(outerArea(*frame))))
                    {
                        look.covered = true;
                        look.coveringWindow = other.window;
                    }
                }
                return look;
            }

            // The window manager hid the window (iconified it, or let go of it when someone else
            // unmapped it): map it again. Until it is mapped it offers no input, so that the window
            // manager, which would give a window it restores the focus, leaves the focus where it
            // is. A window the manager let go of has lost the settings it had from it: it gets them
            // again first, and the time of its last input is 0, which asks not to be focused.
            void showAgain(KeptWindow &kept)
            {
                const bool iconic = (cardinal(kept.window, m_wmState, m_wmState) == IconicState);
                if (!kept.inputToRestore)
                    kept.inputToRestore = writeInput(kept.window, false);
                if (!iconic)
                {
                    if ((kept.widget != nullptr) && kept.widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                    {
                        const std::array<xcb_atom_t, 2> states {m_netWmStateAbove, m_netWmStateStaysOnTop};
                        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, kept.window, m_netWmState,
                                XCB_ATOM_ATOM, 32, states.size(), states.data());
                    }
                    if (kept.everyWorkspace)
                        setCardinal(kept.window, m_netWmDesktop, AllDesktops);
                    setCardinal(kept.window, m_netWmUserTime, 0);
                }
                xcb_map_window(m_connection, kept.window);
                const xcb_window_t window = kept.window;
                QTimer::singleShot(InputRestoreMs, this, [this, window] {
                    for (KeptWindow &pending : m_kept)
                    {
                        if (pending.window == window)
                            restoreInput(pending);
                    }
                });
            }

            void restoreInput(KeptWindow &kept)
            {
                if (!kept.inputToRestore)
                    return;
                writeInput(kept.window, *kept.inputToRestore);
                kept.inputToRestore.reset();
                xcb_flush(m_connection);
            }

            // Writes the input field of WM_HINTS, keeping the rest; returns the field as it was.
            bool writeInput(xcb_window_t window, bool input)
            {
                std::array<std::uint32_t, WmHintsWords> hints {};
                const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
                        xcb_get_property(
                                m_connection, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, WmHintsWords),
                        nullptr));
                if ((reply != nullptr) && (reply->format == 32))
                {
                    const auto length = std::min<std::uint32_t>(
                            static_cast<std::uint32_t>(xcb_get_property_value_length(reply.get())) / 4, WmHintsWords);
                    const auto *words = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
                    std::copy(words, words + length, hints.begin());
                }
                // Without the input hint a window takes the focus.
                const bool had = ((hints[0] & InputHint) == 0) || (hints[1] != 0);
                hints[0] |= InputHint;
                hints[1] = input ? 1U : 0U;
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, WmHintsWords, hints.data());
                return had;
            }

            std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
            {
                const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1), nullptr));
                if ((reply == nullptr) || (reply->format != 32) || (xcb_get_property_value_length(reply.get()) < 4))
                    return std::nullopt;
                return *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
            }

            void setCardinal(xcb_window_t window, xcb_atom_t property, std::uint32_t value)
            {
                xcb_change_property(
                        m_connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1, &value);
            }

            xcb_connection_t *m_connection;
            std::vector<xcb_window_t> m_roots;
            std::uint64_t m_generation = 0;
            bool m_notifyPending = false;
            std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_watchers;
            std::vector<KeptWindow> m_kept;
            xcb_atom_t m_wmState = XCB_ATOM_NONE;
            xcb_atom_t m_netWmState = XCB_ATOM_NONE;
            xcb_atom_t m_netWmStateAbove = XCB_ATOM_NONE;
            xcb_atom_t m_netWmStateStaysOnTop = XCB_ATOM_NONE;
            xcb_atom_t m_netWmDesktop = XCB_ATOM_NONE;
            xcb_atom_t m_netWmUserTime = XCB_ATOM_NONE;
            xcb_atom_t m_netWmStateSkipTaskbar = XCB_ATOM_NONE;
            // More states than any window manager sets.
            static constexpr std::uint32_t MaxStates = 64;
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

    void watchStacking(QObject *context, std::function<void()> onChange)
    {
        if (StackingWatch *stacking = watch())
            stacking->watch(context, std::move(onChange));
    }

    bool stackingWatched()
    {
        return watch() != nullptr;
    }

    void keepOnTop(QWidget *window, bool justShown)
    {
        StackingWatch *stacking = watch();
        if ((stacking == nullptr) || !window->testAttribute(Qt::WA_WState_Created))
        {
            window->raise();
            return;
        }
        stacking->keepOnTop(window, justShown);
    }

    void showOnEveryWorkspace(QWidget *window)
    {
        if (StackingWatch *stacking = watch(); (stacking != nullptr) && window->testAttribute(Qt::WA_WState_Created))
            stacking->showOnEveryWorkspace(window);
    }

    void leaveOffTaskbar(QWidget *window)
    {
        if (StackingWatch *stacking = watch(); (stacking != nullptr) && window->testAttribute(Qt::WA_WState_Created))
            stacking->leaveOffTaskbar(static_cast<xcb_window_t>(window->winId()));
    }

    void sendRequests()
    {
        if (StackingWatch *stacking = watch())
            stacking->flush();
    }
}
