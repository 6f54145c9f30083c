#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "winapi/system_api.h"

namespace vantrel::linuxapi
{
    // One visit of a drive: enter its mount point, measure it and read the current directory.
    struct VisitRequest
    {
        std::string mountPoint;
        std::uint64_t mountId = 0;   // the mount expected there; 0: not checked
    };

    // statvfs figures, in fragments.
    struct VisitFigures
    {
        std::uint64_t fragmentSize = 0;
        std::uint64_t freeFragments = 0;   // available to the user (f_bavail)
        std::uint64_t totalFragments = 0;
    };

    struct VisitResult
    {
        bool mounted = false;   // the place still holds the expected mount
        bool entered = false;   // and is now the process's current directory
        std::optional<VisitFigures> figures;
        std::optional<std::string> directory;   // the current directory as the system writes it
    };

    using VisitFunction = std::function<VisitResult(const VisitRequest &request)>;

    // getcwd(), of any length the system allows.
    std::optional<std::string> processWorkingDirectory();

    // The visit with the real system calls; any of them may block for good on a dead drive.
    VisitResult visitMountPoint(const VisitRequest &request);

    // A thread of its own that makes the visits of one drive, so a drive that stops answering
    // blocks that thread only, never the caller. One visit at a time is in flight. The thread
    // lives as long as the worker, or longer while a visit hangs: it is never waited for.
    class DriveWorker final
    {
    public:
        struct Timing
        {
            std::chrono::milliseconds answerWait {100};   // the longest a call waits for a visit
            std::chrono::milliseconds hangLimit {2000};   // a visit this old means not ready
            std::chrono::milliseconds fresh {100};        // a visit made ahead counts this long
        };

        struct Answer
        {
            winapi::CallStatus status = winapi::CallStatus::Failed;
            VisitResult result;   // the completed visit when status is Ok
        };

        DriveWorker(VisitFunction visit, Timing timing);
        ~DriveWorker();
        DriveWorker(const DriveWorker &) = delete;
        DriveWorker &operator=(const DriveWorker &) = delete;
        DriveWorker(DriveWorker &&) = delete;
        DriveWorker &operator=(DriveWorker &&) = delete;

        // A visit of the place. A visit still in flight answers Pending, or Failed once it is
        // older than the hang limit, at once and without new work. With takeEarlier set, a
        // visit that completed since the last call answers this call: always when that call
        // gave up on it (Pending), otherwise while it is fresh; a visit over the hang limit
        // never does. Else a new visit starts and is waited for up to answerWait.
        // Calls that come at most `fresh` apart have the next visit started as soon as one is
        // answered, so that a steady tick finds its measurement made and never sleeps.
        Answer visit(const VisitRequest &request, bool takeEarlier);

    private:
        struct Shared;

        void start(const VisitRequest &request, std::chrono::steady_clock::time_point now);

        std::shared_ptr<Shared> m_shared;
        Timing m_timing;
    };
}
