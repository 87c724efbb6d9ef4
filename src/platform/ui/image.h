#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

/// A rectangle painted with a colour and, optionally, a sprite the renderer knows by id (icons,
/// rings, buttons). A filled image shows only `fillAmount` of itself, for bars and radial timers.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    /// Sprite id; empty paints a plain rectangle.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where a fill starts: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top; radial
    /// fills 0 = bottom, 1 = right, 2 = top, 3 = left (Radial90: the corner, counter-clockwise from
    /// bottom-left).
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
