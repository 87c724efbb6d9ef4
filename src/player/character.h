#pragma once

#include <string>

#include "core/save/record_fields.h"
#include "platform/prefab.h"

/// One character skin: its prices, how far the player got with unlocking it by videos, and whether it
/// is owned. The database holds one per skin; the same record is what the "CharacterSelection" entry saves.
struct Character {
    int index = 0;
    std::string name;
    /// Price in money.
    int currencyPrice = 0;
    /// Rewarded videos (or skip-its) that unlock it.
    int rewardedAdPrice = 0;
    int adsWatched = 0;
    bool isUnlocked = false;
    TOYSHOP_RECORD_FIELDS(index, name, currencyPrice, rewardedAdPrice, adsWatched, isUnlocked)

    /// The display model on the selection stage (not saved).
    platform::Prefab model;

    /// Owned: bought, or enough videos watched for `entry`'s price (the database entry of this skin).
    bool IsOwned(const Character& entry) const { return isUnlocked || adsWatched >= entry.rewardedAdPrice; }
};
