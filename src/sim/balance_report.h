#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class DataNode;

/// One purchase of a run, as its report lists it.
struct BalanceUnlock {
    std::string kind;
    int zone = -1;
    std::string name;
    double second = 0.0;
    /// The level it happened in (0 for reports from before there were levels).
    int level = 0;
    /// What it cost, where the report knows.
    int price = 0;
};

/// One row of a run's timeline: running totals at the end of a simulated minute.
struct BalanceMinute {
    int minute = 0;
    long long money = 0;
    long long moneyEarned = 0;
    long long customersServed = 0;
};

/// What the balance report needs of one toyshop-sim report.
struct BalanceRun {
    /// The report file (for messages).
    std::string file;
    long long seed = 0;
    /// The autopilot's pace ("steady" when the report does not say).
    std::string pace = "steady";
    double simSeconds = 0.0;
    long long money = 0;
    long long customersServed = 0;
    std::vector<BalanceUnlock> unlocks;
    std::vector<BalanceMinute> timeline;
    /// Half-open [from, to) seconds in which some open pad was affordable.
    std::vector<std::pair<double, double>> affordableSpans;
    std::size_t problems = 0;
    std::size_t errors = 0;
};

/// The longest time a run went without buying anything.
struct BalanceStretch {
    double from = 0.0, to = 0.0;
    /// The purchase that opened the stretch, or "start of the run".
    std::string after;
    /// The purchase that closed it, or "end of the run".
    std::string before;
    /// Seconds of the stretch in which something was affordable.
    double affordableSeconds = 0.0;
    double Seconds() const { return to - from; }
};

/// The balancing summary of several autopilot runs: per seed and as a median, the minute of each
/// unlock, money earned and customers served per minute over time, and the longest stretch without a
/// purchase; written as Markdown. Reports that cannot be read are listed, not dropped silently.
class BalanceReport {
public:
    /// Reads one report; false with one line naming the file and what is wrong (the line is also
    /// kept for the summary).
    bool AddFile(const std::string& path, std::string& error);
    /// Reads a report already parsed; false with `error` when a member is missing or of a wrong type.
    bool AddReport(const DataNode& root, std::string& error);
    /// Adds a run as it is.
    void AddRun(BalanceRun run);

    /// Minutes per row of the rate tables (5 unless set; at least 1).
    void SetWindowMinutes(int minutes) { windowMinutes_ = minutes < 1 ? 1 : minutes; }

    /// The whole summary.
    std::string Markdown() const;

    const std::vector<BalanceRun>& runs() const { return runs_; }
    const std::vector<std::string>& failures() const { return failures_; }

    /// Median of `values` where an absent value counts as later than every present one (a seed that
    /// never got there); none when the middle falls on an absent value or there are no values.
    static std::optional<double> Median(std::vector<std::optional<double>> values);
    /// The longest gap between consecutive purchases of `run`, the start and the end of the run
    /// counting as bounds; the earliest of equal gaps.
    static BalanceStretch LongestStretch(const BalanceRun& run);
    /// Money earned per minute over [fromMinute, toMinute) from the timeline; none when the
    /// timeline does not reach toMinute.
    static std::optional<double> MoneyRate(const BalanceRun& run, int fromMinute, int toMinute);
    /// Customers served per minute over [fromMinute, toMinute), as MoneyRate.
    static std::optional<double> CustomersRate(const BalanceRun& run, int fromMinute, int toMinute);
    /// The label an unlock row goes by: "<kind> · zone <z> · <name>", with "(n)" for the n-th repeat; a
    /// later level's purchases begin with "level <n> · ".
    static std::vector<std::string> UnlockLabels(const BalanceRun& run);

    /// The second of the last zone or object bought in `level`; none when nothing was.
    static std::optional<double> LevelComplete(const BalanceRun& run, int level);
    /// The second zone `zone` of `level` opened; none when it did not.
    static std::optional<double> ZoneOpened(const BalanceRun& run, int level, int zone);
    /// The second the run moved on to `level`; none when it did not.
    static std::optional<double> LevelReached(const BalanceRun& run, int level);
    /// The longest time in [0, until) in which nothing was affordable (no pad or office offer within the
    /// money held), in seconds.
    static double LongestUnaffordable(const BalanceRun& run, double until);
    /// For every zone or object bought after `fromMinute` with a known price: its price in minutes of the
    /// money earned over the five minutes before it.
    static std::vector<double> PriceInMinutesOfIncome(const BalanceRun& run, double fromMinute);

private:
    std::vector<BalanceRun> runs_;
    std::vector<std::string> failures_;
    int windowMinutes_ = 5;
};
