#include "linux/quiet_thread.h"

#include <csignal>
#include <utility>

#include <pthread.h>

namespace vantrel::linuxapi
{
    // A new thread starts with its maker's signal mask: all are blocked while it is made.
    std::thread quietThread(std::function<void()> body)
    {
        sigset_t all {};
        sigset_t previous {};
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        struct Restore
        {
            const sigset_t &mask;
            ~Restore()
            {
                pthread_sigmask(SIG_SETMASK, &mask, nullptr);
            }
        } const restore {previous};
        return std::thread(std::move(body));
    }

    void startQuietThread(std::function<void()> body)
    {
        quietThread(std::move(body)).detach();
    }
}
