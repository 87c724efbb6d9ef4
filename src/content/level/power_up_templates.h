#pragma once

#include "content/level/character_templates.h"

#include <vector>

#include "platform/prefab.h"
#include "player/power_up_settings.h"

class LevelController;
struct PlayerData;

/// Templates of the player's extras: the floor areas of the board and briefcase power-ups and of the
/// skip-it ticket (flat ring-bordered pads with a floating model, triggers only, so nobody walks around
/// them), and the character-selection stage with one display model per skin.
class PowerUpTemplates {
public:
    /// A board area holding both boards' models (the HUD shows one).
    static platform::Prefab BoardArea(const PowerUpSettings& settings);
    /// A money-briefcase area.
    static platform::Prefab BriefcaseArea(const PowerUpSettings& settings);
    /// The skip-it ticket.
    static platform::Prefab SkipItArea();
    /// The selection stage: pedestal, light, camera points and a display model per skin model.
    static platform::Prefab SelectionStage(const std::vector<platform::Prefab>& models);

    /// Gives the level controller the player with the data's skins, the selection stage and the areas,
    /// where it has none yet.
    static void Setup(LevelController& controller, const PlayerData& data,
                      const CharacterTemplates::PlayerEffects& effects = {});
};
