#pragma once

#include <functional>
#include <thread>

namespace vantrel::linuxapi
{
    // A thread that takes no signals, so that every signal reaches the user-interface thread,
    // whose handlers the program sets up, and none a thread blocked in a drive call, which
    // could not run a handler until the drive answers.
    std::thread quietThread(std::function<void()> body);

    // quietThread(), detached: the measuring threads, which are never waited for.
    void startQuietThread(std::function<void()> body);
}
