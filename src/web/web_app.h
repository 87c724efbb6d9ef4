#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/game_session.h"
#include "render/ad_card.h"
#include "render/frame_renderer.h"
#include "sim/sim_run.h"
#include "sound/audio_output.h"
#include "web/page_layout.h"
#include "web/page_loop.h"
#include "web/touch_input.h"

namespace platform::web {

/// How the page was asked to run (its address's query: `?new=1&seed=7&timeScale=2`, or
/// `?bot=1&seconds=180&speed=60`).
struct WebOptions {
    SessionOptions session;
    /// The autopilot plays a simulated run in fixed 1/60 s frames (the headless game's), drawn as it goes,
    /// and publishes the run's report as window.toyshop.report once `seconds` have been played.
    bool bot = false;
    double seconds = 180.0;
    /// Simulated frames per drawn frame while the autopilot plays.
    int speed = 1;
    /// Game speed while a person plays (1 = normal), as the desktop's --time-scale.
    float timeScale = 1.0f;
    /// The game moves only when the page asks (Step), in fixed 1/60 s frames, and draws only when asked:
    /// a test drives it so, and plays the same game however fast or slowly the browser draws.
    bool stepped = false;
};

/// The game in a browser page: a WebGL 2 canvas filling the page at the device pixel ratio, touch and
/// mouse as the finger, sound once the first touch allows it, vibration, a pause while the tab is hidden,
/// and the data folder kept in the page's persistent storage. The browser calls Frame once per display
/// refresh.
class WebApp {
public:
    /// Creates the GL context and starts the game; false with `error` set to one line.
    bool Start(const WebOptions& options, std::string& error);
    /// One animation frame: input, the game's tick(s), the picture, sound.
    void Frame();
    /// Stepped mode: ticks `frames` fixed frames now (none while the tab is hidden), draws the picture
    /// once after them when `draw` is set, and returns Sight().
    std::string Step(int frames, bool draw);

    /// What a test can see of the game, as JSON (see Sight()).
    std::string Sight();

private:
    void InstallCallbacks();
    /// Hands the page's loop, screen and modules to the running engine (after the start and after every
    /// start again: the game moving to another level replaces the engine).
    void AttachToEngine();
    /// Starts the game again from its save when it asked to (the session; a SimRun does it itself).
    bool FollowRestart();
    void FollowPageSize();
    void Draw(float realDt);
    /// What follows a drawn frame: its count, and the first frame's note to the page.
    void Drawn();
    /// Sound, haptics and the copy to storage after the frame's tick.
    void AfterTick();
    /// The loading screen puts the game at normal speed once it is done; a speed asked for comes after.
    void ApplyTimeScaleOnce();
    /// An ad is playing full screen (the card covers the game, drawn or not).
    static bool AdPlaying();
    void GiveHaptics();
    void PublishReportOnce();
    Engine& engine();

    WebOptions options_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<SimRun> run_;
    TouchInput input_;
    std::unique_ptr<PageLoop> loop_;
    /// The engine the loop was made for.
    Engine* attached_ = nullptr;
    render::FrameRenderer renderer_;
    render::AdCard adCard_;
    sound::AudioOutput audio_;
    PageScreen screen_;
    double lastMs_ = 0.0;
    double startMs_ = 0.0;
    /// Frames drawn.
    int frames_ = 0;
    /// Touch events the canvas has had (a test waits for its own to arrive before it steps).
    int touchEvents_ = 0;
    /// What the last Frame cost, in milliseconds.
    float lastFrameMs_ = 0.0f;
    /// The game's share of it.
    float tickMs_ = 0.0f;
    float sceneMs_ = 0.0f;
    float imguiMs_ = 0.0f;
    int pulsesGiven_ = 0;
    bool reported_ = false;
    /// The last drawn frame showed the ad card (its close button is where the card says).
    bool adShowing_ = false;
    bool timeScaleApplied_ = false;
    /// What Sight last said to go for.
    const GameObject* sightGoal_ = nullptr;
    bool persistWanted_ = false;
};

}  // namespace platform::web
