#pragma once

#include "platform/component.h"

/// The current tutorial stage and the tutorial's notifications (filled in with the economy).
class TutorialController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
};
