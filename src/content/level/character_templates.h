#pragma once

#include <cstdint>
#include <vector>

#include "platform/prefab.h"

/// Templates of the level's people: the player with its character models, the customers in several
/// looks and the VIP customers.
class CharacterTemplates {
public:
    /// Running speed of a customer (units per second).
    static constexpr float CUSTOMER_SPEED = 9.0f;

    /// A person's colours (0xRRGGBB) and headwear (0 hair, 1 cap, 2 hat, 3 bun).
    struct Look {
        std::uint32_t shirt = 0xFFFFFF, trousers = 0x333333, skin = 0xF1C27D, hair = 0x333333;
        int hat = 0;
    };

    /// The player's own effects, by template; an invalid one is left out.
    struct PlayerEffects {
        /// Plays while money flows into a pad.
        platform::Prefab moneySpend;
        /// Replayed whenever money is collected.
        platform::Prefab moneyPickUp;
        /// Footstep dust, played at the foot that steps while running.
        platform::Prefab stepDust;
    };
    /// The names of those effects in the particles file.
    static constexpr const char* MONEY_SPEND_EFFECT = "Money Spend";
    static constexpr const char* MONEY_PICK_UP_EFFECT = "Money Pick Up";
    static constexpr const char* STEP_DUST_EFFECT = "Step Dust";

    /// The player: tagged "Player", a kinematic body with a small collider for the stations' triggers, the
    /// navigation agent it steers with and the player character, models taken from PlayerModels.
    static platform::Prefab Player();
    /// The same with the given character models (one per skin) and effects.
    static platform::Prefab Player(std::vector<platform::Prefab> models, PlayerEffects effects = {});
    /// The player's character models (one per selectable character).
    static std::vector<platform::Prefab> PlayerModels();
    /// One character model per look, by skin index.
    static std::vector<platform::Prefab> PlayerModels(const std::vector<Look>& looks);
    /// Customers that differ in shirt, trousers, skin, hair and hat.
    static std::vector<platform::Prefab> CustomerLooks();
    /// VIP customers: a lady and a gentleman in gold with crowns.
    static std::vector<platform::Prefab> VipLooks();
};
