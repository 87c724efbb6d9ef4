#pragma once

#include <vector>

namespace Velmora {

/// A key of an AnimationCurve: the value at a time and the slopes on either side of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A curve asset: keys joined by cubic Hermite segments, clamped to the first and last key outside them.
/// Easing curves and the floating texts' scale curves are data of this kind.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat-tangent S curve from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// Value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    /// Adds a key, keeping the keys sorted by time.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Velmora
