#pragma once

#include "platform/math.h"

namespace platform {

/// A rectangle in screen pixels (origin bottom-left).
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// The display the game draws to: size in pixels (a phone's 1080 × 1920 portrait by default), dots
/// per inch, the safe area clear of notches, orientation. The desktop window updates it on resize.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    /// Safe area in pixels; the whole screen unless set.
    static Rect safeArea() { return hasSafeArea_ ? safeArea_ : Rect{0, 0, float(width_), float(height_)}; }
    static ScreenOrientation orientation() {
        return width_ > height_ ? ScreenOrientation::LandscapeLeft : orientation_;
    }
    static int currentRefreshRate() { return refreshRate_; }
    /// Whether the screen may dim or sleep (the game keeps it awake).
    static bool sleepAllowed() { return sleepAllowed_; }

    static void SetResolution(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void SetSafeArea(const Rect& area) {
        safeArea_ = area;
        hasSafeArea_ = true;
    }
    static void ClearSafeArea() { hasSafeArea_ = false; }
    static void SetOrientation(ScreenOrientation o) { orientation_ = o; }
    static void SetRefreshRate(int hz) { refreshRate_ = hz; }
    static void SetSleepAllowed(bool allowed) { sleepAllowed_ = allowed; }
    /// Back to the phone defaults (the engine does this when it starts).
    static void Reset() {
        width_ = 1080;
        height_ = 1920;
        dpi_ = 420.0f;
        hasSafeArea_ = false;
        orientation_ = ScreenOrientation::Portrait;
        refreshRate_ = 60;
        sleepAllowed_ = true;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 420.0f;
    static inline Rect safeArea_{};
    static inline bool hasSafeArea_ = false;
    static inline ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    static inline int refreshRate_ = 60;
    static inline bool sleepAllowed_ = true;
};

}  // namespace platform
