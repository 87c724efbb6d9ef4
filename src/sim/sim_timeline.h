#pragma once

#include <vector>

#include <nlohmann/json.hpp>

/// What the shop offered at one moment: the open money pads (unblocked, shown, price not yet reached) and
/// what the open offices sell (the next worker, the next level of each upgrade).
struct PadOffer {
    /// Open pads and office offers.
    int openPads = 0;
    /// Smallest remaining price among them; -1 with no open pad.
    int cheapestPad = -1;
    /// Money held at that moment.
    int money = 0;
    /// Some open pad's remaining price is within the money held.
    bool Affordable() const { return openPads > 0 && cheapestPad <= money; }
};

/// The run's progress over time, for balancing: one row per simulated minute with the running totals,
/// and the spans of seconds in which something was affordable. Fed once per simulated second.
class SimTimeline {
public:
    /// Running totals at a sample.
    struct Totals {
        long long moneyEarned = 0;
        long long moneySpent = 0;
        long long customersServed = 0;
        long long unlocks = 0;
    };

    /// A sample at whole simulated second `second`; on a minute mark it also closes that minute's row.
    void Second(long long second, const PadOffer& offer, const Totals& totals);

    /// [{minute, money, moneyEarned, moneySpent, customersServed, unlocks, openPads, cheapestPad,
    ///   affordableSeconds}, …]; the totals are running sums since the start of the run.
    nlohmann::ordered_json Rows() const;
    /// [[fromSecond, toSecond], …]: half-open spans of samples with an affordable pad; one still open
    /// ends at the last sample's next second.
    nlohmann::ordered_json AffordableSpans() const;

private:
    struct Row {
        long long minute = 0;
        PadOffer offer;
        Totals totals;
        int affordableSeconds = 0;
    };
    std::vector<Row> rows_;
    std::vector<std::pair<long long, long long>> spans_;
    long long openSince_ = -1;  // start of the affordable span still going, -1 without one
    long long lastSecond_ = 0;
    int affordableThisMinute_ = 0;
};
