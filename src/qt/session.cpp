/*
 * Turns a termination signal into an ordinary call on the event loop: the signal handler writes
 * one byte into a socket pair, and a notifier on the other end runs the callback.
 */
#include "qt/session.h"

#include <array>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace vantrel::qt
{
    namespace
    {
        std::array<int, 2> signalPipe {-1, -1};

        void onSignal(int number)
        {
            // Only async-signal-safe work here: wake the event loop.
            const auto byte = static_cast<unsigned char>(number);
            [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
        }
    }

    void watchTerminationSignals(std::function<void()> onEnd)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe.data()) != 0)
            return;
        auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onEnd = std::move(onEnd)] {
            unsigned char byte = 0;
            // The socket is non-blocking, so read fails once it is empty and the loop ends;
            // signals that piled up before this point share one onEnd call.
            while (::read(signalPipe[1], &byte, 1) > 0)
            { }
            onEnd();
        });

        // The handlers go in last, when the socket pair they write to already exists.
        struct sigaction action
        { };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(number, &action, nullptr);
    }
}
