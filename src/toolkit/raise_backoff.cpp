/*
 * Decides, cover by cover, whether to raise the kept window now or later. answerNow finds the
 * covering window's record, then goes through answerCalmly during a calm period, or counts quick
 * covers and answers at once. Both ways end in either a fresh answer time or a retry time, which
 * retryAt hands out.
 */
#include "toolkit/raise_backoff.h"

#include <algorithm>

namespace vantrel::toolkit
{
    bool RaiseBackoff::answerNow(std::uint64_t coveringWindow, Clock::time_point now)
    {
        Coverer &covering = coverer(coveringWindow, now);
        if (covering.calmUntil)
        {
            if (now < *covering.calmUntil)
                return answerCalmly(covering, now);
            covering.calmUntil.reset();
        }
        if (now - covering.answered <= QuickCover)
        {
            // Covers older than the span drop out before the new one is counted, so only a burst
            // within one second reaches the limit.
            std::erase_if(covering.quickCovers, [now](Clock::time_point at) { return now - at >= FightSpan; });
            covering.quickCovers.push_back(now);
            if (static_cast<int>(covering.quickCovers.size()) >= FightCovers)
            {
                // The count starts from nothing once the calm period is over.
                covering.quickCovers.clear();
                covering.calmUntil = now + CalmFor;
                // The last answer is at most 100 ms old here, so this cover is put off.
                return answerCalmly(covering, now);
            }
        }
        return answer(covering, now);
    }

    std::optional<RaiseBackoff::Clock::time_point> RaiseBackoff::retryAt() const
    {
        return m_retryAt;
    }

    // The window's record, made on its first cover; those neither answered nor calmed for a
    // while are forgotten, so that the records stay as few as the windows that cover now.
    RaiseBackoff::Coverer &RaiseBackoff::coverer(std::uint64_t window, Clock::time_point now)
    {
        std::erase_if(m_coverers, [window, now](const Coverer &known) {
            return (known.window != window) && (now - known.answered > CalmFor)
                    && (!known.calmUntil || (now >= *known.calmUntil));
        });
        const auto found = std::find_if(m_coverers.begin(), m_coverers.end(),
                [window](const Coverer &known) { return known.window == window; });
        // The reference points into the vector, so it holds only until the next call adds or
        // erases a record.
        if (found != m_coverers.end())
            return *found;
        // Never answered yet: as if its last answer were long ago.
        return m_coverers.emplace_back(Coverer {window, now - CalmFor - FightSpan, {}, std::nullopt});
    }

    bool RaiseBackoff::answerCalmly(Coverer &covering, Clock::time_point now)
    {
        if (now - covering.answered >= CalmEvery)
            return answer(covering, now);
        // Answered at 0 ms and covered again at 200 ms: the retry is due at 500 ms, counted from
        // the answer and not from the cover.
        m_retryAt = covering.answered + CalmEvery;
        return false;
    }

    bool RaiseBackoff::answer(Coverer &covering, Clock::time_point now)
    {
        covering.answered = now;
        m_retryAt.reset();
        return true;
    }
}
