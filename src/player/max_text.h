#pragma once

#include "platform/math.h"

class FloatingTextBaseBehaviour;

/// The "MAX" sign over whoever takes no more load: the player with full hands, a dispenser with every
/// spawn point taken. Shown in the floating texts' `Max` style; each holder keeps its own clock so a
/// holder shows at most one sign per second.
class MaxText {
public:
    /// Seconds before the same holder may show the next sign.
    static constexpr float MIN_INTERVAL = 1.0f;

    /// Where the sign stands relative to its holder's position.
    static platform::Vector3 Offset() { return {0.0f, 9.0f, -1.0f}; }

    /// Shows "MAX" over `holderPosition` unless `nextTime` (the holder's clock) is still ahead, and moves
    /// that clock on. `stays` keeps the sign up until its owner hides it (the dispenser's mode); otherwise
    /// it pops up and goes by itself. The sign shown, or none.
    static FloatingTextBaseBehaviour* Spawn(const platform::Vector3& holderPosition, float& nextTime,
                                            bool stays);
};
