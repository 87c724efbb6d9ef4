// toyshop in a browser page: reads the page address's query, starts the game on the page's canvas and hands
// the browser the frame callback. The page (web/index.html, web/page.js) has mounted the data folder from its
// persistent storage before this runs.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "content/game_session.h"
#include "platform/log.h"
#include "web/page_bridge.h"
#include "web/web_app.h"

namespace {

platform::web::WebApp* app = nullptr;
std::string sight;

/// A number from the query, `fallback` when it is missing or not a number, kept within [lo, hi].
double Number(const std::string& key, double fallback, double lo, double hi) {
    const std::string text = platform::web::PageBridge::Query(key, "");
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

bool Flag(const std::string& key) {
    const std::string v = platform::web::PageBridge::Query(key, "0");
    return v == "1" || v == "true" || v == "yes";
}

}  // namespace

extern "C" {
/// What a test can see of the game (JSON); the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* toyshop_sight() {
    sight = app ? app->Sight() : std::string("{}");
    return sight.c_str();
}

/// With `?stepped=1`: ticks `frames` fixed frames (at most a simulated minute a call), draws when `draw`
/// is set, and returns what a test can see then (JSON, living until the next call).
EMSCRIPTEN_KEEPALIVE const char* toyshop_step(int frames, int draw) {
    sight = app ? app->Step(std::clamp(frames, 0, 3600), draw != 0) : std::string("{}");
    return sight.c_str();
}
}

int main() {
    namespace PageBridge = platform::web::PageBridge;
    platform::Log::SetEchoLevel(platform::LogLevel::Info);
    platform::web::WebOptions options;
    options.session.dataDir = "/data";
    options.session.newGame = Flag("new");
    options.session.seed = static_cast<std::uint64_t>(Number("seed", 1, 0, 4294967295.0));
    options.bot = Flag("bot");
    options.seconds = Number("seconds", 180, 1, 86400);
    options.speed = static_cast<int>(Number("speed", 1, 1, 3600));
    options.timeScale = static_cast<float>(Number("timeScale", 1, 0, 100));
    options.stepped = Flag("stepped");
    if (const std::string problem = GameSession::CheckData(options.session.assetsDir); !problem.empty()) {
        std::fprintf(stderr, "toyshop: %s\n", problem.c_str());
        PageBridge::Publish("error", nlohmann::json(problem).dump());
        return 2;
    }
    // Seen by the page's calls only once it has started: a half-started game has nothing to show.
    auto* starting = new platform::web::WebApp();
    std::string error;
    if (!starting->Start(options, error)) {
        std::fprintf(stderr, "toyshop: %s\n", error.c_str());
        PageBridge::Publish("error", nlohmann::json(error).dump());
        return 1;
    }
    app = starting;
    PageBridge::Publish("started", options.stepped ? "\"stepped\"" : "\"running\"");
    emscripten_set_main_loop([] { app->Frame(); }, 0, 0);
    return 0;
}
