#pragma once

#include "platform/component.h"

namespace platform {
class Transform;
}

/// The shop-front effect of the starting zone when it opens: its open decoration appears with confetti
/// where the shop's pad stood.
class ShopOpenAnimation : public platform::Component {
public:
    /// Hash of the confetti effect.
    static int PARTICLE_CONFETTI_HASH();

    /// Where the shop's pad stood.
    platform::Transform* purchaseTransform = nullptr;

    /// Shows the open decoration of the zone's look (either kind) and plays the confetti 4 units above the
    /// pad's spot.
    void Animation();
};
