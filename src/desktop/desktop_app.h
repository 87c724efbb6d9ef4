#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "content/game_session.h"

namespace platform::desktop {

/// How `toyshop` was asked to run.
struct DesktopOptions {
    SessionOptions session;
    /// The autopilot plays (main turns it on through onGameStarted).
    bool bot = false;
    /// Runs once the game's engine exists, before the first frame (the autopilot attaches here).
    std::function<void(platform::Engine&)> onGameStarted;
    /// Write a PNG of the last frame here and exit.
    std::string screenshot;
    /// Frames to draw before exiting (0: until the window closes).
    int frames = 0;
    /// Show the renderer's demo shop instead of the game.
    bool demo = false;
    /// Open with the developer overlay showing (as if F1 had been pressed).
    bool devOverlay = false;
    int width = 540;
    int height = 960;
};

/// Exit codes of the windowed game.
enum DesktopExit : int {
    EXIT_OK = 0,
    EXIT_FAILED = 1,
    EXIT_BAD_DATA = 2,
    /// There is no display to open a window on (the caller may fall back to the headless game).
    EXIT_NO_DISPLAY = 3,
};

/// The windowed game: opens the window, starts the game (or the demo shop), and runs the loop — real frame
/// times clamped to 0.1 s (fixed 1/60 s frames while taking a screenshot, so the picture is reproducible),
/// vsync, resize, Esc to pause, pause while iconified, F1 for the developer overlay, sound, the ad card.
class DesktopApp {
public:
    /// Runs until the window closes (or the frames are drawn); `started` is when the process began, for
    /// the start-up time in the log.
    int Run(const DesktopOptions& options, std::chrono::steady_clock::time_point started);
};

}  // namespace platform::desktop
