#pragma once

namespace platform {
class Engine;
}

namespace platform::web {

class TouchInput;

/// The part of a page's frame that decides whether the game runs: a hidden tab pauses it (the components
/// hear OnApplicationPause) and has the save and prefs written at once, since a phone may close a hidden
/// tab without another word; the finger is let go. Kept apart from the browser so a test can drive it.
class PageLoop {
public:
    PageLoop(Engine& engine, TouchInput& input) : engine_(engine), input_(input) {}

    /// The tab was hidden or shown again.
    void SetHidden(bool hidden);
    bool hidden() const { return hidden_; }
    /// Ticks the game by `dt` seconds unless the tab is hidden; true when it ticked.
    bool Step(float dt);

private:
    Engine& engine_;
    TouchInput& input_;
    bool hidden_ = false;
};

}  // namespace platform::web
