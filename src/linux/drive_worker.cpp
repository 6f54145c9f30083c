/*
 * Visits drives on a detached thread and hands the measurements to callers that must not block.
 * DriveWorker::visit() posts a request through start(), the thread runs the visit function without
 * the lock, and the result returns through the Shared block, whose mutex guards the changing
 * fields. visitMountPoint() is the visit made of real system calls; it moves the current directory
 * of the whole process, so visits of different drives can disturb one another.
 */
#include "linux/drive_worker.h"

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

namespace vantrel::linuxapi
{
    namespace
    {
        using Clock = std::chrono::steady_clock;

        // Bounds the retries, so drives that keep taking the current directory from one another
        // cannot hold a visit in the loop.
        constexpr int VisitTries = 3;

        // Whether the current directory lies on the mount with this id; true where the kernel
        // cannot tell the mount of a file.
        bool onMount(std::uint64_t mountId)
        {
            if (mountId == 0)
                return true;
            struct statx status
            { };
            // Doubt counts as being on the mount. Otherwise a kernel that reports no mount ids
            // would make present drives look unmounted.
            if ((::statx(AT_FDCWD, ".", AT_STATX_DONT_SYNC, STATX_MNT_ID, &status) != 0)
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
        // Just a path too long for the first buffer is worth a second try with more room.
        if (errno != ERANGE)
            return std::nullopt;
        std::vector<char> large(65536);
        if (::getcwd(large.data(), large.size()) != nullptr)
            return std::string(large.data());
        return std::nullopt;
    }

    VisitResult visitMountPoint(const VisitRequest &request)
    {
        // The least system calls: the directory is entered by its path, and the rest asks
        // about the current directory. Another drive's thread may enter its own drive in
        // between (a hung visit that returns late); the system then names another directory
        // and the visit is made again.
        VisitResult result;
        for (int tries = 0; tries < VisitTries; ++tries)
        {
            result = {};
            if (::chdir(request.mountPoint.c_str()) != 0)
            {
                // Not allowed in: the mount is there, the directory cannot be entered.
                result.mounted = (errno == EACCES);
                return result;
            }
            // After an unmount the plain folder beneath the mount point can still be entered, so a
            // successful chdir() proves nothing; the mount id tells the two apart. The process
            // stays in that folder when this returns.
            result.mounted = onMount(request.mountId);
            if (!result.mounted)
                return result;
            result.entered = true;
            struct statvfs status
            { };
            if (::statvfs(".", &status) == 0)
            {
                const std::uint64_t fragment = (status.f_frsize != 0) ? status.f_frsize : status.f_bsize;
                result.figures = VisitFigures {fragment, status.f_bavail, status.f_blocks};
            }
            result.directory = processWorkingDirectory();
            // An unreadable directory is an empty optional, which equals no path, and so leads to
            // another try as well. After the third try the last result goes out as it is, and its
            // directory shows the mismatch to the caller.
            if (result.directory == request.mountPoint)
                break;
        }
        return result;
    }

    // Owned jointly by the worker and its thread, so a visit that returns after the worker is gone
    // still finds its mutex and fields alive.
    struct DriveWorker::Shared
    {
        explicit Shared(VisitFunction function)
            : visit(std::move(function))
        { }

        const VisitFunction visit;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable done;
        bool stop = false;
        bool jobWaiting = false;
        // Lasts from start() until the result is stored, whereas jobWaiting ends as soon as the
        // thread picks up the job.
        bool busy = false;
        bool haveResult = false;
        bool owed = false;   // a call gave up on the visit: its result is the next call's
        VisitRequest job;
        VisitRequest resultRequest;
        VisitResult result;
        // Taken when the job is posted, so the age and duration of a visit include the time the
        // thread needs to wake.
        Clock::time_point started;
        Clock::time_point completed;
        Clock::duration took {};
        Clock::time_point lastCall;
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
        // A new thread inherits the signal mask of its creator, so this must exist before the
        // thread is made. Its destructor then gives the calling thread its own mask back.
        const SignalsBlocked blocked;
        // The thread captures the shared block and not the worker, which may be destroyed while a
        // visit hangs.
        std::thread([shared = m_shared] {
            std::unique_lock lock(shared->mutex);
            for (;;)
            {
                // The predicate catches a job or stop set before the thread got here. Stop is
                // looked at first, so a job still waiting then is dropped.
                shared->wake.wait(lock, [&] { return shared->stop || shared->jobWaiting; });
                if (shared->stop)
                    return;
                shared->jobWaiting = false;
                // The request is copied because the lock is released for the visit, which may
                // hang; callers can still take the mutex and get their answer. An exception from
                // the visit function would end the program.
                const VisitRequest request = shared->job;
                lock.unlock();
                VisitResult result = shared->visit(request);
                lock.lock();
                shared->result = std::move(result);
                shared->resultRequest = request;
                shared->completed = Clock::now();
                shared->took = shared->completed - shared->started;
                shared->haveResult = true;
                shared->busy = false;
                shared->done.notify_all();
            }
        }).detach();
    }

    DriveWorker::~DriveWorker()
    {
        // The wait for this lock is short, since visits run without it. An idle thread ends now, a
        // hung one when its visit returns.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->wake.notify_all();
    }

    // The caller holds the mutex and has made sure that no visit is in flight, as the job and
    // start time are overwritten. Clearing owed keeps an earlier caller's claim from passing to
    // this visit.
    void DriveWorker::start(const VisitRequest &request, Clock::time_point now)
    {
        Shared &shared = *m_shared;
        shared.job = request;
        shared.jobWaiting = true;
        shared.busy = true;
        shared.owed = false;
        shared.started = now;
        shared.wake.notify_one();
    }

    DriveWorker::Answer DriveWorker::visit(const VisitRequest &request, bool takeEarlier)
    {
        Shared &shared = *m_shared;
        std::unique_lock lock(shared.mutex);
        const Clock::time_point now = Clock::now();
        // Calls in quick succession (the 10 ms ticks) have the next visit made ahead.
        const bool frequent = (now - shared.lastCall) <= m_timing.fresh;
        shared.lastCall = now;

        if (shared.busy)
        {
            // With the default limit a visit started 1999 ms ago still answers Pending, and one of
            // 2000 ms answers Failed.
            if ((now - shared.started) >= m_timing.hangLimit)
                return {winapi::CallStatus::Failed, {}};
            shared.owed = true;
            return {winapi::CallStatus::Pending, {}};
        }

        if (shared.haveResult)
        {
            // Cleared before the checks, so a result that is too old, too slow or of another mount
            // is dropped and not offered again.
            shared.haveResult = false;
            const bool sameMount = (shared.resultRequest.mountPoint == request.mountPoint)
                    && (shared.resultRequest.mountId == request.mountId);
            // With the default timing a result of 60 ms ago counts and one of 150 ms ago does not,
            // unless a call that got Pending is still owed it.
            const bool current = shared.owed || ((now - shared.completed) <= m_timing.fresh);
            if (takeEarlier && sameMount && current && (shared.took < m_timing.hangLimit))
            {
                Answer answer {winapi::CallStatus::Ok, std::move(shared.result)};
                if (frequent)
                    start(request, now);
                return answer;
            }
        }

        start(request, now);
        // Waiting releases the mutex, without which the thread could not store its result.
        if (!shared.done.wait_for(lock, m_timing.answerWait, [&] { return !shared.busy; }))
        {
            shared.owed = true;
            return {winapi::CallStatus::Pending, {}};
        }
        // This result is handed out here, so the next call must not find it again.
        shared.haveResult = false;
        Answer answer {winapi::CallStatus::Ok, std::move(shared.result)};
        // The clock is read again because the wait took time; with the earlier reading the new
        // visit would begin with part of its hang limit used up.
        if (frequent)
            start(request, Clock::now());
        return answer;
    }
}
