#include "web/page_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

PageScreen PageScreen::From(const PageGeometry& g, const SafeInsets& insets) {
    const float k = g.pixelRatio > 0.0f ? g.pixelRatio : 1.0f;
    PageScreen s;
    s.width = std::max(1, static_cast<int>(std::lround(g.cssWidth * k)));
    s.height = std::max(1, static_cast<int>(std::lround(g.cssHeight * k)));
    s.dpi = CSS_PIXELS_PER_INCH * k;
    auto clean = [k](float v) { return std::isfinite(v) && v > 0.0f ? v * k : 0.0f; };
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    float left = clean(insets.left), right = clean(insets.right), top = clean(insets.top),
          bottom = clean(insets.bottom);
    // Insets that would leave nothing between them are not a notch but a page in the middle of changing
    // size: that side counts as clear rather than squeezing the HUD to nothing.
    if (left + right >= w) left = right = 0.0f;
    if (top + bottom >= h) top = bottom = 0.0f;
    // The screen's origin is bottom-left: the bottom inset lifts the area, the top one shortens it.
    s.safeArea = Rect{left, bottom, w - left - right, h - top - bottom};
    return s;
}

void PageScreen::Apply() const {
    Screen::SetResolution(width, height);
    Screen::SetDpi(dpi);
    Screen::SetSafeArea(safeArea);
    Screen::SetOrientation(ScreenOrientation::Portrait);
}

}  // namespace platform::web
