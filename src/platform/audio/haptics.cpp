/*
 * Turns a pulse request into a clamped, time-stamped record, provided the vibration getter allows
 * it or none is set. The history is bounded, while a separate counter goes on past its capacity.
 */
#include "platform/audio/haptics.h"

#include <cmath>

#include "platform/math.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace platform {

namespace {
std::function<bool()> vibrationSource;
std::deque<HapticPulse> pulses;
int pulseCount = 0;

// NaN and infinities become 0, so a broken value gives no strength rather than full strength.
float Unit(float v) {
    return std::isfinite(v) ? Clamp01(v) : 0.0f;
}
}  // namespace

TOYSHOP_STATIC_RESET({
    vibrationSource = nullptr;
    pulses.clear();
    pulseCount = 0;
});

bool Haptics::Pulse(float intensity, float sharpness) {
    if (!IsVibrationEnabled()) return false;
    pulses.push_back({Unit(intensity), Unit(sharpness), Time::unscaledTime()});
    if (pulses.size() > HISTORY_CAPACITY) pulses.pop_front();
    ++pulseCount;
    return true;
}

void Haptics::SetVibrationSource(std::function<bool()> source) {
    vibrationSource = std::move(source);
}

bool Haptics::IsVibrationEnabled() {
    return !vibrationSource || vibrationSource();
}

const std::deque<HapticPulse>& Haptics::Pulses() {
    return pulses;
}

int Haptics::PulseCount() {
    return pulseCount;
}

void Haptics::ClearRecords() {
    pulses.clear();
    pulseCount = 0;
}

}  // namespace platform
