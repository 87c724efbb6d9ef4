#pragma once

#include "platform/event.h"

/// Bursts of the money pick-up effect over the player (PlayerBehavior::PlayMoneyPickUpParticle).
/// Payouts that shower the player (an ad-break reward, a briefcase, a level-up, a VIP bill) ask for a
/// stream. A stream is a bounded number of delayed bursts spread evenly over the window that thousands
/// of identical delayed calls would have covered (0.4 to 1.0 s): the particle effect restarts about
/// every frame either way, so the picture is the same while the tween scheduler stays small.
class MoneyBurst {
public:
    /// Bursts one stream schedules at most, whatever it was asked for.
    static constexpr int MAX_STREAM_BURSTS = 24;
    /// Bursts waiting at once at most, across overlapping streams.
    static constexpr int MAX_PENDING_BURSTS = 48;
    /// The window a stream's bursts fall in, in seconds of scaled time after the request.
    static constexpr float STREAM_START = 0.4f;
    static constexpr float STREAM_END = 1.0f;

    /// Replaces how one burst is played (by default the live player's money pick-up particle).
    static void SetPlayerBurst(platform::SimpleCallback playBurst);
    /// Back to the live player's particle.
    static void ClearPlayerBurst();
    /// True when a burst would show anything.
    static bool HasPlayerBurst();

    /// One burst now over the live player; nothing while there is none.
    static void Play();
    /// In place of `requestedBursts` bursts each after its own random 0.4–1.0 s: schedules
    /// min(requestedBursts, MAX_STREAM_BURSTS) bursts (fewer when MAX_PENDING_BURSTS are already
    /// waiting), one in each equal slice of the window at a random point of it. Returns how many.
    static int PlayStream(int requestedBursts);
    /// Bursts scheduled and not yet played.
    static int PendingBursts();
    /// Bursts played since start-up (for reports and tests).
    static int PlayedBursts();

    static void ResetStatics();
};
