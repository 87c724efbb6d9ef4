#pragma once

#include "platform/component.h"

/// A trigger volume that tells which zone the player has walked into.
class ZoneDetect : public platform::Component {
public:
    /// Zone index written to the player's current zone.
    int Id = 0;

    void OnTriggerEnter(platform::Collider& other) override;
};
