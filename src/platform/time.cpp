/*
 * Holds the process-wide clock state behind Time's getters, which Reset returns to its starting
 * values.
 */
#include "platform/time.h"

namespace platform {

float Time::deltaTime_ = 0.0f;
float Time::unscaledDeltaTime_ = 0.0f;
double Time::time_ = 0.0;
double Time::unscaledTime_ = 0.0;
float Time::fixedDeltaTime_ = 0.02f;
double Time::fixedTime_ = 0.0;
long long Time::fixedSteps_ = 0;
float Time::timeScale_ = 1.0f;
float Time::normalTimeScale_ = 1.0f;
long long Time::frameCount_ = 0;
bool Time::inFixedStep_ = false;

void Time::Reset(float fixedDeltaTime) {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = unscaledTime_ = fixedTime_ = 0.0;
    // Cleared together with fixedTime_, which is this count times the step: 50 steps of 0.02 s
    // give 1 s.
    fixedSteps_ = 0;
    fixedDeltaTime_ = fixedDeltaTime;
    // Any scale set before Reset is lost, a player's chosen normal speed included.
    timeScale_ = normalTimeScale_ = 1.0f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace platform
