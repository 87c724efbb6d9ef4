/*
 * Holds the frame clock's shared values and returns them to their start-up state for a new run.
 */
#include "platform/time.h"

namespace platform {

float Time::deltaTime_ = 0.0f;
float Time::unscaledDeltaTime_ = 0.0f;
float Time::time_ = 0.0f;
float Time::unscaledTime_ = 0.0f;
float Time::fixedDeltaTime_ = 0.02f;
float Time::fixedTime_ = 0.0f;
float Time::timeScale_ = 1.0f;
long long Time::frameCount_ = 0;
bool Time::inFixedStep_ = false;

void Time::Reset(float fixedDeltaTime) {
    deltaTime_ = unscaledDeltaTime_ = time_ = unscaledTime_ = fixedTime_ = 0.0f;
    // The caller chooses the step, so the initial 0.02 lasts only until the first Reset.
    fixedDeltaTime_ = fixedDeltaTime;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace platform
