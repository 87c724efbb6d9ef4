/*
 * Stores the fill fraction, turning NaN into 0 before clamping.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

}  // namespace platform
