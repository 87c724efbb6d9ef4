/*
 * Shows the sign through a clock that the caller owns and passes by reference, so holders with
 * separate clocks do not silence one another.
 */
#include "player/max_text.h"

#include "platform/time.h"
#include "ui/floating_text_controller.h"
#include "ui/floating_text_style.h"

FloatingTextBaseBehaviour* MaxText::Spawn(const platform::Vector3& holderPosition, float& nextTime,
                                          bool stays) {
    const float now = platform::Time::time();
    if (now < nextTime) return nullptr;
    // A refused call leaves the clock untouched, so repeated calls cannot postpone the next sign.
    nextTime = now + MIN_INTERVAL;
    return FloatingTextController::SpawnFloatingText(FloatingTextStyle::Max, "MAX", holderPosition + Offset(),
                                                     stays);
}
