/*
 * Checks the balance report against figures worked out by hand. The tests for the median, the
 * longest stretch and the pacing figures call static functions on values built in memory. The two
 * others put JSON reports through the parser, from memory or from files, and search the Markdown
 * it produces. Runs are stored in seconds while the summary prints minutes with one decimal, so
 * expected rows are the seconds divided by 60 and rounded.
 */
#include "sim/balance_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using std::nullopt;
using std::optional;

// The values are given unsorted and the median has to order them itself: 4, 1, 3, 2 becomes 1, 2,
// 3, 4 and gives (2 + 3) / 2 = 2.5. A missing value counts as infinitely late, so it moves the
// median but only makes it missing when it falls in the middle. An empty list has no median.
TEST(BalanceReportTest, MedianCountsAMissingValueAsLaterThanAnyOther) {
    struct Case {
        std::vector<optional<double>> values;
        optional<double> median;
    } cases[] = {
        {{3.0, 1.0, 2.0}, 2.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.5},
        {{5.0}, 5.0},
        {{1.0, nullopt, 3.0}, 3.0},               // the seed that never got there sorts last
        {{nullopt, 9.0, nullopt}, nullopt},       // only one of three got there
        {{1.0, 2.0, 3.0, nullopt}, 2.5},          // the middle pair is still reached
        {{1.0, 2.0, nullopt, nullopt}, nullopt},  // half of the middle pair is "never"
        {{}, nullopt},
    };
    for (const Case& k : cases) {
        const optional<double> got = BalanceReport::Median(k.values);
        // Stops the test on a mismatch, so that below both values are known to be present or both
        // missing, and the expected one can be read without a check.
        ASSERT_EQ(got.has_value(), k.median.has_value()) << ::testing::PrintToString(k.values);
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *k.median) << ::testing::PrintToString(k.values);
        }
    }
}

// The gaps run between 0, the unlock times in order, and the end at 600 s. In the second case the
// times are 50, 100, 400 and 600, so 100 to 400 wins with 300 s. Affordable time counts only where
// it overlaps the stretch: 390 to 420 adds 10 s. In the third case 70 to 80 adds 10, and 590 to
// 700 is cut off at the end of the run and adds another 10. An unlock without a name is labelled
// by its kind alone.
TEST(BalanceReportTest, LongestStretchIsTheWidestGapBetweenPurchasesWithTheRunsEndsAsBounds) {
    struct Case {
        const char* what;
        std::vector<BalanceUnlock> unlocks;
        std::vector<std::pair<double, double>> affordable;
        double from, to;
        const char* after;
        const char* before;
        double affordableSeconds;
    } cases[] = {
        {"nothing bought: the whole run",
         {},
         {{100.0, 130.0}},
         0.0,
         600.0,
         "start of the run",
         "end of the run",
         30.0},
        {"a gap in the middle, listed out of order",
         {{"object", 0, "Rack B", 400.0}, {"object", 0, "Rack A", 50.0}, {"zone", 1, "Toys", 100.0}},
         {{40.0, 60.0}, {390.0, 420.0}},
         100.0,
         400.0,
         "zone Toys",
         "object Rack B",
         10.0},
        {"the run stops buying: the tail is the stretch",
         {{"object", 0, "Rack A", 10.0}, {"worker", 0, "worker 1", 60.0}},
         {{0.0, 5.0}, {70.0, 80.0}, {590.0, 700.0}},
         60.0,
         600.0,
         "worker worker 1",
         "end of the run",
         20.0},
        {"equal gaps: the earliest",
         {{"upgrade", -1, "", 200.0}, {"upgrade", -1, "", 400.0}},
         {},
         0.0,
         200.0,
         "start of the run",
         "upgrade",
         0.0},
    };
    for (const Case& k : cases) {
        BalanceRun run;
        run.simSeconds = 600.0;
        run.unlocks = k.unlocks;
        run.affordableSpans = k.affordable;
        const BalanceStretch s = BalanceReport::LongestStretch(run);
        EXPECT_DOUBLE_EQ(s.from, k.from) << k.what;
        EXPECT_DOUBLE_EQ(s.to, k.to) << k.what;
        EXPECT_EQ(s.after, k.after) << k.what;
        EXPECT_EQ(s.before, k.before) << k.what;
        EXPECT_DOUBLE_EQ(s.affordableSeconds, k.affordableSeconds) << k.what;
    }
}

// A report as toyshop-sim writes it, cut down to what the summary reads.
json Report(int seed, double rackSecond, std::vector<long long> earnedByMinute, bool withZone) {
    // The length of earnedByMinute sets the length of the run, one entry per minute, and its
    // values are running totals, not the income of each minute. Speed is bought twice, at 200 s
    // and 250 s, so that the summary has to tell two unlocks of the same name apart.
    json unlocks = json::array();
    unlocks.push_back({{"kind", "object"}, {"zone", 0}, {"name", "Rack A"}, {"second", rackSecond}});
    unlocks.push_back({{"kind", "upgrade"}, {"zone", -1}, {"name", "Speed"}, {"second", 200.0}});
    unlocks.push_back({{"kind", "upgrade"}, {"zone", -1}, {"name", "Speed"}, {"second", 250.0}});
    if (withZone) unlocks.push_back({{"kind", "zone"}, {"zone", 1}, {"name", "Toys"}, {"second", 500.0}});
    json timeline = json::array();
    for (std::size_t m = 0; m < earnedByMinute.size(); ++m)
        timeline.push_back({{"minute", m + 1},
                            {"money", 10 * seed},
                            {"moneyEarned", earnedByMinute[m]},
                            {"customersServed", 2 * (m + 1)}});
    return {{"seed", seed},
            {"simSeconds", 60.0 * static_cast<double>(earnedByMinute.size())},
            {"money", 10 * seed},
            {"customersServed", 2 * earnedByMinute.size()},
            {"unlocks", unlocks},
            {"timeline", timeline},
            {"affordableSpans", json::array({json::array({0, 30})})},
            {"problems", json::array()}};
}

// Puts a copy of the report into a DataNode, so a test can run the parser without writing a file.
// Returns AddReport's result and passes its message on through error.
bool Add(BalanceReport& balance, const json& report, std::string& error) {
    auto root = std::make_shared<const json>(report);
    return balance.AddReport(DataNode(root, root.get(), "seed.json", ""), error);
}

// Returns the first line that begins with start, or an empty string when there is none. The line
// break in front of the search text ties the match to the beginning of a line, so the very first
// line of the text is never found. If the last line has no line break, the length becomes huge and
// substr stops at the end of the text.
std::string Line(const std::string& text, const std::string& start) {
    const auto at = text.find("\n" + start);
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// The reports are added as seeds 3, 1, 2, but the columns must come out in ascending order. Rack A
// at 60, 120 and 240 s gives 1.0, 2.0 and 4.0 minutes with a median of 2.0.
TEST(BalanceReportTest, SummaryGivesEachSeedAndTheMedianOfUnlocksAndRates) {
    BalanceReport balance;
    balance.SetWindowMinutes(5);
    std::string error;
    // Seeds out of order; ten minutes each; the zone only in seed 3.
    ASSERT_TRUE(
        Add(balance, Report(3, 240.0, {100, 200, 300, 400, 500, 700, 900, 1100, 1300, 1500}, true), error))
        << error;
    ASSERT_TRUE(
        Add(balance, Report(1, 60.0, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500}, false), error))
        << error;
    ASSERT_TRUE(Add(balance, Report(2, 120.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false), error)) << error;
    const std::string md = balance.Markdown();

    EXPECT_NE(md.find("| unlock | seed 1 | seed 2 | seed 3 | median |"), std::string::npos) << md;
    EXPECT_EQ(Line(md, "| object · zone 0 · Rack A |"),
              "| object · zone 0 · Rack A | 1.0 | 2.0 | 4.0 | 2.0 |");
    // The second purchase of the same name gets its own row with a number: 250 s is 4.2 minutes in
    // all three runs.
    EXPECT_EQ(Line(md, "| upgrade · shop · Speed (2) |"),
              "| upgrade · shop · Speed (2) | 4.2 | 4.2 | 4.2 | 4.2 |");
    // 500 s is 8.3 minutes. Two of the three seeds never opened the zone, so the median is missing
    // as well.
    EXPECT_EQ(Line(md, "| zone · zone 1 · Toys |"), "| zone · zone 1 · Toys | — | — | 8.3 | — |");
    // Unlocks by median minute; the one most seeds never got comes last.
    EXPECT_LT(md.find("| object · zone 0 · Rack A |"), md.find("| upgrade · shop · Speed |"));
    EXPECT_LT(md.find("| upgrade · shop · Speed (2) |"), md.find("| zone · zone 1 · Toys |"));

    // Money earned per minute: minutes 0–5 and 5–10 of the running totals.
    EXPECT_EQ(Line(md, "| 0–5 |"), "| 0–5 | 50 | 0 | 100 | 50 |");
    // Each window takes the difference of the running totals divided by its five minutes: seed 1
    // earns (500 - 250) / 5 = 50 and seed 3 (1500 - 500) / 5 = 200. For the whole run seed 3 has
    // 1500 / 10 = 150.
    EXPECT_EQ(Line(md, "| 5–10 |"), "| 5–10 | 50 | 0 | 200 | 50 |");
    EXPECT_EQ(Line(md, "| whole run |"), "| whole run | 50 | 0 | 150 | 50 |");
    // Longest stretch: seed 3 bought its zone at 8.3 and nothing after until 10.0; seed 1 from 4.2 on.
    EXPECT_EQ(Line(md, "| 1 |"), "| 1 | 4.2 | 10.0 | 5.8 | 0.0 | upgrade Speed | end of the run |");
    // Seed 3's widest gap runs from 250 s to 500 s. Its length is rounded from the 250 s
    // themselves and gives 4.2, not the 4.1 that subtracting the two rounded times would give. The
    // only affordable span, 0 to 30 s, lies outside it.
    EXPECT_EQ(Line(md, "| 3 |"), "| 3 | 4.2 | 8.3 | 4.2 | 0.0 | upgrade Speed | zone Toys |");
}

// A report that fails must give false and a message with both its path and the reason. It must
// also be listed in the summary, without becoming a run or a column in the tables.
TEST(BalanceReportTest, ReportThatCannotBeReadIsNamedAndListed) {
    testing_support::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // AddFile reads it. The same holds for the other files written here.
    std::ofstream(dir.File("broken.json")) << "{\"seed\": 1,";
    json noTimeline = Report(4, 60.0, {10}, false);
    // The rest of the report stays valid, so the missing member is the only possible reason for
    // the failure.
    noTimeline.erase("timeline");
    std::ofstream(dir.File("old.json")) << noTimeline.dump();
    json badSpan = Report(5, 60.0, {10}, false);
    badSpan["affordableSpans"] = json::array({json::array({30, 10})});
    std::ofstream(dir.File("span.json")) << badSpan.dump();

    struct Case {
        std::string path;
        const char* problem;
    } cases[] = {
        {dir.File("missing.json"), "cannot be read"},
        {dir.File("broken.json"), "not valid JSON"},
        {dir.File("old.json"), "missing member \"timeline\""},
        {dir.File("span.json"), "ends before it starts"},
    };
    // One report object takes all the files, so the good one added at the end also shows that
    // earlier failures do not block later runs.
    BalanceReport balance;
    for (const Case& k : cases) {
        std::string error;
        EXPECT_FALSE(balance.AddFile(k.path, error)) << k.path;
        EXPECT_NE(error.find(k.path), std::string::npos) << error;
        EXPECT_NE(error.find(k.problem), std::string::npos) << error;
    }
    std::ofstream(dir.File("good.json")) << Report(6, 60.0, {10}, false).dump();
    std::string error;
    EXPECT_TRUE(balance.AddFile(dir.File("good.json"), error)) << error;

    const std::string md = balance.Markdown();
    EXPECT_EQ(balance.runs().size(), 1u);
    for (const char* listed : {"missing.json", "broken.json", "old.json", "span.json"})
        EXPECT_NE(md.find(listed), std::string::npos) << listed;
    EXPECT_NE(md.find("| unlock | seed 6 | median |"), std::string::npos) << md;
}

}  // namespace

namespace {

// Works through one run of 30 minutes with a steady income of 100 a minute. Prices are turned into
// minutes of income: after minute 12, or 720 s, the arcade costs 1200 / 100 = 12 minutes and the
// later rack 400 / 100 = 4. The level unlock at 1000 s also falls after that point but is left out
// of the result.
TEST(BalanceReportTest, PacingFiguresOfTheFirstShopAndTheWayOn) {
    BalanceRun run;
    run.simSeconds = 1800.0;
    // Earning 100 a minute throughout.
    for (int minute = 1; minute <= 30; ++minute) run.timeline.push_back({minute, 0, 100LL * minute, 0});
    // The last two numbers of each entry are the level, counted from 0, and the price. The level
    // unlock already carries the level it leads to, so it does not count towards level 0, whose
    // last unlock is the arcade at 900 s.
    run.unlocks = {
        {"zone", 1, "Play Land", 300.0, 0, 800},   {"object", 0, "Rack", 600.0, 0, 250},
        {"object", 0, "Dispenser", 600.0, 0, 0},   {"zone", 2, "Arcade", 900.0, 0, 1200},
        {"level", -1, "level 2", 1000.0, 1, 3000}, {"object", 0, "Rack", 1500.0, 1, 400},
    };
    // Affordable early and late; nothing from 200 to 700.
    run.affordableSpans = {{700.0, 750.0}, {100.0, 200.0}, {950.0, 1200.0}};

    EXPECT_EQ(BalanceReport::ZoneOpened(run, 0, 1), 300.0);
    // Zone 1 was opened in level 0 only. The same zone number in another level is a different
    // zone, so nothing is found.
    EXPECT_EQ(BalanceReport::ZoneOpened(run, 1, 1), std::nullopt);
    EXPECT_EQ(BalanceReport::LevelComplete(run, 0), 900.0) << "the way on itself is no object of the shop";
    EXPECT_EQ(BalanceReport::LevelReached(run, 1), 1000.0);
    EXPECT_EQ(BalanceReport::LevelReached(run, 2), std::nullopt);
    // Up to 900 s the gaps without anything affordable are 0 to 100, 200 to 700 and 750 to 900,
    // and the middle one is the longest with 500 s. The span that starts at 950 lies beyond the
    // limit.
    EXPECT_DOUBLE_EQ(BalanceReport::LongestUnaffordable(run, 900.0), 500.0);
    EXPECT_DOUBLE_EQ(BalanceReport::LongestUnaffordable(run, 150.0), 100.0) << "from the start";
    // After minute 12: the arcade (1200 at 100 a minute) and the next shop's rack (400).
    EXPECT_EQ(BalanceReport::PriceInMinutesOfIncome(run, 12.0), (std::vector<double>{12.0, 4.0}));
}

}  // namespace
