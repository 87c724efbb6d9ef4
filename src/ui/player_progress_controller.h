#pragma once

#include "platform/component.h"

/// The player's level and task progress shown on the HUD (filled in with player progress).
class PlayerProgressController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
};
