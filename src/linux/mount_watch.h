#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "linux/mount_table.h"

namespace vantrel::linuxapi
{
    // Where the system layer reads the mount table, replaceable for tests.
    class MountSource
    {
    public:
        MountSource() = default;
        MountSource(const MountSource &) = delete;
        MountSource &operator=(const MountSource &) = delete;
        MountSource(MountSource &&) = delete;
        MountSource &operator=(MountSource &&) = delete;
        virtual ~MountSource() = default;

        // The whole mountinfo text when it is read for the first time or has changed since the
        // last read; nothing otherwise (also when it cannot be read).
        virtual std::optional<std::string> readIfChanged() = 0;
        // Whether the kernel has told of a change since the last read: no system call, so a
        // measuring tick may ask it every time. True until the first read.
        virtual bool changed() const = 0;
    };

    // /proc/self/mountinfo with a watcher thread: the thread sleeps in poll() until the kernel
    // marks a change of the mount table, notes it for changed(), and looks again at most ten
    // times a second however often the table changes, or at once after the table was read, so
    // that a change right after a read is noted without delay. The table is read by
    // readIfChanged() alone, on the thread that asks.
    class LiveMountTable final : public MountSource
    {
    public:
        explicit LiveMountTable(const std::string &path = "/proc/self/mountinfo");
        ~LiveMountTable() override;
        LiveMountTable(const LiveMountTable &) = delete;
        LiveMountTable &operator=(const LiveMountTable &) = delete;
        LiveMountTable(LiveMountTable &&) = delete;
        LiveMountTable &operator=(LiveMountTable &&) = delete;

        std::optional<std::string> readIfChanged() override;
        bool changed() const override;

    private:
        void watch();

        MountInfoFile m_file;
        int m_watched = -1;   // a second descriptor of the table, polled by the watcher only
        int m_stop = -1;      // an eventfd that ends the watcher
        int m_read = -1;      // an eventfd that tells the watcher the table was read
        std::atomic<bool> m_changed {true};
        std::thread m_watcher;
    };
}
