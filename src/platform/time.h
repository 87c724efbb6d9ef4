#pragma once

namespace platform {

/// Frame time as the game reads it. The engine writes it at the start of every tick.
class Time {
public:
    /// Scaled seconds of this frame (the fixed step while inside a fixed step).
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of this frame, unaffected by the time scale.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Scaled seconds since start-up.
    static float time() { return inFixedStep_ ? fixedTime_ : time_; }
    /// Real seconds since start-up (as the frames have reported them).
    static float unscaledTime() { return unscaledTime_; }
    static float realtimeSinceStartup() { return unscaledTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float fixedTime() { return fixedTime_; }
    static float timeScale() { return timeScale_; }
    /// Sets the global time scale (1 = normal, 0 = paused; negative values are treated as 0).
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static long long frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

private:
    friend class Engine;
    static void Reset(float fixedDeltaTime);

    static float deltaTime_, unscaledDeltaTime_, time_, unscaledTime_, fixedDeltaTime_, fixedTime_,
        timeScale_;
    static long long frameCount_;
    static bool inFixedStep_;
};

}  // namespace platform
