#pragma once

#include "platform/component.h"

/// Upgrades with their saved levels (filled in with the economy).
class UpgradesController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
};
