// The desktop frame at 540 × 960: the first level with every zone and every station bought, 150 customers
// about (busy_shop.h), the HUD and the world-space labels. Target: 8 ms of CPU per frame. Reported per
// frame, in CPU of the main thread:
//   - totalMs: the whole frame, the game's tick plus drawing up to handing it to GL;
//   - tickMs: the game's tick alone;
//   - renderMs: drawing, the renderer's own work plus the GL driver's work on the main thread;
//   - prepareMs: the renderer's own share (walking the scene into instance lists, painting the UI model);
//   - uiMs: of that, painting the UI model;
//   - targetMs: the budget, beside them;
// and the draw calls. The driver's rasterising is left out (glFinish runs with the timer paused): on a GPU
// it is not CPU work at all; a software driver (llvmpipe) does it on threads of its own, but also shades
// the vertices on the main thread, so there renderMs is far above what the renderer itself costs.
// BM_DesktopFrameFinished waits for the finished picture in the timed part, for comparison.
// Needs a display: run it under `xvfb-run -a` (with LIBGL_ALWAYS_SOFTWARE=1 on machines without a GPU).
#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "busy_shop.h"
#include "desktop/window.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "render/frame_renderer.h"
#include "render/gl.h"
#include "render/thread_clock.h"
#include "scratch_folder.h"

namespace {

using namespace platform;
using namespace platform::desktop;
using namespace platform::render;

constexpr float FRAME = 1.0f / 60.0f;
constexpr double TARGET_MS = 8.0;

/// The busy shop of the frame benchmark (busy_shop.h: everything bought, 150 customers kept about) drawn
/// into a hidden 540 × 960 window.
struct FullLevel {
    static constexpr int CUSTOMERS = 150;
    Window window;
    FrameRenderer renderer;
    ScratchFolder folder{"render"};
    bench_shop::BusyShop shop{CUSTOMERS};
    std::string error;
    int frames = 0;
    bool ok = false;

    FullLevel() {
        Log::SetEcho(false);
        if (folder.path().empty()) {
            error = "cannot create a data folder under /tmp";
            return;
        }
        if (!window.Open("bench_render", 540, 960, false, error)) return;
        window.SetVsync(false);
        if (!renderer.Init(error)) return;
        if (error = shop.Build(folder.path()); !error.empty()) return;
        Screen::SetResolution(540, 960);
        ok = true;
    }
    ~FullLevel() {
        shop.Close();
        renderer.Shutdown();
    }

    /// The shop's upkeep between measured frames (racks restocked, customers topped up).
    void Upkeep(benchmark::State& state) {
        if (++frames % bench_shop::BusyShop::UPKEEP_EVERY != 0) return;
        state.PauseTiming();
        shop.Upkeep();
        state.ResumeTiming();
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
    state.counters["customers"] = level.shop.Customers();
    state.counters["zones"] = level.shop.Zones();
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
        level.shop.Step(FRAME);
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
        level.Upkeep(state);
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
        level.shop.Step(FRAME);
        const double t1 = ThreadCpuMs();
        tick += t1 - t0;
        level.Draw();
        glFinish();
        render += ThreadCpuMs() - t1;
        prepare += level.renderer.prepareMs();
        ui += level.renderer.uiBuildMs();
        level.Upkeep(state);
    }
    Report(state, level, tick, render, prepare, ui);
}
BENCHMARK(BM_DesktopFrameFinished)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
