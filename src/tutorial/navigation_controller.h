#pragma once

#include "platform/component.h"

/// Pools of the navigation arrows that point the way to goals (filled in with the tutorial).
class NavigationController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
};
