#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace platform {

/// One haptic pulse that was given.
struct HapticPulse {
    float intensity = 0.0f;
    float sharpness = 0.0f;
    /// Real seconds since start-up.
    float time = 0.0f;
};

/// The phone's vibration motor: short pulses of an intensity and a sharpness (both 0..1), given only
/// while the user's `Vibration` setting is on. There is no motor on the build machine, so pulses are
/// recorded for tests and the simulator.
///
/// The Vibration setting lives with the user settings in the game layer: start-up hands in a getter
/// with SetVibrationSource (without one, vibration counts as on, the setting's default).
class Haptics {
public:
    static constexpr std::size_t HISTORY_CAPACITY = 1024;

    /// Gives a pulse when vibration is on; returns whether it did. Values are clamped to 0..1.
    static bool Pulse(float intensity, float sharpness);
    static void SetVibrationSource(std::function<bool()> source);
    static bool IsVibrationEnabled();

    /// The most recent pulses, oldest first.
    static const std::deque<HapticPulse>& Pulses();
    /// Pulses given since start-up (or the last ClearRecords).
    static int PulseCount();
    static void ClearRecords();
};

}  // namespace platform
