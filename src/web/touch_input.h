#pragma once

#include <functional>

namespace platform::web {

/// The page's size in CSS pixels and its device pixel ratio: pointer events come in CSS pixels from the
/// top-left, the game's screen is in device pixels from the bottom-left.
struct PageGeometry {
    float cssWidth = 1.0f;
    float cssHeight = 1.0f;
    float pixelRatio = 1.0f;
};

/// Feeds the page's touches and mouse to platform::Input as the game's one finger: the first touch down
/// is the finger (the floating stick follows it) and the touches that land while it is down are ignored,
/// as are their moves and lifts; the mouse's left button is the finger too, as on the desktop, while no
/// touch is down. Coordinates are CSS pixels from the page's top-left.
class TouchInput {
public:
    /// Where the page's size comes from (read at every event, so a resize or rotation is followed).
    void SetGeometrySource(std::function<PageGeometry()> source) { geometry_ = std::move(source); }

    /// A touch began; true when it became the finger.
    bool TouchStart(int id, float x, float y);
    void TouchMove(int id, float x, float y);
    /// A touch lifted (`cancelled`: the browser took it away, e.g. for a gesture).
    void TouchEnd(int id, float x, float y, bool cancelled);

    void MouseDown(int button, float x, float y);
    void MouseMove(float x, float y);
    void MouseUp(int button, float x, float y);

    /// While blocked (the game paused, a card over it) nothing new goes down; blocking lifts the finger.
    void SetBlocked(bool blocked);
    bool blocked() const { return blocked_; }
    /// Lifts the finger the game holds (a card took over the screen).
    void CancelPress();
    /// The finger is down (a touch or the mouse).
    bool pressed() const { return finger_ != NONE; }
    /// True when something touched or clicked the page since the last call (the browser lets a page
    /// start its sound only from such an event).
    bool TakeFirstGesture();

    /// CSS pixels from the top-left → screen pixels from the bottom-left.
    static void ToScreen(const PageGeometry& geometry, float x, float y, float& sx, float& sy);

private:
    static constexpr int NONE = -2;
    static constexpr int MOUSE = -1;

    bool Down(int finger, float x, float y);
    void Move(int finger, float x, float y);
    void Up(int finger, float x, float y);

    std::function<PageGeometry()> geometry_;
    int finger_ = NONE;
    bool blocked_ = false;
    bool gesture_ = false;
};

}  // namespace platform::web
