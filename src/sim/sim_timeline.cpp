/*
 * Turns one sample per simulated second into rows per minute and spans of affordable seconds,
 * which the two getters return as JSON.
 */
#include "sim/sim_timeline.h"

void SimTimeline::Second(long long second, const PadOffer& offer, const Totals& totals) {
    lastSecond_ = second;
    if (offer.Affordable()) {
        ++affordableThisMinute_;
        if (openSince_ < 0) openSince_ = second;
    } else if (openSince_ >= 0) {
        // The span ends before this second, the first one without an offer: affordable at 10, 11
        // and 12 but not at 13 is stored as 10, 13.
        spans_.emplace_back(openSince_, second);
        openSince_ = -1;
    }
    // Second 0 also divides by 60, but no minute has passed yet; second 120 closes the row of
    // minute 2.
    if (second <= 0 || second % 60 != 0) return;
    rows_.push_back({second / 60, offer, totals, affordableThisMinute_});
    affordableThisMinute_ = 0;
}

nlohmann::ordered_json SimTimeline::Rows() const {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const Row& r : rows_) {
        nlohmann::ordered_json row;
        row["minute"] = r.minute;
        row["money"] = r.offer.money;
        row["moneyEarned"] = r.totals.moneyEarned;
        row["moneySpent"] = r.totals.moneySpent;
        row["customersServed"] = r.totals.customersServed;
        row["unlocks"] = r.totals.unlocks;
        row["openPads"] = r.offer.openPads;
        // Null keeps the -1 of "no open pad" from reading as a price.
        row["cheapestPad"] = r.offer.openPads > 0 ? nlohmann::ordered_json(r.offer.cheapestPad) : nullptr;
        row["affordableSeconds"] = r.affordableSeconds;
        rows.push_back(row);
    }
    return rows;
}

nlohmann::ordered_json SimTimeline::AffordableSpans() const {
    nlohmann::ordered_json spans = nlohmann::ordered_json::array();
    for (const auto& [from, to] : spans_) spans.push_back({from, to});
    if (openSince_ >= 0) spans.push_back({openSince_, lastSecond_ + 1});
    return spans;
}
