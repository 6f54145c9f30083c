// The benchmark harness's instruments: what bench/run.sh cannot time or read precisely enough
// from the shell. Every time is CLOCK_MONOTONIC, so that figures of different tools compare.
//
//   probe sample PID...               one line a process: its CPU, context switches and memory
//   probe exec-map TITLE SECONDS -- PROGRAM [ARG...]
//                                     starts PROGRAM, prints the milliseconds until a viewable
//                                     window of it titled TITLE is on the display, and ends it
//   probe click-map X Y SECONDS       presses button 1 at (X, Y), prints the milliseconds until
//                                     a pop-up (override-redirect) window is mapped, releases
//   probe click X Y                   a click of button 1 at (X, Y); prints the clock at the release
//   probe watch-title WINDOW          prints "CLOCK<TAB>TITLE" now and whenever the title changes
//   probe toggle-file PATH BYTES      creates PATH with BYTES bytes, or removes it when it exists;
//                                     prints the clock after the change
//   probe mounts DIR COUNT -- PROGRAM [ARG...]
//                                     mounts COUNT tmpfs on new directories in DIR (and makes
//                                     DIR/churn), then runs PROGRAM in its place (run it in a
//                                     mount namespace of its own)
//   probe churn DIR                   mounts and unmounts a tmpfs on DIR 20 times a second
//                                     until it is ended by a signal
//
// X input goes through the XTEST extension and the server is asked to confirm it has handled
// it before the clock is read, so that a time starts when the program can see the input.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace
{
    using Nanoseconds = long long;

    Nanoseconds monotonicNow()
    {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<Nanoseconds>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
    }

    double millisecondsSince(Nanoseconds start)
    {
        return static_cast<double>(monotonicNow() - start) / 1e6;
    }

    void sleepMs(int milliseconds)
    {
        timespec pause {milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000L};
        while (::nanosleep(&pause, &pause) == -1 && errno == EINTR)
        { }
    }

    int usage()
    {
        std::fputs("usage: probe sample PID... | exec-map TITLE SECONDS -- PROGRAM [ARG...] | click-map X Y SECONDS\n"
                   "       | click X Y | watch-title WINDOW | toggle-file PATH BYTES\n"
                   "       | mounts DIR COUNT -- PROGRAM [ARG...] | churn DIR\n",
                stderr);
        return 2;
    }

    std::optional<long long> number(const char *text)
    {
        char *end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text, &end, 0);
        if (errno != 0 || end == text || *end != '\0')
            return std::nullopt;
        return value;
    }

    // ---------------------------------------------------------------------------------------
    // /proc

    std::optional<std::string> readFile(const std::string &path)
    {
        std::ifstream file(path);
        if (!file)
            return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // A "Key:   value kB" field of a status file, or -1.
    long long statusField(const std::string &status, std::string_view key)
    {
        std::istringstream lines(status);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ':')
                return std::atoll(line.c_str() + key.size() + 1);
        }
        return -1;
    }

    std::vector<int> threadsOf(int pid)
    {
        std::vector<int> threads;
        const std::string path = "/proc/" + std::to_string(pid) + "/task";
        DIR *directory = ::opendir(path.c_str());
        if (directory == nullptr)
            return threads;
        while (const dirent *entry = ::readdir(directory))
        {
            if (const auto tid = number(entry->d_name))
                threads.push_back(static_cast<int>(*tid));
        }
        ::closedir(directory);
        std::sort(threads.begin(), threads.end());
        return threads;
    }

    // PID CLOCK RUN_NS STAT_TICKS TIDS SWITCHES UI_VOLUNTARY RSS_KB HWM_KB, where RUN_NS is the
    // run time of the live threads (schedstat, nanoseconds; -1 when the kernel has none),
    // STAT_TICKS utime + stime of the whole process in clock ticks (threads that ended
    // included), TIDS the live threads, SWITCHES their voluntary and involuntary context
    // switches and UI_VOLUNTARY the voluntary ones of the main thread. "PID gone" when the
    // process has ended.
    void sample(int pid)
    {
        const std::string base = "/proc/" + std::to_string(pid);
        const Nanoseconds clock = monotonicNow();
        const auto stat = readFile(base + "/stat");
        const auto status = readFile(base + "/status");
        if (!stat || !status)
        {
            std::printf("%d gone\n", pid);
            return;
        }
        // The fields after the command name, which may hold spaces and parentheses.
        std::istringstream fields(stat->substr(stat->rfind(')') + 2));
        std::vector<std::string> after(13);
        for (std::string &field : after)
            fields >> field;
        const long long statTicks = std::atoll(after[11].c_str()) + std::atoll(after[12].c_str());
        if (after[0] == "Z")
        {
            std::printf("%d gone\n", pid);
            return;
        }

        long long runNs = 0;
        long long switches = 0;
        long long uiVoluntary = 0;
        std::string tids;
        for (const int tid : threadsOf(pid))
        {
            const std::string task = base + "/task/" + std::to_string(tid);
            const auto schedstat = readFile(task + "/schedstat");
            const auto taskStatus = readFile(task + "/status");
            if (!taskStatus)
                continue;   // the thread ended meanwhile
            if (!schedstat || runNs < 0)
                runNs = -1;
            else
                runNs += std::atoll(schedstat->c_str());
            const long long voluntary = statusField(*taskStatus, "voluntary_ctxt_switches");
            switches += voluntary + statusField(*taskStatus, "nonvoluntary_ctxt_switches");
            if (tid == pid)
                uiVoluntary = voluntary;
            if (!tids.empty())
                tids += ',';
            tids += std::to_string(tid);
        }
        std::printf("%d %lld %lld %lld %s %lld %lld %lld %lld\n", pid, clock, runNs, statTicks, tids.c_str(), switches,
                uiVoluntary, statusField(*status, "VmRSS"), statusField(*status, "VmHWM"));
    }

    // ---------------------------------------------------------------------------------------
    // X

    // What xcb hands out is freed with free().
    struct FreeDeleter
    {
        void operator()(void *memory) const
        {
            std::free(memory);
        }
    };
    template<typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

    class Display
    {
    public:
        Display()
            : m_connection {::xcb_connect(nullptr, nullptr)}
        {
            if (::xcb_connection_has_error(m_connection) != 0)
                return;
            m_root = ::xcb_setup_roots_iterator(::xcb_get_setup(m_connection)).data->root;
            m_netWmName = atom("_NET_WM_NAME");
            m_netWmPid = atom("_NET_WM_PID");
        }

        ~Display()
        {
            ::xcb_disconnect(m_connection);
        }

        Display(const Display &) = delete;
        Display &operator=(const Display &) = delete;

        bool ok() const
        {
            return ::xcb_connection_has_error(m_connection) == 0;
        }

        xcb_connection_t *connection() const
        {
            return m_connection;
        }

        xcb_window_t root() const
        {
            return m_root;
        }

        xcb_atom_t netWmName() const
        {
            return m_netWmName;
        }

        void selectEvents(xcb_window_t window, uint32_t mask)
        {
            ::xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
            sync();
        }

        // Asks for the maps, creations and reparentings of the window's children.
        void watchBelow(xcb_window_t window)
        {
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            ::xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
            ::xcb_flush(m_connection);
        }

        // A round trip: the server has handled every request sent before.
        void sync()
        {
            std::free(::xcb_get_input_focus_reply(m_connection, ::xcb_get_input_focus(m_connection), nullptr));
        }

        void fakeInput(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0)
        {
            ::xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, x, y, 0);
            sync();
        }

        // The window's title: _NET_WM_NAME, else WM_NAME.
        std::optional<std::string> title(xcb_window_t window)
        {
            if (auto name = property(window, m_netWmName))
                return name;
            return property(window, XCB_ATOM_WM_NAME);
        }

        // A viewable window of the process titled `wanted` among the given windows, their
        // children and grandchildren (the clients inside the window manager's frames). The
        // requests of each step go out together: a handful of round trips for any number of
        // windows.
        bool hasViewable(const std::vector<xcb_window_t> &tops, const std::string &wanted, long long pid)
        {
            std::vector<xcb_window_t> candidates = tops;
            std::vector<xcb_window_t> level = tops;
            for (int depth = 0; depth < 2 && !level.empty(); ++depth)
            {
                std::vector<xcb_query_tree_cookie_t> cookies;
                cookies.reserve(level.size());
                for (const xcb_window_t window : level)
                    cookies.push_back(::xcb_query_tree(m_connection, window));
                level.clear();
                for (const auto cookie : cookies)
                {
                    const Reply<xcb_query_tree_reply_t> reply {::xcb_query_tree_reply(m_connection, cookie, nullptr)};
                    if (!reply)
                        continue;
                    const xcb_window_t *first = ::xcb_query_tree_children(reply.get());
                    level.insert(level.end(), first, first + ::xcb_query_tree_children_length(reply.get()));
                }
                candidates.insert(candidates.end(), level.begin(), level.end());
            }

            std::vector<xcb_get_property_cookie_t> pids;
            std::vector<xcb_get_window_attributes_cookie_t> states;
            for (const xcb_window_t window : candidates)
            {
                pids.push_back(::xcb_get_property(m_connection, 0, window, m_netWmPid, XCB_ATOM_CARDINAL, 0, 1));
                states.push_back(::xcb_get_window_attributes(m_connection, window));
            }
            std::vector<xcb_window_t> matching;
            for (std::size_t i = 0; i < candidates.size(); ++i)
            {
                const Reply<xcb_get_property_reply_t> owner {::xcb_get_property_reply(m_connection, pids[i], nullptr)};
                const Reply<xcb_get_window_attributes_reply_t> state {
                        ::xcb_get_window_attributes_reply(m_connection, states[i], nullptr)};
                const bool ours = owner && owner->format == 32 && ::xcb_get_property_value_length(owner.get()) >= 4
                        && *static_cast<const uint32_t *>(::xcb_get_property_value(owner.get())) == pid;
                if (ours && state && state->map_state == XCB_MAP_STATE_VIEWABLE)
                    matching.push_back(candidates[i]);
            }
            return std::any_of(
                    matching.begin(), matching.end(), [&](xcb_window_t window) { return title(window) == wanted; });
        }

        // Waits up to `timeoutMs` for an event; nullptr on timeout.
        Reply<xcb_generic_event_t> nextEvent(int timeoutMs)
        {
            xcb_generic_event_t *event = ::xcb_poll_for_event(m_connection);
            if (event == nullptr)
            {
                pollfd socket {::xcb_get_file_descriptor(m_connection), POLLIN, 0};
                if (::poll(&socket, 1, timeoutMs) > 0)
                    event = ::xcb_poll_for_event(m_connection);
            }
            return Reply<xcb_generic_event_t>(event);
        }

    private:
        xcb_atom_t atom(const char *name)
        {
            Reply<xcb_intern_atom_reply_t> reply {::xcb_intern_atom_reply(m_connection,
                    ::xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr)};
            return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        }

        std::optional<std::string> property(xcb_window_t window, xcb_atom_t name)
        {
            const auto cookie = ::xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
            Reply<xcb_get_property_reply_t> reply {::xcb_get_property_reply(m_connection, cookie, nullptr)};
            if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
                return std::nullopt;
            return std::string(static_cast<const char *>(::xcb_get_property_value(reply.get())),
                    static_cast<std::size_t>(::xcb_get_property_value_length(reply.get())));
        }

        xcb_connection_t *m_connection;
        xcb_window_t m_root = XCB_WINDOW_NONE;
        xcb_atom_t m_netWmName = XCB_ATOM_NONE;
        xcb_atom_t m_netWmPid = XCB_ATOM_NONE;
    };

    std::unique_ptr<Display> openDisplay()
    {
        auto display = std::make_unique<Display>();
        if (!display->ok())
        {
            std::fputs("probe: cannot open the display (DISPLAY unset?)\n", stderr);
            return nullptr;
        }
        return display;
    }

    // TERM, then KILL when it has not ended within five seconds; reaps it.
    void endChild(pid_t child)
    {
        ::kill(child, SIGTERM);
        for (int tries = 0; tries < 500; ++tries)
        {
            if (::waitpid(child, nullptr, WNOHANG) == child)
                return;
            sleepMs(10);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    int execMap(const std::string &title, double seconds, char **command)
    {
        auto display = openDisplay();
        if (!display)
            return 1;
        // Selected before the start, so that no map can be missed.
        display->selectEvents(display->root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        const Nanoseconds start = monotonicNow();
        const pid_t child = ::fork();
        if (child < 0)
        {
            std::perror("probe: fork");
            return 1;
        }
        if (child == 0)
        {
            ::execvp(command[0], command);
            std::fprintf(stderr, "probe: cannot run %s: %s\n", command[0], std::strerror(errno));
            ::_exit(127);
        }
        // Each map is checked at once, in the mapped window's own subtree; a look at every
        // window every 100 ms is the net for a window that became viewable without a map this
        // process was told of.
        const auto limit = start + static_cast<Nanoseconds>(seconds * 1e9);
        Nanoseconds lastLook = start;
        while (monotonicNow() < limit)
        {
            const auto event = display->nextEvent(5);
            const Nanoseconds seen = monotonicNow();
            const auto type = event ? (event->response_type & 0x7F) : 0;
            // The window manager maps a client inside its frame: follow the new windows down.
            if (type == XCB_CREATE_NOTIFY)
                display->watchBelow(reinterpret_cast<const xcb_create_notify_event_t *>(event.get())->window);
            else if (type == XCB_REPARENT_NOTIFY)
                display->watchBelow(reinterpret_cast<const xcb_reparent_notify_event_t *>(event.get())->parent);
            const char *how = nullptr;
            if (type == XCB_MAP_NOTIFY
                    && display->hasViewable(
                            {reinterpret_cast<const xcb_map_notify_event_t *>(event.get())->window}, title, child))
            {
                how = "map-event";
            }
            else if (seen - lastLook > 100'000'000)
            {
                lastLook = seen;
                if (display->hasViewable({display->root()}, title, child))
                    how = "poll";
            }
            if (how != nullptr)
            {
                std::printf("%.2f %s\n", static_cast<double>(seen - start) / 1e6, how);
                endChild(child);
                return 0;
            }
            if (::waitpid(child, nullptr, WNOHANG) == child)
            {
                std::fprintf(stderr, "probe: %s ended before it showed \"%s\"\n", command[0], title.c_str());
                return 1;
            }
        }
        std::fprintf(stderr, "probe: no window \"%s\" within %.0f s\n", title.c_str(), seconds);
        endChild(child);
        return 1;
    }

    int clickMap(int16_t x, int16_t y, double seconds)
    {
        auto display = openDisplay();
        if (!display)
            return 1;
        display->fakeInput(XCB_MOTION_NOTIFY, 0, x, y);
        sleepMs(100);
        display->selectEvents(display->root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        display->fakeInput(XCB_BUTTON_PRESS, 1);
        const Nanoseconds start = monotonicNow();
        const auto limit = start + static_cast<Nanoseconds>(seconds * 1e9);
        int status = 1;
        while (monotonicNow() < limit)
        {
            const auto event = display->nextEvent(20);
            if (event && (event->response_type & 0x7F) == XCB_MAP_NOTIFY
                    && reinterpret_cast<const xcb_map_notify_event_t *>(event.get())->override_redirect != 0)
            {
                std::printf("%.2f\n", millisecondsSince(start));
                status = 0;
                break;
            }
        }
        // A user's click: the release follows the press by some 50 ms at least.
        sleepMs(std::max(0, 60 - static_cast<int>(millisecondsSince(start))));
        display->fakeInput(XCB_BUTTON_RELEASE, 1);
        if (status != 0)
            std::fprintf(stderr, "probe: no pop-up window within %.0f s\n", seconds);
        return status;
    }

    int click(int16_t x, int16_t y)
    {
        auto display = openDisplay();
        if (!display)
            return 1;
        display->fakeInput(XCB_MOTION_NOTIFY, 0, x, y);
        sleepMs(80);   // long enough for a menu to highlight the item under the pointer
        display->fakeInput(XCB_BUTTON_PRESS, 1);
        sleepMs(40);
        display->fakeInput(XCB_BUTTON_RELEASE, 1);
        std::printf("%lld\n", monotonicNow());
        return 0;
    }

    int watchTitle(xcb_window_t window)
    {
        auto display = openDisplay();
        if (!display)
            return 1;
        display->selectEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        std::optional<std::string> last = display->title(window);
        std::printf("%lld\t%s\n", monotonicNow(), last.value_or("").c_str());
        std::fflush(stdout);
        for (;;)
        {
            const auto event = display->nextEvent(1000);
            if (::xcb_connection_has_error(display->connection()) != 0)
                return 1;
            if (!event)
                continue;
            const auto type = event->response_type & 0x7F;
            if (type == XCB_DESTROY_NOTIFY)
                return 0;
            if (type != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if (change->atom != display->netWmName() && change->atom != XCB_ATOM_WM_NAME)
                continue;
            const Nanoseconds seen = monotonicNow();
            auto now = display->title(window);
            if (now != last)
            {
                std::printf("%lld\t%s\n", seen, now.value_or("").c_str());
                std::fflush(stdout);
                last = std::move(now);
            }
        }
    }

    int toggleFile(const char *path, long long bytes)
    {
        struct stat existing
        { };
        if (::stat(path, &existing) == 0)
        {
            if (::unlink(path) != 0)
            {
                std::fprintf(stderr, "probe: cannot remove %s: %s\n", path, std::strerror(errno));
                return 1;
            }
        }
        else
        {
            const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (file < 0)
            {
                std::fprintf(stderr, "probe: cannot create %s: %s\n", path, std::strerror(errno));
                return 1;
            }
            const std::vector<char> block(65536, 'v');
            for (long long left = bytes; left > 0;)
            {
                const auto chunk = static_cast<std::size_t>(std::min<long long>(left, 65536));
                const ssize_t written = ::write(file, block.data(), chunk);
                if (written <= 0)
                {
                    std::fprintf(stderr, "probe: cannot write %s: %s\n", path, std::strerror(errno));
                    ::close(file);
                    return 1;
                }
                left -= written;
            }
            ::close(file);
        }
        std::printf("%lld\n", monotonicNow());
        return 0;
    }

    bool mountTmpfs(const std::string &point, const char *options)
    {
        if (::mount("vantrel-bench", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0)
            return true;
        std::fprintf(stderr, "probe: cannot mount a tmpfs on %s: %s\n", point.c_str(), std::strerror(errno));
        return false;
    }

    int mounts(const std::string &directory, long long count, char **command)
    {
        for (long long i = 0; i < count; ++i)
        {
            const std::string point = directory + "/" + std::to_string(i);
            if (::mkdir(point.c_str(), 0755) != 0)
            {
                std::fprintf(stderr, "probe: cannot make %s: %s\n", point.c_str(), std::strerror(errno));
                return 1;
            }
            if (!mountTmpfs(point, "size=1m,mode=0755"))
                return 1;
        }
        ::mkdir((directory + "/churn").c_str(), 0755);
        ::execvp(command[0], command);
        std::fprintf(stderr, "probe: cannot run %s: %s\n", command[0], std::strerror(errno));
        return 127;
    }

    volatile std::sig_atomic_t g_stop = 0;

    void onStop(int)
    {
        g_stop = 1;
    }

    int churn(const std::string &point)
    {
        struct sigaction action
        { };
        action.sa_handler = onStop;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
        timespec deadline {};
        ::clock_gettime(CLOCK_MONOTONIC, &deadline);
        bool mounted = false;
        while (g_stop == 0)
        {
            deadline.tv_nsec += 50'000'000L;
            if (deadline.tv_nsec >= 1'000'000'000L)
            {
                deadline.tv_nsec -= 1'000'000'000L;
                ++deadline.tv_sec;
            }
            if (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0)
                continue;   // a signal: the loop condition decides
            if (mounted)
            {
                if (::umount2(point.c_str(), 0) != 0)
                {
                    std::fprintf(stderr, "probe: cannot unmount %s: %s\n", point.c_str(), std::strerror(errno));
                    return 1;
                }
            }
            else if (!mountTmpfs(point, "size=1m,mode=0755"))
            {
                return 1;
            }
            mounted = !mounted;
        }
        if (mounted)
            ::umount2(point.c_str(), MNT_DETACH);
        return 0;
    }

    // The command after a "--" argument at `index`.
    char **commandAt(int argc, char *argv[], int index)
    {
        if (index + 1 >= argc || std::string_view(argv[index]) != "--")
            return nullptr;
        return argv + index + 1;
    }
}

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage();
    const std::string_view mode = argv[1];
    if (mode == "sample" && argc > 2)
    {
        for (int i = 2; i < argc; ++i)
        {
            const auto pid = number(argv[i]);
            if (!pid)
                return usage();
            sample(static_cast<int>(*pid));
        }
        return 0;
    }
    if (mode == "exec-map" && argc > 5)
    {
        const auto seconds = number(argv[3]);
        char **command = commandAt(argc, argv, 4);
        if (!seconds || command == nullptr)
            return usage();
        return execMap(argv[2], static_cast<double>(*seconds), command);
    }
    if (mode == "click-map" && argc == 5)
    {
        const auto x = number(argv[2]);
        const auto y = number(argv[3]);
        const auto seconds = number(argv[4]);
        if (!x || !y || !seconds)
            return usage();
        return clickMap(static_cast<int16_t>(*x), static_cast<int16_t>(*y), static_cast<double>(*seconds));
    }
    if (mode == "click" && argc == 4)
    {
        const auto x = number(argv[2]);
        const auto y = number(argv[3]);
        if (!x || !y)
            return usage();
        return click(static_cast<int16_t>(*x), static_cast<int16_t>(*y));
    }
    if (mode == "watch-title" && argc == 3)
    {
        const auto window = number(argv[2]);
        if (!window)
            return usage();
        return watchTitle(static_cast<xcb_window_t>(*window));
    }
    if (mode == "toggle-file" && argc == 4)
    {
        const auto bytes = number(argv[3]);
        if (!bytes || *bytes <= 0)
            return usage();
        return toggleFile(argv[2], *bytes);
    }
    if (mode == "mounts" && argc > 5)
    {
        const auto count = number(argv[3]);
        char **command = commandAt(argc, argv, 4);
        if (!count || *count < 0 || command == nullptr)
            return usage();
        return mounts(argv[2], *count, command);
    }
    if (mode == "churn" && argc == 3)
        return churn(argv[2]);
    return usage();
}
