// toyshop: the game in a portrait window. Falls back to nothing by itself: with no display it says so and
// exits with code 3, so `make play` can run the headless game instead.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>

#include "bot/autopilot.h"
#include "bot/build_out.h"
#include "bot/coin_churn.h"
#include "content/game_session.h"
#include "desktop/desktop_app.h"
#include "platform/log.h"
#include "platform/quit_signals.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    platform::desktop::DesktopOptions opt;
    CLI::App app{"Toy Shop: the game in a window (F1 developer overlay, Esc pause)"};
    app.add_option("--assets", opt.session.assetsDir, "Tuning and level data folder")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", opt.session.dataDir, "Save, prefs and logs folder");
    app.add_flag("--new-game", opt.session.newGame, "Start without the saved progress (kept as .bak)");
    app.add_option("--seed", opt.session.seed, "Seed of the random generator");
    app.add_flag("--bot", opt.bot, "Let the autopilot play");
    app.add_option("--time-scale", opt.session.timeScale, "Game speed (1 = normal)")
        ->check(CLI::Range(0.0f, 100.0f));
    app.add_option("--screenshot", opt.screenshot, "Draw --frames frames, write a PNG to FILE and exit");
    app.add_option("--frames", opt.frames, "Frames to draw before exiting")->check(CLI::PositiveNumber);
    app.add_flag("--demo", opt.demo, "Show the renderer's demo shop instead of the game");
    app.add_flag("--dev-overlay", opt.devOverlay, "Start with the developer overlay open (F1 toggles it)");
    app.add_option("--width", opt.width, "Window width")->check(CLI::Range(120, 8192));
    app.add_option("--height", opt.height, "Window height")->check(CLI::Range(120, 8192));
    bool churn = false;
    // Hidden test aid (the quit test): a coin a simulated second, so a quit always has something to save.
    app.add_flag("--churn", churn, "Add one coin per simulated second (reliability tests)")->group("");
    bool buildAll = false;
    // Hidden test aid (the full-shop screenshot): everything bought once the level is up.
    app.add_flag("--build-all", buildAll, "Buy every zone, station, level and worker at the start")
        ->group("");
    CLI11_PARSE(app, argc, argv);
    if (!opt.screenshot.empty() && opt.frames <= 0) opt.frames = 1;
    opt.onGameStarted = [bot = opt.bot, churn, buildAll](platform::Engine& engine) {
        if (bot) Autopilot::Attach(engine);
        if (churn) CoinChurn::Attach(engine);
        if (buildAll) BuildOut::Attach(engine);
    };

    // Broken data is named before a window opens, so it is the same line with or without a display.
    if (!opt.demo) {
        if (const std::string problem = GameSession::CheckData(opt.session.assetsDir); !problem.empty()) {
            std::fprintf(stderr, "toyshop: %s\n", problem.c_str());
            return 2;
        }
    }
    platform::Log::SetEchoLevel(platform::LogLevel::Info);
    // A logout, Ctrl-C or a closed terminal quits like closing the window: the game is saved on the way out.
    platform::QuitSignals::Install();
    platform::desktop::DesktopApp desktop;
    const int status = desktop.Run(opt, started);
    const int signal = platform::QuitSignals::Received();
    return signal != 0 && status == platform::desktop::EXIT_OK ? platform::QuitSignals::ExitStatus(signal)
                                                               : status;
}
