#pragma once

#include <cstdint>

#include "platform/math.h"

namespace platform {

/// The game's one random generator (xoshiro256**), seeded by the engine so a run is reproducible.
/// Range rules, written once here: floats are inclusive of both ends, ints exclude the upper bound.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void InitState(std::uint64_t seed);
    /// Float in [min, max], both ends included; returns `min` when max < min.
    static float Range(float min, float max);
    /// Int in [min, max), upper bound excluded; returns `min` when max <= min.
    static int Range(int min, int max);
    /// Float in [0, 1].
    static float value();
    /// A point inside the unit circle.
    static Vector2 insideUnitCircle();
    /// A point inside the unit sphere.
    static Vector3 insideUnitSphere();
    /// Raw 64 random bits.
    static std::uint64_t NextBits();

private:
    static std::uint64_t state_[4];
};

}  // namespace platform
