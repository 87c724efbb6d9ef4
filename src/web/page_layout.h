#pragma once

#include "platform/screen.h"
#include "web/touch_input.h"

namespace platform::web {

/// What the page's style says about the notch and rounded corners: the CSS safe-area insets, in CSS pixels.
struct SafeInsets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
};

/// The screen the game sees on a page: the canvas's size in device pixels, its density and its safe area.
struct PageScreen {
    int width = 1;
    int height = 1;
    float dpi = 160.0f;
    Rect safeArea;

    /// Phones and tablets lay CSS pixels out at about 160 to the inch (a density-independent pixel), which
    /// is what the HUD's tablet test needs: a 390 × 844 phone is a 5.8-inch phone, an 820 × 1180 tablet a
    /// 9-inch tablet.
    static constexpr float CSS_PIXELS_PER_INCH = 160.0f;

    /// The screen of a canvas of `geometry` with `insets` (a pair of insets that would leave no room
    /// between them counts as none).
    static PageScreen From(const PageGeometry& geometry, const SafeInsets& insets);
    /// Hands it to platform::Screen.
    void Apply() const;
    friend bool operator==(const PageScreen&, const PageScreen&) = default;
};

}  // namespace platform::web
