#pragma once

#include "core/save/date_time.h"

class Level;
class Zone;

/// What the shop's hired staff earned while the game was closed. A zone earns on its own only with both a
/// hired cashier at its till and hired workers to keep its racks stocked: its customers then buy at the
/// pace its workers restock (never faster than its spawner sends them), at the average price of its open
/// racks times the profit multiplier. The time counts up to MAX_AWAY_SECONDS, and the sum is at most what
/// the earning zones' money piles can show.
class OfflineEarnings {
public:
    /// The longest absence that pays.
    static constexpr double MAX_AWAY_SECONDS = 2.0 * 60.0 * 60.0;
    /// Shorter absences (a restart, a move to the next shop) pay nothing.
    static constexpr double MIN_AWAY_SECONDS = 5.0 * 60.0;
    /// Sales a minute one worker's restocking keeps going.
    static constexpr double SALES_PER_WORKER_MINUTE = 4.0;
    /// A zone's spawner sends one customer every 3 s: the most a zone sells in a minute.
    static constexpr double MAX_SALES_PER_MINUTE = 20.0;

    /// Seconds from `lastExit` to `now` that count: none for a game never left, for an absence shorter than
    /// MIN_AWAY_SECONDS or for a clock set back before the last exit; at most MAX_AWAY_SECONDS.
    static double AwaySeconds(Velmora::DateTime lastExit, Velmora::DateTime now);
    /// Money a minute that `zone` earns by its staff alone (0 without a hired cashier or workers).
    static double ZoneRate(const Zone& zone);
    /// Money the piles of `zone` (its own and its open objects') can still show.
    static int ZoneRoom(const Zone& zone);
    /// Money the level's staff earned in `awaySeconds`, at most what the piles can show.
    static int Amount(const Level& level, double awaySeconds);
};
