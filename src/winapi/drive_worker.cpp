/*
 * Measures a mounted drive on a separate thread, so that a drive that does not answer cannot hold
 * up the caller. DriveWorker::visit() hands one request at a time to the thread and waits briefly
 * for the answer; a slower one is left in Shared, where a later visit() may collect it. The thread
 * runs the given VisitFunction without the lock. visitMountPoint() does such a visit: it opens the
 * folder, checks its mount, enters it and reads its space figures. Entering changes the working
 * directory of the whole process.
 */
#include "winapi/drive_worker.h"

#include <array>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vantrel::winapi
{
    namespace
    {
        using Clock = std::chrono::steady_clock;

        constexpr int CurrentDirectoryTries = 3;

        // Whether the directory open as fd is the root of the mount with this id; true where
        // the kernel cannot tell the mount of a file.
        bool holdsMount(int fd, std::uint64_t mountId)
        {
            // An id of 0 means that no particular mount is asked for.
            if (mountId == 0)
                return true;
            struct statx status {};
            // The empty path with AT_EMPTY_PATH asks about fd itself, and AT_STATX_DONT_SYNC
            // accepts cached attributes, so a network drive need not be contacted.
            if ((::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &status) != 0)
                    || ((status.stx_mask & STATX_MNT_ID) == 0))
                return true;
            return status.stx_mnt_id == mountId;
        }
    }

    std::optional<std::string> processWorkingDirectory()
    {
        std::array<char, 4096> buffer {};
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        // Only a path too long for the first buffer is worth a second try with 64 KiB; other
        // errors, such as a deleted directory, give nothing.
        if (errno != ERANGE)
            return std::nullopt;
        std::vector<char> large(65536);
        if (::getcwd(large.data(), large.size()) != nullptr)
            return std::string(large.data());
        return std::nullopt;
    }

    VisitResult visitMountPoint(const VisitRequest &request)
    {
        VisitResult result;
        // O_PATH needs no read permission on the folder itself: a folder the user may search
        // but not list is still entered and measured.
        const int fd = ::open(request.mountPoint.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return result;
        // Checked on the open descriptor before entering: the later calls use the same fd, so they
        // concern the folder checked here even if the path is remounted meanwhile.
        result.mounted = holdsMount(fd, request.mountId);
        if (result.mounted && (::fchdir(fd) == 0))
        {
            result.entered = true;
            struct statvfs status {};
            if (::fstatvfs(fd, &status) == 0)
            {
                // Block counts are in units of f_frsize; f_bsize stands in when that is 0. With
                // 4096-byte fragments, 1000 available blocks are 4096000 bytes.
                const std::uint64_t fragment = (status.f_frsize != 0) ? status.f_frsize : status.f_bsize;
                result.figures = VisitFigures {fragment, status.f_bavail, status.f_blocks};
            }
            // Another drive's thread may change the directory between the two calls (a hung
            // visit that returns late): enter again until the system names the place entered.
            result.directory = processWorkingDirectory();
            // The first entry counts as a try, so at most two more follow; after that the last
            // directory read is kept, even if it differs.
            for (int tries = 1; (tries < CurrentDirectoryTries) && (result.directory != request.mountPoint); ++tries)
            {
                if (::fchdir(fd) == 0)
                    result.directory = processWorkingDirectory();
            }
        }
        ::close(fd);
        return result;
    }

    // Owned jointly by the DriveWorker and its detached thread, so it outlives the worker while a
    // visit hangs. The mutex guards everything but visit, which is const.
    struct DriveWorker::Shared
    {
        explicit Shared(VisitFunction function)
            : visit(std::move(function))
        {
        }

        const VisitFunction visit;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable done;
        bool stop = false;
        bool jobWaiting = false;
        // True from the handing over of a job until its result is stored; jobWaiting ends as soon
        // as the thread picks the job up.
        bool busy = false;
        bool haveResult = false;
        VisitRequest job;
        VisitRequest resultRequest;
        VisitResult result;
        Clock::time_point started;
        Clock::duration took {};
    };

    namespace
    {
        // Blocks every signal in the calling thread while it lives, so that a thread started
        // meanwhile takes no signals: they stay with the user-interface thread.
        class SignalsBlocked final
        {
        public:
            SignalsBlocked()
            {
                sigset_t all {};
                sigfillset(&all);
                pthread_sigmask(SIG_SETMASK, &all, &m_previous);
            }
            ~SignalsBlocked()
            {
                pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
            }
            SignalsBlocked(const SignalsBlocked &) = delete;
            SignalsBlocked &operator=(const SignalsBlocked &) = delete;
            SignalsBlocked(SignalsBlocked &&) = delete;
            SignalsBlocked &operator=(SignalsBlocked &&) = delete;

        private:
            sigset_t m_previous {};
        };
    }

    DriveWorker::DriveWorker(VisitFunction visit, Timing timing)
        : m_shared(std::make_shared<Shared>(std::move(visit)))
        , m_timing(timing)
    {
        // A new thread inherits the signal mask of its creator, so this must stand before the
        // thread starts.
        const SignalsBlocked blocked;
        std::thread([shared = m_shared] {
            std::unique_lock lock(shared->mutex);
            for (;;)
            {
                shared->wake.wait(lock, [&] { return shared->stop || shared->jobWaiting; });
                // Stop is tested before the job, so a request not yet begun is dropped.
                if (shared->stop)
                    return;
                shared->jobWaiting = false;
                const VisitRequest request = shared->job;
                // Unlocked during the visit, so that visit() and the destructor never wait for a
                // hung drive.
                lock.unlock();
                VisitResult result = shared->visit(request);
                lock.lock();
                shared->result = std::move(result);
                shared->resultRequest = request;
                // Counted from the request, including the time until the thread woke.
                shared->took = Clock::now() - shared->started;
                shared->haveResult = true;
                shared->busy = false;
                shared->done.notify_all();
            }
        }).detach();
    }

    DriveWorker::~DriveWorker()
    {
        // Does not join: a running visit ends in its own time, and the thread then sees stop.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->wake.notify_all();
    }

    DriveWorker::Answer DriveWorker::visit(const VisitRequest &request, bool takeEarlier)
    {
        Shared &shared = *m_shared;
        std::unique_lock lock(shared.mutex);
        const Clock::time_point now = Clock::now();
        // No second job is queued behind a running one; the caller learns only whether it has
        // passed the hang limit.
        if (shared.busy)
            return {((now - shared.started) >= m_timing.hangLimit) ? CallStatus::Failed : CallStatus::Pending, {}};

        if (shared.haveResult)
        {
            // A leftover result is used up here whether it fits or not. It is returned only if the
            // caller accepts earlier ones, it came within the hang limit and it concerns the same
            // mount; otherwise the drive is measured afresh.
            shared.haveResult = false;
            if (takeEarlier && (shared.took < m_timing.hangLimit) && (shared.resultRequest.mountPoint == request.mountPoint)
                    && (shared.resultRequest.mountId == request.mountId))
                return {CallStatus::Ok, std::move(shared.result)};
        }

        shared.job = request;
        shared.jobWaiting = true;
        shared.busy = true;
        shared.started = now;
        shared.wake.notify_one();
        // Waiting releases the lock, which lets the thread take the job. On a timeout busy stays
        // set, and a later call finds the result.
        if (!shared.done.wait_for(lock, m_timing.answerWait, [&] { return !shared.busy; }))
            return {CallStatus::Pending, {}};
        shared.haveResult = false;
        return {CallStatus::Ok, std::move(shared.result)};
    }
}
