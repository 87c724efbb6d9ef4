#pragma once

/// Tuning of the floor power-ups, read from "power_ups.json" (defaults are the game's own numbers).
struct PowerUpSettings {
    /// Seconds after the HUD's start before the first search (only once the tutorial is done).
    float firstSearchDelay = 2.0f;
    /// Seconds a board ride lasts.
    int boardSeconds = 60;
    /// Seconds before a new area of a kind is placed after a ride ends or the briefcase is claimed.
    int respawnSeconds = 30;
    /// Money in the briefcase.
    int briefcaseMoney = 500;
    /// Seconds out of view before an area moves.
    float unseenSeconds = 10.0f;
    /// Seconds before a moved area is placed again.
    int movedRespawnSeconds = 10;
    /// Seconds after the tutorial's end before the skip-it ticket appears.
    float skipItAreaDelay = 5.0f;
};
