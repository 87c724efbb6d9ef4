#pragma once

#include "platform/component.h"

/// Pools of the texts that float over the world (filled in with the economy).
class FloatingTextController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Inititalise() {}
};
