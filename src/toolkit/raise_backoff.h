#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::toolkit
{
    // When a window kept on top answers a window that covers it. Another program that keeps its
    // own window on top would raise it again at once, and each would answer the other without
    // end: when the same window covers again within QuickCover of being answered, FightCovers
    // times within FightSpan, it is answered at most once every CalmEvery for the next CalmFor.
    // Any other window is answered at once. Pure: the caller passes the time in.
    class RaiseBackoff final
    {
    public:
        using Clock = std::chrono::steady_clock;

        static constexpr std::chrono::milliseconds QuickCover {100};
        static constexpr int FightCovers = 5;
        static constexpr std::chrono::milliseconds FightSpan {1000};
        static constexpr std::chrono::milliseconds CalmEvery {500};
        static constexpr std::chrono::milliseconds CalmFor {10000};

        // The window coveringWindow lies above the kept one at now: true when it should be
        // answered (the kept one raised) now; false when the answer waits until retryAt().
        bool answerNow(std::uint64_t coveringWindow, Clock::time_point now);

        // When the answer last put off is due; none when the last cover was answered.
        std::optional<Clock::time_point> retryAt() const;

    private:
        struct Coverer
        {
            std::uint64_t window = 0;
            Clock::time_point answered;
            std::vector<Clock::time_point> quickCovers;
            std::optional<Clock::time_point> calmUntil;
        };

        Coverer &coverer(std::uint64_t window, Clock::time_point now);
        bool answerCalmly(Coverer &coverer, Clock::time_point now);
        bool answer(Coverer &coverer, Clock::time_point now);

        std::vector<Coverer> m_coverers;
        std::optional<Clock::time_point> m_retryAt;
    };
}
