#pragma once

#include "platform/component.h"

/// Opens the level scene and owns the level's pools and spawn operations (filled in with the level).
class LevelController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
    /// The game reported itself loaded; nothing to do yet.
    static void OnGameLoaded() {}
};
