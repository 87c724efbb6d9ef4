/*
 * Collects the reports of finished simulator runs and turns them into one Markdown summary that
 * compares the seeds side by side. A report is parsed into a run record, the record joins a list
 * ordered by seed, and a report that cannot be read leaves its error text in a failure list
 * instead. The figures come from static functions that look at one run alone, with an empty
 * optional standing for something that did not happen or was not recorded. Rendering reads the two
 * lists as they are at that moment, so all reports have to be added before it. Each table has one
 * column per run in list order and closes with the median over them.
 */
#include "sim/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

#include "core/data/data_file.h"

namespace {

// Text that would not fit the buffer is cut to 63 characters by snprintf, never written past its
// end.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The dash keeps "no value" apart from a real 0 in the tables.
std::string Cell(const std::optional<double>& value, int decimals) {
    return value ? Fixed(*value, decimals) : "—";
}

// Counts over the run's timeline: the running total at a minute mark; minute 0 is the start of the run.
template <typename Field>
std::optional<double> TotalAt(const BalanceRun& run, int minute, Field field) {
    // The start needs no timeline row: every running total counts as 0 there, so a window
    // beginning at minute 0 works even though no mark was recorded for it.
    if (minute == 0) return 0.0;
    for (const BalanceMinute& row : run.timeline)
        if (row.minute == minute) return static_cast<double>(row.*field);
    // A minute without a row of its own gives no value; nothing is interpolated from neighbouring
    // marks.
    return std::nullopt;
}

// Average growth of a running total per minute. With 300 at minute 10 and 800 at minute 20 the
// result is (800 - 300) / 10 = 50. Both marks must exist, so a run that ended inside the window
// yields nothing rather than a figure over a shorter time.
template <typename Field>
std::optional<double> Rate(const BalanceRun& run, int fromMinute, int toMinute, Field field) {
    if (toMinute <= fromMinute) return std::nullopt;
    const auto from = TotalAt(run, fromMinute, field);
    const auto to = TotalAt(run, toMinute, field);
    if (!from || !to) return std::nullopt;
    return (*to - *from) / static_cast<double>(toMinute - fromMinute);
}

// Short text for the "after" and "until" columns of the stretch table. Unlike UnlockLabels it
// carries no level, zone or repeat number, so it cannot serve as a key.
std::string Describe(const BalanceUnlock& u) {
    return u.name.empty() ? u.kind : u.kind + " " + u.name;
}

}  // namespace

bool BalanceReport::AddFile(const std::string& path, std::string& error) {
    try {
        const std::filesystem::path p(path);
        // A bare file name has an empty parent path; "." stands in for it as the folder handed to
        // the loader.
        const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
        const DataNode root = LoadDataFile(folder, p.filename().string());
        // AddReport catches the DataError of a bad field itself and records it, so the handler
        // below sees load errors and one bad report does not end up in the failure list twice.
        return AddReport(root, error);
    } catch (const DataError& e) {
        error = e.what();
        failures_.push_back(error);
        return false;
    }
}

// Fills a local record and hands it to AddRun only after the last field has been read. A DataError
// halfway therefore leaves the list of runs as it was, and its text goes both to the caller and
// into the failures that Markdown prints.
bool BalanceReport::AddReport(const DataNode& root, std::string& error) {
    BalanceRun run;
    run.file = root.file();
    try {
        // What toyshop-sim writes: counts and seconds of a run, money within the int range.
        constexpr IntRange COUNT{0, std::numeric_limits<int>::max()};
        constexpr IntRange MONEY{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
        constexpr FloatRange SECONDS{0.0f, 1e9f};
        run.seed = root.Int("seed", COUNT);
        run.pace = root.String("pace", run.pace);
        run.simSeconds = root.Float("simSeconds", SECONDS);
        run.money = root.Int("money", MONEY);
        run.customersServed = root.Int("customersServed", COUNT);
        const DataNode unlocks = root["unlocks"];
        for (std::size_t i = 0; i < unlocks.size(); ++i) {
            const DataNode u = unlocks[i];
            // The values are matched to the fields of BalanceUnlock by position, so this order and
            // the struct's must change together. A zone of -1 is let through because UnlockLabels
            // shows a negative zone as "shop".
            run.unlocks.push_back({u.String("kind"), u.Int("zone", {-1, 1000}), u.String("name"),
                                   u.Float("second", SECONDS), u.Int("level", 0, {0, 1000}),
                                   u.Int("price", 0, COUNT)});
        }
        const DataNode timeline = root["timeline"];
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            const DataNode row = timeline[i];
            // Also matched by position. All four values are read as integers, so a swapped pair
            // would still compile and silently mix up the totals.
            run.timeline.push_back({row.Int("minute", COUNT), row.Int("money", MONEY),
                                    row.Int("moneyEarned", MONEY), row.Int("customersServed", COUNT)});
        }
        const DataNode spans = root["affordableSpans"];
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const DataNode span = spans[i];
            // A span is a pair of seconds whose end is not before its start; equal ends pass.
            // LongestStretch and LongestUnaffordable do their interval arithmetic on that
            // assumption.
            if (span.size() != 2) span.Fail("expected [from, to]");
            const double from = span[0].AsFloat(SECONDS), to = span[1].AsFloat(SECONDS);
            if (to < from) span.Fail("ends before it starts");
            run.affordableSpans.emplace_back(from, to);
        }
        // Of the problems and errors only the number of entries is kept; the overview table shows
        // the two counts added together.
        if (const auto problems = root.Optional("problems")) run.problems = problems->size();
        if (const auto errors = root.Optional("errors")) run.errors = errors->size();
    } catch (const DataError& e) {
        error = e.what();
        failures_.push_back(error);
        return false;
    }
    AddRun(std::move(run));
    return true;
}

void BalanceReport::AddRun(BalanceRun run) {
    // Seeds in order, whatever order the files came in.
    auto at = std::upper_bound(runs_.begin(), runs_.end(), run.seed,
                               [](long long seed, const BalanceRun& r) { return seed < r.seed; });
    // upper_bound finds the place after any run with the same seed, so duplicates are both kept,
    // in the order they were added, and each gets its own column.
    runs_.insert(at, std::move(run));
}

// Takes the values by copy because it sorts them; the caller's vector stays in seed order and can
// still be printed column by column.
std::optional<double> BalanceReport::Median(std::vector<std::optional<double>> values) {
    if (values.empty()) return std::nullopt;
    // Absent values sort last: "never" is later than any minute.
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
        // Two absent values must compare as equal here, both to give std::sort a valid ordering
        // and to avoid reading an empty optional in the line below.
        if (!a || !b) return a.has_value() && !b.has_value();
        return *a < *b;
    });
    const std::size_t n = values.size();
    // The middle element is returned as it is, so it may be absent: 10, 20, none gives 20, while
    // 10, none, none gives none.
    if (n % 2 == 1) return values[n / 2];
    const auto& low = values[n / 2 - 1];
    const auto& high = values[n / 2];
    // With an even count both middle values are needed, since a mean with "never" has no number.
    if (!low || !high) return std::nullopt;
    return (*low + *high) / 2.0;
}

// Walks the purchases in time order and keeps the widest gap between neighbours, counting the
// run's start and end as neighbours too. Purchases at 60 s and 300 s in a run of 500 s give gaps
// of 60, 240 and 200, so the answer is 60 to 300. A run without purchases yields one stretch over
// its whole length.
BalanceStretch BalanceReport::LongestStretch(const BalanceRun& run) {
    std::vector<const BalanceUnlock*> bought;
    for (const BalanceUnlock& u : run.unlocks) bought.push_back(&u);
    // Pointers into the run are sorted, which leaves its own order untouched. The stable sort
    // keeps purchases of the same second in report order, and with them the names shown at the
    // ends of the stretch.
    std::stable_sort(bought.begin(), bought.end(),
                     [](const BalanceUnlock* a, const BalanceUnlock* b) { return a->second < b->second; });

    BalanceStretch best;
    bool have = false;
    double from = 0.0;
    std::string after = "start of the run";
    auto consider = [&](double to, const std::string& before) {
        // The first gap is taken whatever its length, so the result always has its labels, even
        // for a run of 0 seconds. After that only a strictly longer one replaces it, and the
        // earliest of equals stays.
        if (!have || to - from > best.Seconds()) {
            best = {from, to, after, before, 0.0};
            have = true;
        }
    };
    for (const BalanceUnlock* u : bought) {
        // AddRun accepts records that did not pass AddReport's range checks; clamping keeps a
        // negative time from putting a bound before the start.
        const double second = std::max(0.0, u->second);
        consider(second, Describe(*u));
        from = second;
        after = Describe(*u);
    }
    // If the last purchase is stamped later than the run's length, the closing gap becomes 0
    // instead of negative.
    consider(std::max(from, run.simSeconds), "end of the run");

    // Must come after the search, because it measures against the final bounds. For a stretch of
    // 60 to 300, a span of 250 to 400 adds 300 - 250 = 50 seconds, and one that lies outside gives
    // a negative overlap and is skipped. The sum takes the spans as not overlapping one another.
    for (const auto& [spanFrom, spanTo] : run.affordableSpans) {
        const double overlap = std::min(spanTo, best.to) - std::max(spanFrom, best.from);
        if (overlap > 0.0) best.affordableSeconds += overlap;
    }
    return best;
}

std::optional<double> BalanceReport::MoneyRate(const BalanceRun& run, int fromMinute, int toMinute) {
    return Rate(run, fromMinute, toMinute, &BalanceMinute::moneyEarned);
}

std::optional<double> BalanceReport::CustomersRate(const BalanceRun& run, int fromMinute, int toMinute) {
    return Rate(run, fromMinute, toMinute, &BalanceMinute::customersServed);
}

// Returns one label per purchase, in the order of run.unlocks; Markdown relies on the equal
// indexes to find the time belonging to a label. Labels are built from the purchase alone, so the
// same purchase has the same text in every seed and lands in one row. A zone named Arcade with
// number 2 on level index 1 becomes "level 2 · zone · zone 2 · Arcade"; level index 0 gets no
// prefix.
std::vector<std::string> BalanceReport::UnlockLabels(const BalanceRun& run) {
    std::map<std::string, int> seen;
    std::vector<std::string> labels;
    for (const BalanceUnlock& u : run.unlocks) {
        std::string label =
            u.kind == "level"
                ? "moves on to " + u.name
                : (u.level > 0 ? "level " + std::to_string(u.level + 1) + " · " : std::string()) + u.kind +
                      " · " + (u.zone >= 0 ? "zone " + std::to_string(u.zone) : "shop") +
                      (u.name.empty() ? "" : " · " + u.name);
        // Counted under the label before the suffix is added, so the third identical purchase
        // becomes "(3)". The numbers follow report order, not the time of purchase.
        const int n = ++seen[label];
        if (n > 1) label += " (" + std::to_string(n) + ")";
        labels.push_back(label);
    }
    return labels;
}

// The latest purchase of a zone or object on the level. Workers, cashiers and upgrades do not move
// it, and a level without such a purchase gives no value.
std::optional<double> BalanceReport::LevelComplete(const BalanceRun& run, int level) {
    std::optional<double> last;
    for (const BalanceUnlock& u : run.unlocks)
        if (u.level == level && (u.kind == "zone" || u.kind == "object") && (!last || u.second > *last))
            last = u.second;
    return last;
}

// The first matching entry in report order wins; the times are not compared.
std::optional<double> BalanceReport::ZoneOpened(const BalanceRun& run, int level, int zone) {
    for (const BalanceUnlock& u : run.unlocks)
        if (u.level == level && u.kind == "zone" && u.zone == zone) return u.second;
    return std::nullopt;
}

// For an entry of kind "level", the level field is matched as the level arrived at, so Markdown
// asks for 1 to find the move out of level 0.
std::optional<double> BalanceReport::LevelReached(const BalanceRun& run, int level) {
    for (const BalanceUnlock& u : run.unlocks)
        if (u.kind == "level" && u.level == level) return u.second;
    return std::nullopt;
}

// Sweeps the affordable spans in order of their start and measures the uncovered time before each,
// up to `until`. With until 600 and spans 100–200, 150–180 and 400–700 the gaps are 100, then 400
// - 200 = 200, and the result is 200.
double BalanceReport::LongestUnaffordable(const BalanceRun& run, double until) {
    std::vector<std::pair<double, double>> spans = run.affordableSpans;
    std::sort(spans.begin(), spans.end());
    double longest = 0.0, from = 0.0;
    for (const auto& [spanFrom, spanTo] : spans) {
        // The spans are sorted, so once one starts at or after the limit all the later ones do
        // too.
        if (spanFrom >= until) break;
        longest = std::max(longest, spanFrom - from);
        // The covered end may only move forward. A span nested in an earlier one, such as 150–180
        // inside 100–200, would otherwise pull it back and create a gap that is not there.
        from = std::max(from, spanTo);
    }
    // Adds the tail after the last span. When that span reaches past the limit the tail is
    // negative and loses to `longest`, which is at least 0.
    return std::max(longest, until - from);
}

// Sets each price against the income just before the purchase. A zone bought at second 2750 for
// 500 uses the window from minute 40 to 45; if 1000 was earned there, the rate is 200 and the
// entry is 2.5. The results stay in report order and may be fewer than the purchases.
std::vector<double> BalanceReport::PriceInMinutesOfIncome(const BalanceRun& run, double fromMinute) {
    std::vector<double> out;
    for (const BalanceUnlock& u : run.unlocks) {
        if ((u.kind != "zone" && u.kind != "object") || u.price <= 0 || u.second / 60.0 < fromMinute)
            continue;
        // Timeline totals are looked up by whole minute, so the window ends at the last full
        // minute before the purchase.
        const int to = static_cast<int>(std::floor(u.second / 60.0));
        // Before minute 5 the window shrinks to what there is; in minute 0 it is empty and
        // MoneyRate returns nothing, which drops the purchase.
        const auto rate = MoneyRate(run, std::max(0, to - 5), to);
        // A window without income is left out, as the division would have no meaningful result.
        if (rate && *rate > 0.0) out.push_back(u.price / *rate);
    }
    return out;
}

std::string BalanceReport::Markdown() const {
    std::ostringstream md;
    const std::size_t n = runs_.size();
    // Whole minutes of the longest run. The later tables are laid out to this length, so a shorter
    // run shows dashes where its timeline has no mark.
    int minutes = 0;
    for (const BalanceRun& run : runs_)
        minutes = std::max(minutes, static_cast<int>(std::floor(run.simSeconds / 60.0)));

    md << "# Balance: " << n << (n == 1 ? " seed" : " seeds") << ", " << minutes << " simulated minutes"
       << (runs_.empty() ? std::string() : ", " + runs_.front().pace + " pace") << "\n\n";
    md << "Autopilot runs of a new game (`toyshop-sim --new-game --bot`). Every time is in simulated minutes "
          "since the start of the run.\n\n";
    md << "How the figures are made:\n\n"
          "- **Unlock**: every purchase a run records (`unlocks` in its report): zones, objects (racks, "
          "desks, "
          "dispensers, rides, machines), workers, cashiers and upgrades (station levels and office "
          "upgrades), at the simulated second it happened. A repeat of the same purchase is numbered.\n"
          "- **Median**: over all seeds. A seed that never got an unlock counts as later than every seed "
          "that did, so the median is \"—\" when fewer than half of the seeds got it.\n"
          "- **Money per minute**: money earned in the window (every rise of the money held: piles "
          "collected, payments taken) divided by the window's minutes; spending is not subtracted.\n"
          "- **Customers per minute**: customers who left served in the window, divided by its minutes.\n"
          "- **Longest stretch without anything new to buy**: the longest time between two consecutive "
          "purchases (unlocks as above), with the start and the end of the run as bounds, so a run that "
          "stops buying ends on its longest stretch. *Affordable* is how much of that stretch some open "
          "money pad's remaining price was within the money held (`affordableSpans`): a long stretch with "
          "nothing affordable is the economy, one with something affordable left unbought is the "
          "autopilot.\n\n";

    // Printed before the early return below, so the reasons still appear when no report could be
    // read at all.
    if (!failures_.empty()) {
        md << "**Runs missing from this summary:**\n\n";
        for (const std::string& f : failures_) md << "- " << f << "\n";
        md << "\n";
    }
    if (runs_.empty()) {
        md << "No run to summarise.\n";
        return md.str();
    }

    // `first` heads the label column. Every table made with `header` must be filled through `row`
    // with exactly one value per run, in the order of runs_, or the cells shift under the wrong
    // seed.
    auto header = [&](const std::string& first) {
        md << "| " << first << " |";
        for (const BalanceRun& run : runs_) md << " seed " << run.seed << " |";
        md << " median |\n|---|";
        // Runs to n inclusive: one right-aligned column for each seed and one more for the median.
        for (std::size_t i = 0; i <= n; ++i) md << "---:|";
        md << "\n";
    };
    auto row = [&](const std::string& first, const std::vector<std::optional<double>>& values, int decimals) {
        md << "| " << first << " |";
        for (const auto& v : values) md << " " << Cell(v, decimals) << " |";
        md << " " << Cell(Median(values), decimals) << " |\n";
    };

    // Overview.
    md << "## Overview\n\n";
    header("");
    {
        std::vector<std::optional<double>> money, earned, served, unlocks, longest, affordable, problems;
        for (const BalanceRun& run : runs_) {
            money.push_back(static_cast<double>(run.money));
            // The total is cumulative, so the last timeline row holds the whole run's earnings. An
            // empty timeline gives a dash, not 0.
            earned.push_back(run.timeline.empty() ? std::nullopt
                                                  : std::optional<double>(run.timeline.back().moneyEarned));
            served.push_back(static_cast<double>(run.customersServed));
            unlocks.push_back(static_cast<double>(run.unlocks.size()));
            const BalanceStretch s = LongestStretch(run);
            longest.push_back(s.Seconds() / 60.0);
            affordable.push_back(s.affordableSeconds / 60.0);
            problems.push_back(static_cast<double>(run.problems + run.errors));
        }
        row("money at the end", money, 0);
        row("money earned", earned, 0);
        row("customers served", served, 0);
        row("unlocks", unlocks, 0);
        row("longest stretch without a purchase (min)", longest, 1);
        row("… of it with something affordable (min)", affordable, 1);
        row("watchdog problems and error lines", problems, 0);
    }

    // The pacing the first shop and the way on aim at.
    md << "\n## Pacing\n\n"
          "- **nothing affordable**: the longest time before the first shop's last purchase in which no pad "
          "and no office offer (a worker, an upgrade level) was within the money held.\n"
          "- **minutes of income**: a zone's or an object's price over the money earned in the five minutes "
          "before it was bought, for everything bought after minute 40.\n\n";
    header("");
    {
        // Inside this block the name hides the integer `minutes` of the outer scope; the rate
        // tables further down use the integer again.
        auto minutes = [](const std::optional<double>& seconds) {
            return seconds ? std::optional<double>(*seconds / 60.0) : std::nullopt;
        };
        std::vector<std::optional<double>> playLand, arcade, complete, unaffordable, reached, nextBuys, late,
            leastLate;
        for (const BalanceRun& run : runs_) {
            playLand.push_back(minutes(ZoneOpened(run, 0, 1)));
            arcade.push_back(minutes(ZoneOpened(run, 0, 2)));
            const auto done = LevelComplete(run, 0);
            complete.push_back(minutes(done));
            // A run that bought no zone or object on the first level is measured over its full
            // length, so this row has a number for each seed.
            unaffordable.push_back(LongestUnaffordable(run, done ? *done : run.simSeconds) / 60.0);
            reached.push_back(minutes(LevelReached(run, 1)));
            // Starts at 0 and is always pushed, so a seed that never reached the next shop shows 0
            // here and not a dash.
            double bought = 0.0;
            for (const BalanceUnlock& u : run.unlocks)
                if (u.level == 1 && (u.kind == "zone" || u.kind == "object") && u.price > 0) ++bought;
            nextBuys.push_back(bought);
            std::vector<double> costs = PriceInMinutesOfIncome(run, 40.0);
            if (costs.empty()) {
                late.push_back(std::nullopt);
                leastLate.push_back(std::nullopt);
            } else {
                std::sort(costs.begin(), costs.end());
                // Takes the upper of the two middle values when the count is even: 2, 3, 5, 8
                // gives 5. The column's closing median is then taken over these per-seed figures.
                late.push_back(costs[costs.size() / 2]);
                leastLate.push_back(costs.front());
            }
        }
        row("play-land opens (min)", playLand, 1);
        row("arcade hall opens (min)", arcade, 1);
        row("first shop: last purchase (min)", complete, 1);
        row("… longest with nothing affordable before it (min)", unaffordable, 1);
        row("next shop reached (min)", reached, 1);
        row("zones and objects bought in the next shop", nextBuys, 0);
        row("after minute 40: minutes of income an object costs (median)", late, 1);
        row("after minute 40: minutes of income an object costs (least)", leastLate, 1);
    }

    // Longest stretches in detail.
    md << "\n## Longest stretch without anything new to buy\n\n"
          "| seed | from (min) | to (min) | length (min) | affordable (min) | after | until |\n"
          "|---:|---:|---:|---:|---:|---|---|\n";
    for (const BalanceRun& run : runs_) {
        const BalanceStretch s = LongestStretch(run);
        md << "| " << run.seed << " | " << Fixed(s.from / 60.0, 1) << " | " << Fixed(s.to / 60.0, 1) << " | "
           << Fixed(s.Seconds() / 60.0, 1) << " | " << Fixed(s.affordableSeconds / 60.0, 1) << " | "
           << s.after << " | " << s.before << " |\n";
    }

    // Unlock minutes: one row per purchase any seed made, by median minute, then by the first seed to get it.
    md << "\n## Minute of each unlock\n\n";
    std::map<std::string, std::vector<std::optional<double>>> byLabel;
    for (std::size_t r = 0; r < n; ++r) {
        const std::vector<std::string> labels = UnlockLabels(runs_[r]);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            auto& values = byLabel[labels[i]];
            // Gives the label a slot for every seed, empty until filled. Later seeds find the
            // vector already at this size, and one that lacks the purchase keeps its empty slot,
            // which Median sorts as "never".
            values.resize(n);
            const double minute = runs_[r].unlocks[i].second / 60.0;
            if (!values[r] || minute < *values[r]) values[r] = minute;
        }
    }
    struct UnlockRow {
        std::string label;
        std::vector<std::optional<double>> values;
        std::optional<double> median;
        double first = 0.0;
        std::size_t reached = 0;
    };
    std::vector<UnlockRow> rows;
    for (auto& [label, values] : byLabel) {
        // 1e300 is only a starting value for the minimum. Each label came from at least one run,
        // so the loop below replaces it with a real minute.
        UnlockRow u{label, values, Median(values), 1e300, 0};
        for (const auto& v : values)
            if (v) {
                u.first = std::min(u.first, *v);
                ++u.reached;
            }
        rows.push_back(std::move(u));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const UnlockRow& a, const UnlockRow& b) {
        // Rows with a median come first, in ascending order; those without follow, ordered by the
        // earliest seed. The map supplied the rows sorted by label and the sort is stable, so
        // complete ties stay in label order.
        if (a.median.has_value() != b.median.has_value()) return a.median.has_value();
        if (a.median && *a.median != *b.median) return *a.median < *b.median;
        return a.first < b.first;
    });
    header("unlock");
    for (const UnlockRow& u : rows) row(u.label, u.values, 1);
    if (rows.empty()) md << "\nNo run bought anything.\n";

    // Rates over time.
    auto rateTable = [&](const std::string& title, auto rate, int decimals) {
        md << "\n## " << title << "\n\n";
        header("minutes");
        // windowMinutes_ must be positive, or the loop would not advance. The last window is cut
        // at the end: 25 minutes in windows of 10 give 0–10, 10–20 and 20–25.
        for (int from = 0; from < minutes; from += windowMinutes_) {
            const int to = std::min(minutes, from + windowMinutes_);
            std::vector<std::optional<double>> values;
            for (const BalanceRun& run : runs_) values.push_back(rate(run, from, to));
            row(std::to_string(from) + "–" + std::to_string(to), values, decimals);
        }
        std::vector<std::optional<double>> whole;
        // Needs a mark at the longest run's last minute, so a run whose timeline stops earlier
        // shows a dash in this row.
        for (const BalanceRun& run : runs_) whole.push_back(rate(run, 0, minutes));
        row("whole run", whole, decimals);
    };
    rateTable("Money earned per minute", &BalanceReport::MoneyRate, 0);
    rateTable("Customers served per minute", &BalanceReport::CustomersRate, 1);

    // Money held, to see saving up and spending.
    md << "\n## Money held at the end of each window\n\n";
    header("minute");
    // A longest run of less than one minute makes `to` 0, and the table stays without rows.
    for (int to = std::min(minutes, windowMinutes_); to > 0 && to <= minutes; to += windowMinutes_) {
        std::vector<std::optional<double>> values;
        for (const BalanceRun& run : runs_) values.push_back(TotalAt(run, to, &BalanceMinute::money));
        row(std::to_string(to), values, 0);
        // Makes the last row fall on the final minute when the length is no multiple of the
        // window. With 25 minutes and windows of 10, after 20 `to` is set to 15, and the loop's
        // step brings it to 25; the next step, 35, ends the loop.
        if (to < minutes && to + windowMinutes_ > minutes) to = minutes - windowMinutes_;
    }
    return md.str();
}
