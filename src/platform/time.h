#pragma once

namespace platform {

/// Frame time as the game reads it. The engine writes it at the start of every tick.
/// The clocks run in double precision and are handed out as float: summed in float, a frame of 1/60 s
/// rounds to a different length than a fixed step of 0.02 s, so after half an hour of play the clock seen
/// inside a physics step drifted seconds away from the frame clock, and a wait started from a trigger
/// contact lasted that much longer.
class Time {
public:
    /// Scaled seconds of this frame (the fixed step while inside a fixed step).
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of this frame, unaffected by the time scale.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Scaled seconds since start-up.
    static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    /// Real seconds since start-up (as the frames have reported them).
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float timeScale() { return timeScale_; }
    /// Sets the global time scale (1 = normal, 0 = paused; negative values are treated as 0).
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// The speed the game runs at when nothing holds it back: 1 unless the player asked for another (toyshop
    /// --time-scale). Whatever changes the scale for a while (the loading screen) comes back to this one.
    static float normalTimeScale() { return normalTimeScale_; }
    static void SetNormalTimeScale(float scale) { normalTimeScale_ = scale < 0.0f ? 0.0f : scale; }
    static long long frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

private:
    friend class Engine;
    static void Reset(float fixedDeltaTime);

    static float deltaTime_, unscaledDeltaTime_, fixedDeltaTime_, timeScale_, normalTimeScale_;
    static double time_, unscaledTime_, fixedTime_;
    /// Fixed steps run so far: the fixed clock is their count times the step, with no sum to round.
    static long long fixedSteps_;
    static long long frameCount_;
    static bool inFixedStep_;
};

}  // namespace platform
