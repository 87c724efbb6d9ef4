// The desktop frame at 540 × 960: the first level with every zone and every station bought, customers
// walking, the HUD and the world-space labels. Target: 8 ms of CPU per frame. Reported per frame:
//   totalMs    CPU of the main thread for the whole frame: the game's tick plus drawing up to handing it to
//   GL tickMs     the game's tick alone renderMs   drawing: the renderer's own work plus the GL driver's work
//   on the main thread prepareMs  the renderer's own share (walking the scene into instance lists, painting
//   the UI model) uiMs       of that, painting the UI model targetMs   the budget, beside them
// and the draw calls. The driver's rasterising is left out (glFinish runs with the timer paused): on a GPU
// it is not CPU work at all; a software driver (llvmpipe) does it on threads of its own, but also shades
// the vertices on the main thread, so there renderMs is far above what the renderer itself costs.
// BM_DesktopFrameFinished waits for the finished picture in the timed part, for comparison.
// Needs a display: run it under `xvfb-run -a` (with LIBGL_ALWAYS_SOFTWARE=1 on machines without a GPU).
#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "content/game_session.h"
#include "customers/visitor_behaviour.h"
#include "desktop/window.h"
#include "economy/i_purchase_object.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "render/frame_renderer.h"
#include "render/gl.h"
#include "render/thread_clock.h"

namespace {

using namespace platform;
using namespace platform::desktop;
using namespace platform::render;

constexpr float FRAME = 1.0f / 60.0f;
constexpr double TARGET_MS = 8.0;

/// The game on a scratch data folder, everything bought, drawn into a hidden 540 × 960 window.
struct FullLevel {
    Window window;
    FrameRenderer renderer;
    std::unique_ptr<GameSession> session;
    std::string folder;
    std::string error;
    int zonesOpen = 0;
    int zones = 0;
    bool ok = false;

    FullLevel() {
        Log::SetEcho(false);
        char pattern[] = "/tmp/toyshop-bench-render-XXXXXX";
        if (!::mkdtemp(pattern)) {
            error = "cannot create a data folder under /tmp";
            return;
        }
        folder = pattern;
        if (!window.Open("bench_render", 540, 960, false, error)) return;
        window.SetVsync(false);
        if (!renderer.Init(error)) return;
        SessionOptions options;
        options.dataDir = folder;
        options.newGame = true;
        session = GameSession::Start(options, error);
        if (!session) return;
        Screen::SetResolution(540, 960);
        Engine& engine = session->engine();
        for (int i = 0; i < 1200 && !(LevelController::CurrentLevel() &&
                                      Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated());
             ++i)
            engine.Tick(FRAME);
        Level* level = LevelController::CurrentLevel();
        if (!level) {
            error = "the level never reported itself";
            return;
        }
        BuyEverything(engine);
        // Customers come in to every open rack and till.
        for (int i = 0; i < 60 * 90; ++i) engine.Tick(FRAME);
        zones = static_cast<int>(level->zones.size());
        for (Zone* zone : level->zones) zonesOpen += zone->IsOpened() ? 1 : 0;
        ok = true;
    }
    ~FullLevel() {
        session.reset();
        renderer.Shutdown();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    /// Pays every pad that is on sale, as a player with a bottomless wallet would, until nothing is left to
    /// buy: each purchase puts the next objects of its zone (and the next zone) on sale. A zone whose pad
    /// is still held back once its neighbour is bought out is paid all the same (the count of open zones
    /// says whether that was needed): this measures drawing the whole level, not the unlock chain.
    static void BuyEverything(Engine& engine) {
        auto buy = [&](bool heldBackZones) {
            for (PurchaseAreaBehaviour* pad : engine.FindObjectsOfType<PurchaseAreaBehaviour>()) {
                IPurchaseObject* target = pad->TargetPurchaseObject();
                if (!target || pad->IsUpgrade() || target->IsOpened()) continue;
                if (pad->IsBlocked() && !(heldBackZones && dynamic_cast<Zone*>(target))) continue;
                const int remaining = target->PriceAmount() - target->PlacedCurrencyAmount();
                if (remaining > 0 && !pad->IsOpenedOnRewarded()) target->PlaceCurrency(remaining);
                target->OnPurchaseCompleted();
                return true;  // the purchase changes the pads on sale
            }
            return false;
        };
        // A purchase can leave nothing on sale for a while (a zone's opening animation, the pads popping
        // in), so only a stretch with nothing to buy moves on to the held-back zones, and a longer one ends
        // it.
        for (int round = 0, idle = 0; round < 600 && idle < 20; ++round) {
            const bool bought = buy(false) || (idle >= 5 && buy(true));
            for (int i = 0; i < 90; ++i) engine.Tick(FRAME);  // opening animations, the next pads pop in
            idle = bought ? 0 : idle + 1;
        }
    }

    int Customers() const {
        int count = 0;
        for (VisitorBehaviour* visitor : session->engine().FindObjectsOfType<VisitorBehaviour>())
            count += visitor->gameObject().activeInHierarchy();
        return count;
    }

    void Draw() {
        int fw = 0, fh = 0;
        window.FramebufferSize(fw, fh);
        FrameRenderer::SetDisplay(540.0f, 960.0f, window.PixelScale(), FRAME);
        renderer.BeginFrame();
        renderer.DrawScene(fw, fh, window.PixelScale(), Time::time());
        renderer.EndFrame();
    }
};

FullLevel& Shared() {
    static FullLevel level;
    return level;
}

void Report(benchmark::State& state, FullLevel& level, double tick, double render, double prepare,
            double ui) {
    const double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["totalMs"] = (tick + render) / n;
    state.counters["tickMs"] = tick / n;
    state.counters["renderMs"] = render / n;
    state.counters["prepareMs"] = prepare / n;
    state.counters["uiMs"] = ui / n;
    state.counters["targetMs"] = TARGET_MS;
    state.counters["drawCalls"] = level.renderer.drawCalls();
    state.counters["instances"] = level.renderer.stats().instances;
    state.counters["shadowCasters"] = level.renderer.stats().shadowCasters;
    state.counters["triangles"] = level.renderer.stats().triangles;
    state.counters["vertices"] = level.renderer.stats().vertices;
    state.counters["shadowTriangles"] = level.renderer.stats().shadowTriangles;
    state.counters["culled"] = level.renderer.stats().culled;
    state.counters["particles"] = level.renderer.stats().particles;
    state.counters["canvasTriangles"] = level.renderer.stats().canvasTriangles;
    state.counters["overlayTriangles"] = level.renderer.overlayTriangles();
    state.counters["uiItems"] = level.renderer.uiItems();
    state.counters["canvases"] = level.renderer.stats().worldCanvases;
    state.counters["customers"] = level.Customers();
    state.counters["zonesOpen"] = level.zonesOpen;
    state.counters["zones"] = level.zones;
}

/// One frame of the window's loop on the main thread: the tick, then the drawing handed to the driver.
void BM_DesktopFrame(benchmark::State& state) {
    FullLevel& level = Shared();
    if (!level.ok) {
        state.SkipWithError(("no full level to draw: " + level.error).c_str());
        return;
    }
    double tick = 0.0, render = 0.0, prepare = 0.0, ui = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        level.session->engine().Tick(FRAME);
        const double t1 = ThreadCpuMs();
        tick += t1 - t0;
        level.Draw();
        glFlush();
        render += ThreadCpuMs() - t1;
        prepare += level.renderer.prepareMs();
        ui += level.renderer.uiBuildMs();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, level, tick, render, prepare, ui);
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

/// The same frame up to the finished picture, the driver's rasterising included.
void BM_DesktopFrameFinished(benchmark::State& state) {
    FullLevel& level = Shared();
    if (!level.ok) {
        state.SkipWithError(("no full level to draw: " + level.error).c_str());
        return;
    }
    double tick = 0.0, render = 0.0, prepare = 0.0, ui = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        level.session->engine().Tick(FRAME);
        const double t1 = ThreadCpuMs();
        tick += t1 - t0;
        level.Draw();
        glFinish();
        render += ThreadCpuMs() - t1;
        prepare += level.renderer.prepareMs();
        ui += level.renderer.uiBuildMs();
    }
    Report(state, level, tick, render, prepare, ui);
}
BENCHMARK(BM_DesktopFrameFinished)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
