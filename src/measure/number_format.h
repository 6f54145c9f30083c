#pragma once

#include <cstdint>
#include <string>

namespace vantrel::measure
{
    // The user's number separators, as UTF-8 text (a French thousands separator is
    // the three-byte narrow no-break space).
    struct Separators
    {
        std::string thousands = ",";
        std::string decimal = ".";
    };

    // The pattern "###,### " applied to numerator / divisor: rounded to a whole number,
    // a half upward; grouped digits, none at all for 0; then one space.
    std::string formatWholePattern(std::uint64_t numerator, std::uint64_t divisor, const Separators &separators);

    // The pattern "###,###.##" applied to numerator / divisor: rounded to two decimals,
    // a half upward; grouped integer digits (none for 0), the decimal separator always,
    // then the decimals without trailing zeros.
    std::string formatDecimalPattern(std::uint64_t numerator, std::uint64_t divisor, const Separators &separators);
}
