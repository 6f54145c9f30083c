/*
 * Holds the expected figure text for free byte counts in bytes, kilobytes and megabytes. Byte and
 * kilobyte figures are whole numbers followed by a space, while megabyte figures have at most two
 * decimals and keep their decimal separator. Many rows sit on an edge: zero, halves, the first
 * digit group, the 32-bit limit and the largest 64-bit count. A runner formats freeBytes in the
 * row's unit and compares the result with the text for the separators it used.
 */
#pragma once

#include <array>
#include <cstdint>

#include "measure/free_space.h"

// Free byte counts and the figure texts they give in each unit, with English and German
// separators. Plain data, so every test runner of the core can use the same table.
namespace vantrel::test
{
    struct FormatCase
    {
        const char *name;
        std::uint64_t freeBytes;
        measure::Unit unit;
        // The trailing space of bytes and kilobytes is part of the figure. A count that rounds to
        // zero has no digit there, so only the space is left, while megabytes still write 0 and
        // the separator.
        const char *english;
        const char *german;
    };

    // The size must match the rows: with fewer rows the rest would be zero-filled with a null
    // name, and more would not compile. Halves go up: 512 / 1024 = 0.5 gives 1, and 131072 /
    // 1048576 = 0.125 gives 0.13. Megabytes lose trailing zeros but not the separator, so 12.50
    // becomes 12.5 and 12.00 becomes 12 with a bare point.
    inline constexpr std::array<FormatCase, 33> FormatCases {{
            {"102400000 B", 102400000, measure::Unit::Bytes, "102,400,000 ", "102.400.000 "},
            {"102400000 KB", 102400000, measure::Unit::KiloBytes, "100,000 ", "100.000 "},
            {"102400000 MB", 102400000, measure::Unit::MegaBytes, "97.66", "97,66"},
            {"409600 B", 409600, measure::Unit::Bytes, "409,600 ", "409.600 "},
            {"409600 KB", 409600, measure::Unit::KiloBytes, "400 ", "400 "},
            {"409600 MB", 409600, measure::Unit::MegaBytes, "0.39", "0,39"},
            {"1048576 B", 1048576, measure::Unit::Bytes, "1,048,576 ", "1.048.576 "},
            {"1048576 KB", 1048576, measure::Unit::KiloBytes, "1,024 ", "1.024 "},
            {"1048576 MB bare separator", 1048576, measure::Unit::MegaBytes, "1.", "1,"},
            {"full drive B", 0, measure::Unit::Bytes, " ", " "},
            {"full drive KB", 0, measure::Unit::KiloBytes, " ", " "},
            {"full drive MB", 0, measure::Unit::MegaBytes, "0.", "0,"},
            {"512 B is half a KB, rounds up", 512, measure::Unit::KiloBytes, "1 ", "1 "},
            {"511 B rounds down", 511, measure::Unit::KiloBytes, " ", " "},
            {"1536 B rounds up to 2 KB", 1536, measure::Unit::KiloBytes, "2 ", "2 "},
            {"0.125 MB rounds up", 131072, measure::Unit::MegaBytes, "0.13", "0,13"},
            {"0.9951 MB rounds to 1", 1043456, measure::Unit::MegaBytes, "1.", "1,"},
            {"0.9946 MB", 1042944, measure::Unit::MegaBytes, "0.99", "0,99"},
            {"12.5 MB drops the trailing zero", 13107200, measure::Unit::MegaBytes, "12.5", "12,5"},
            {"12 MB", 12582912, measure::Unit::MegaBytes, "12.", "12,"},
            {"1 B", 1, measure::Unit::Bytes, "1 ", "1 "},
            {"999 B", 999, measure::Unit::Bytes, "999 ", "999 "},
            {"1000 B", 1000, measure::Unit::Bytes, "1,000 ", "1.000 "},
            {"largest 32-bit count", 2147450880, measure::Unit::Bytes, "2,147,450,880 ", "2.147.450.880 "},
            {"past 2 GiB B", 2147483648, measure::Unit::Bytes, "2,147,483,648 ", "2.147.483.648 "},
            {"past 2 GiB KB", 2147483648, measure::Unit::KiloBytes, "2,097,152 ", "2.097.152 "},
            {"past 2 GiB MB", 2147483648, measure::Unit::MegaBytes, "2,048.", "2.048,"},
            {"100 GiB MB", 107374182400, measure::Unit::MegaBytes, "102,400.", "102.400,"},
            {"64 TiB and 28 KiB B", 70368744206336, measure::Unit::Bytes, "70,368,744,206,336 ", "70.368.744.206.336 "},
            {"64 TiB and 28 KiB KB", 70368744206336, measure::Unit::KiloBytes, "68,719,476,764 ", "68.719.476.764 "},
            {"64 TiB and 28 KiB MB", 70368744206336, measure::Unit::MegaBytes, "67,108,864.03", "67.108.864,03"},
            {"16 EiB less one MB", 18446744073709551615ULL, measure::Unit::MegaBytes, "17,592,186,044,416.",
                    "17.592.186.044.416,"},
            {"16 EiB less one B", 18446744073709551615ULL, measure::Unit::Bytes, "18,446,744,073,709,551,615 ",
                    "18.446.744.073.709.551.615 "},
    }};
}
