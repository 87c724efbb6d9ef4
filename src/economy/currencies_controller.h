#pragma once

#include "platform/component.h"

/// Money and skip-its with their saved amounts (filled in with the economy).
class CurrenciesController : public platform::Component {
public:
    /// Called once by the game controller in the fixed start-up order.
    void Initialise() {}
};
