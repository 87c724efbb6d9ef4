#pragma once

#include <vector>

#include "platform/prefab.h"

/// Templates of the level's people: the player with its character models, the customers in several
/// looks and the VIP customers.
class CharacterTemplates {
public:
    /// Running speed of a customer (units per second).
    static constexpr float CUSTOMER_SPEED = 9.0f;

    /// The player: tagged "Player", a kinematic body with a small collider for the stations' triggers, the
    /// navigation agent it steers with and the player character, models taken from PlayerModels.
    static platform::Prefab Player();
    /// The player's character models (one per selectable character).
    static std::vector<platform::Prefab> PlayerModels();
    /// Customers that differ in shirt, trousers, skin, hair and hat.
    static std::vector<platform::Prefab> CustomerLooks();
    /// VIP customers: a lady and a gentleman in gold with crowns.
    static std::vector<platform::Prefab> VipLooks();
};
