#pragma once

namespace platform {
class Engine;
}

namespace platform::desktop {

class InputBridge;

/// The part of a window frame that decides whether the game runs: Esc pauses and resumes, an iconified
/// window pauses, F1 toggles the developer overlay, losing the focus lets go of everything; then the
/// game ticks unless paused. The components hear OnApplicationPause only when the paused state really
/// changes. Kept apart from the window so that it can be driven by a test through the same InputBridge.
class DesktopLoop {
public:
    DesktopLoop(Engine& engine, InputBridge& input) : engine_(engine), input_(input) {}

    /// Takes the window's keys of this frame, then ticks the game by `dt` seconds unless it is paused.
    /// True when the game ticked.
    bool Step(float dt, bool iconified);
    /// Paused by Esc (the pause card shows).
    bool paused() const { return paused_; }
    /// Paused by Esc or by the window being iconified.
    bool halted() const { return paused_ || iconified_; }
    /// The developer overlay is showing.
    bool overlayVisible = false;

private:
    void Apply(bool paused, bool iconified);

    Engine& engine_;
    InputBridge& input_;
    bool paused_ = false;
    bool iconified_ = false;
};

}  // namespace platform::desktop
