// When a window kept on top answers the windows that cover it: at once, except a window that
// keeps covering it again at once, which is answered calmly for a while.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/raise_backoff.h"

using namespace vantrel;

namespace
{
    using Clock = toolkit::RaiseBackoff::Clock;

    constexpr std::uint64_t Fighter = 0x1200007;
    constexpr std::uint64_t Other = 0x3400002;

    struct Cover
    {
        std::uint64_t window;
        int atMs;
        bool answered;
        std::optional<int> retryAtMs;   // when a cover that is not answered is due
    };

    struct BackoffCase
    {
        const char *name;
        std::vector<Cover> covers;
    };

    // A window that covers again 10 ms after each answer, from 0 ms: the fifth quick cover (at
    // 50 ms) starts the calm.
    std::vector<Cover> fight()
    {
        return {{Fighter, 0, true, {}}, {Fighter, 10, true, {}}, {Fighter, 20, true, {}}, {Fighter, 30, true, {}},
                {Fighter, 40, true, {}}, {Fighter, 50, false, 540}};
    }

    std::vector<Cover> fightThen(const std::vector<Cover> &after)
    {
        std::vector<Cover> covers = fight();
        covers.insert(covers.end(), after.begin(), after.end());
        return covers;
    }

    // Covered again quickly every time, but once in 400 ms: never five in a second.
    std::vector<Cover> spreadQuickCovers()
    {
        std::vector<Cover> covers;
        for (int at = 0; at <= 2000; at += 400)
        {
            covers.push_back({Fighter, at, true, {}});
            covers.push_back({Fighter, at + 50, true, {}});
        }
        return covers;
    }

    // Covered every 150 ms: never quickly enough to be a fight.
    std::vector<Cover> slowCovers()
    {
        std::vector<Cover> covers;
        for (int at = 0; at <= 3000; at += 150)
            covers.push_back({Fighter, at, true, {}});
        return covers;
    }

    const BackoffCase backoffCases[] = {
            {"AFightIsAnsweredTwiceASecond",
                    fightThen({{Fighter, 300, false, 540}, {Fighter, 540, true, {}}, {Fighter, 550, false, 1040},
                            {Fighter, 1040, true, {}}, {Fighter, 1045, false, 1540}})},
            {"ALateCoverInTheCalmIsAnsweredAtOnce", fightThen({{Fighter, 540, true, {}}, {Fighter, 1900, true, {}}})},
            {"AnotherWindowIsAnsweredAtOnceInTheCalm",
                    fightThen({{Other, 60, true, {}}, {Other, 70, true, {}}, {Fighter, 80, false, 540}})},
            {"TheCalmEndsAfterTenSeconds",
                    fightThen({{Fighter, 9540, true, {}}, {Fighter, 9550, false, 10040}, {Fighter, 10040, true, {}},
                            {Fighter, 10045, false, 10540}, {Fighter, 10050, true, {}}, {Fighter, 10060, true, {}}})},
            {"QuickCoversSpreadOverMoreThanASecond", spreadQuickCovers()},
            {"SlowCoversAreNoFight", slowCovers()},
            {"TwoWindowsTakingTurnsAreEachCalmed",
                    {{Fighter, 0, true, {}}, {Other, 5, true, {}}, {Fighter, 10, true, {}}, {Other, 15, true, {}},
                            {Fighter, 20, true, {}}, {Other, 25, true, {}}, {Fighter, 30, true, {}},
                            {Other, 35, true, {}}, {Fighter, 40, true, {}}, {Other, 45, true, {}},
                            {Fighter, 50, false, 540}, {Other, 55, false, 545}}},
    };

    class RaiseBackoffCovers : public testing::TestWithParam<BackoffCase>
    { };

    TEST_P(RaiseBackoffCovers, AnswersAtOnceButAFight)
    {
        toolkit::RaiseBackoff backoff;
        const Clock::time_point start = Clock::now();
        for (const Cover &cover : GetParam().covers)
        {
            const std::string at = std::to_string(cover.atMs) + " ms";
            EXPECT_EQ(backoff.answerNow(cover.window, start + std::chrono::milliseconds(cover.atMs)), cover.answered)
                    << at;
            std::optional<Clock::time_point> due;
            if (cover.retryAtMs)
                due = start + std::chrono::milliseconds(*cover.retryAtMs);
            EXPECT_EQ(backoff.retryAt(), due) << at;
        }
    }

    INSTANTIATE_TEST_SUITE_P(Backoff, RaiseBackoffCovers, testing::ValuesIn(backoffCases),
            [](const testing::TestParamInfo<BackoffCase> &info) { return std::string(info.param.name); });
}
