#pragma once

#include "platform/component.h"

/// Item definitions and the item-type lookup (filled in with the shop floor).
class ItemController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
};
