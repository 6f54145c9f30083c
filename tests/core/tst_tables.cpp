// The plain case tables of the core, run without Qt: the number patterns with the free-space
// line they end in, the system report against the fake system, and the labels' line breaks.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "about/system_report.h"
#include "format_cases.h"
#include "measure/free_space.h"
#include "measure/number_format.h"
#include "report_cases.h"
#include "support/fake_system.h"
#include "toolkit/geometry.h"
#include "toolkit/line_breaks.h"
#include "toolkit/menu.h"
#include "toolkit/tab_order.h"

using namespace vantrel;

namespace
{
    const measure::Separators English {",", "."};
    const measure::Separators German {".", ","};

    // A test name GoogleTest accepts: the row's number and its name in letters and digits.
    template<typename Row> std::string rowName(const testing::TestParamInfo<Row> &info)
    {
        std::string name = std::to_string(info.index) + "_";
        for (const char c : std::string {info.param.name})
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }

    class FormatTable : public testing::TestWithParam<test::FormatCase>
    { };

    TEST_P(FormatTable, PatternGivesTheFigureText)
    {
        const test::FormatCase &row = GetParam();
        const measure::Unit unit = row.unit;
        const std::uint64_t divisor = (unit == measure::Unit::Bytes) ? 1
                : (unit == measure::Unit::KiloBytes)                 ? 1024
                                                                     : 1048576;
        for (const auto &[separators, expected] : {std::pair {English, row.english}, std::pair {German, row.german}})
        {
            const std::string text = (unit == measure::Unit::MegaBytes)
                    ? measure::formatDecimalPattern(row.freeBytes, divisor, separators)
                    : measure::formatWholePattern(row.freeBytes, divisor, separators);
            // The megabytes pattern writes a bare separator for figures below 1; the tick adds the "0".
            std::string figure = expected;
            if ((unit == measure::Unit::MegaBytes) && (figure.rfind("0" + separators.decimal, 0) == 0))
                figure.erase(0, 1);
            EXPECT_EQ(text, figure) << "decimal separator " << separators.decimal;
        }
    }

    TEST_P(FormatTable, TickWritesTheLine)
    {
        const test::FormatCase &row = GetParam();
        // The drive reports the count in 512-byte sectors where it can, else in single bytes;
        // a count that fits neither way comes as the 64-bit count alone.
        const bool sectors = (row.freeBytes % 512 == 0) && (row.freeBytes / 512 <= 0xFFFFFFFFULL);
        test::FakeDrive drive;
        drive.sectorsPerCluster = 1;
        drive.bytesPerSector = sectors ? 512 : 1;
        drive.freeClusters = static_cast<std::uint32_t>(sectors ? row.freeBytes / 512 : row.freeBytes);
        if (!sectors && (row.freeBytes > 0xFFFFFFFFULL))
            drive.freeBytes = row.freeBytes;
        const measure::Unit unit = row.unit;
        for (const auto &[separators, expected] : {std::pair {English, row.english}, std::pair {German, row.german}})
        {
            test::FakeSystem system;
            system.addDrive('c', drive);
            const measure::Measurement result = measure::measureFreeSpace(unit, "c:", system, separators);
            ASSERT_EQ(result.outcome, measure::Measurement::Outcome::Line);
            EXPECT_EQ(result.line, std::string {"Free on Fixed C:\\ = "} + expected + measure::unitInfo(unit).suffix);
        }
    }

    INSTANTIATE_TEST_SUITE_P(Cases, FormatTable, testing::ValuesIn(test::FormatCases), rowName<test::FormatCase>);

    class ReportTable : public testing::TestWithParam<test::ReportCase>
    { };

    TEST_P(ReportTable, ReportReadsTheSystem)
    {
        const test::ReportCase &row = GetParam();
        test::FakeSystem system;
        system.version.dwPlatformId = row.platformId;
        system.version.dwMajorVersion = row.majorVersion;
        system.version.dwMinorVersion = row.minorVersion;
        system.version.dwBuildNumber = row.buildNumber;
        system.versionFails = row.versionFails;
        system.metrics = {{winapi::SM_CLEANBOOT, row.cleanBoot}, {winapi::SM_DEBUG, row.debug},
                {winapi::SM_SLOWMACHINE, row.slowMachine}};
        EXPECT_EQ(about::buildSystemReport(system), row.report);
        // One version call; the start-up mode is asked once per mode line, then the two warnings.
        EXPECT_EQ(system.calls.getVersionEx, 1);
        EXPECT_EQ(system.calls.getSystemMetrics, 5);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, ReportTable, testing::ValuesIn(test::ReportCases), rowName<test::ReportCase>);

    struct LineBreakCase
    {
        const char *name;
        const char *text;
        const char *windowsLines;
        const char *qtLines;
    };

    class LineBreaks : public testing::TestWithParam<LineBreakCase>
    { };

    // Each pair or lone break ends one line, written as the toolkit's own break.
    TEST_P(LineBreaks, EndOneLineEach)
    {
        EXPECT_EQ(toolkit::withLineBreaks(GetParam().text, "\r\n"), GetParam().windowsLines);
        EXPECT_EQ(toolkit::withLineBreaks(GetParam().text, "\n"), GetParam().qtLines);
    }

    INSTANTIATE_TEST_SUITE_P(Texts, LineBreaks,
            testing::Values(LineBreakCase {"lf_cr_pairs", "a\n\rb\n\r", "a\r\nb\r\n", "a\nb\n"},
                    LineBreakCase {"cr_lf_pair", "a\r\nb", "a\r\nb", "a\nb"},
                    LineBreakCase {"lone_cr_and_lf", "a\rb\nc", "a\r\nb\r\nc", "a\nb\nc"},
                    LineBreakCase {"lf_then_lf_cr", "a\n\n\rb", "a\r\n\r\nb", "a\n\nb"},
                    LineBreakCase {"cr_cr_is_two_lines", "a\r\rb", "a\r\n\r\nb", "a\n\nb"},
                    LineBreakCase {"plain", "plain", "plain", "plain"}),
            rowName<LineBreakCase>);

    // A screen's factor from its dots per inch, as both toolkits read them.
    TEST(TwipsPerPixel, FollowTheScreensDotsPerInch)
    {
        const std::pair<double, int> cases[] = {{96.0, 15}, {120.0, 12}, {144.0, 10}, {192.0, 8}, {100.0, 14},
                {72.0, 20}, {5000.0, 1}, {0.0, 15}, {-96.0, 15}};
        for (const auto &[dotsPerInch, twips] : cases)
            EXPECT_EQ(toolkit::twipsPerPixelOf(dotsPerInch), twips) << dotsPerInch << " dots per inch";
    }

    // Only an item that can be chosen is shown as the default.
    TEST(PopupMenu, DefaultItemIsAnItemThatCanBeChosen)
    {
        const toolkit::Menu menu {"mnuSub", {"Close", "-", "About"}};
        const std::pair<std::optional<int>, std::optional<std::size_t>> cases[] = {
                {0, 0}, {2, 2}, {1, std::nullopt}, {3, std::nullopt}, {-1, std::nullopt}, {std::nullopt, std::nullopt}};
        for (const auto &[asked, shown] : cases)
            EXPECT_EQ(toolkit::defaultItemOf(menu, asked), shown) << asked.value_or(-99);
    }

    // Tab moves by the tab index, the order of adding breaking ties, over the controls that can
    // take the focus, round the end in either direction.
    TEST(TabOrder, MovesByIndexOverTheControlsThatCanTakeTheFocus)
    {
        toolkit::TabOrder<char> order;
        EXPECT_EQ(order.next('a', false, [](char) { return true; }), std::nullopt);
        const std::pair<int, char> added[] = {{2, 'c'}, {0, 'a'}, {-1, 'x'}, {1, 'b'}, {2, 'd'}};
        for (const auto &[tabIndex, control] : added)
            EXPECT_EQ(order.add(tabIndex, control), tabIndex >= 0);
        EXPECT_EQ(order.controls(), (std::vector<char> {'a', 'b', 'c', 'd'}));

        const auto any = [](char) { return true; };
        const auto notB = [](char control) { return control != 'b'; };
        EXPECT_EQ(order.next('a', false, any), 'b');
        EXPECT_EQ(order.next('a', false, notB), 'c');
        EXPECT_EQ(order.next('d', false, any), 'a');
        EXPECT_EQ(order.next('a', true, any), 'd');
        EXPECT_EQ(order.next('c', true, notB), 'a');
        // From outside the order: the first forwards, the last backwards.
        EXPECT_EQ(order.next('x', false, any), 'a');
        EXPECT_EQ(order.next('x', true, any), 'd');
        EXPECT_EQ(order.next('a', false, [](char) { return false; }), std::nullopt);
    }
}
