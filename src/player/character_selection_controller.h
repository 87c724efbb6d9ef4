#pragma once

#include "platform/component.h"

/// Character skins bought and chosen (filled in with power-ups and skins).
class CharacterSelectionController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
};
