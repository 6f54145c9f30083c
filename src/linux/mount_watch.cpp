#include "linux/mount_watch.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "linux/quiet_thread.h"

namespace vantrel::linuxapi
{
    namespace
    {
        constexpr int CoalesceMs = 100;
    }

    LiveMountTable::LiveMountTable(const std::string &path)
        : m_file(path)
        , m_watched(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
        , m_stop(::eventfd(0, EFD_CLOEXEC))
        , m_read(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if ((m_watched >= 0) && (m_stop >= 0) && (m_read >= 0))
            m_watcher = quietThread([this] { watch(); });
    }

    LiveMountTable::~LiveMountTable()
    {
        if (m_watcher.joinable())
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_stop, &one, sizeof one);
            m_watcher.join();
        }
        if (m_watched >= 0)
            ::close(m_watched);
        if (m_stop >= 0)
            ::close(m_stop);
        if (m_read >= 0)
            ::close(m_read);
    }

    // A change noted before the read is covered by it; one marked during the read is noted
    // again by the watcher.
    std::optional<std::string> LiveMountTable::readIfChanged()
    {
        const bool noted = m_changed.exchange(false, std::memory_order_acq_rel);
        std::optional<std::string> text = m_file.readIfChanged();
        if (noted && (m_read >= 0))
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_read, &one, sizeof one);
        }
        return text;
    }

    bool LiveMountTable::changed() const
    {
        return m_changed.load(std::memory_order_acquire);
    }

    // The kernel marks each change of the table on every open descriptor of it; polling this
    // descriptor takes the mark, so that the next poll sleeps until the next change.
    void LiveMountTable::watch()
    {
        for (;;)
        {
            pollfd watched[2] = {{m_watched, POLLPRI, 0}, {m_stop, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (watched[1].revents != 0)
                return;
            if ((watched[0].revents & (POLLPRI | POLLERR)) != 0)
                m_changed.store(true, std::memory_order_release);
            // However often the table changes, the watcher looks at most ten times a second,
            // unless the change it noted has been read meanwhile.
            pollfd pause[2] = {{m_stop, POLLIN, 0}, {m_read, POLLIN, 0}};
            if ((::poll(pause, 2, CoalesceMs) > 0) && (pause[0].revents != 0))
                return;
            std::uint64_t reads = 0;
            [[maybe_unused]] const ssize_t taken = ::read(m_read, &reads, sizeof reads);
        }
    }
}
