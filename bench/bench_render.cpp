// The desktop frame: CPU time to draw a busy shop (2000 toys over 20 materials, 150 walking customers, the
// HUD and world-space labels) at 540 × 960, with the draw calls it takes. Needs a display: run it under
// `xvfb-run -a` (with LIBGL_ALWAYS_SOFTWARE=1 on machines without a GPU).
#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop/demo_scene.h"
#include "platform/desktop/frame_renderer.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/window.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace {

using namespace platform;
using namespace platform::desktop;

struct Scene {
    Window window;
    FrameRenderer renderer;
    std::unique_ptr<Engine> engine;
    std::string error;
    bool ok = false;

    Scene() {
        Log::SetEcho(false);
        if (!window.Open("bench_render", 540, 960, false, error)) return;
        window.SetVsync(false);
        if (!renderer.Init(window.handle(), error)) return;
        EngineConfig config;
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        Screen::SetResolution(540, 960);
        DemoOptions options;
        options.extraShapes = 2000;
        options.materials = 20;
        options.walkers = 150;
        options.sound = false;
        DemoScene::Build(*engine, options);
        engine->Tick(1.0f / 60.0f);
        ok = true;
    }
    ~Scene() {
        engine.reset();
        renderer.Shutdown();
    }
    void Frame(float time) {
        renderer.BeginFrame();
        renderer.DrawScene(window, time);
        renderer.EndFrame();
    }
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

/// Drawing a frame up to handing it to the driver. `prepareMs` is the renderer's own share (walking the
/// scene into instance lists, painting the UI model); the rest of the time is the GL driver's, which on a
/// software driver includes running the vertex shaders on this thread.
void BM_RenderFrameSubmit(benchmark::State& state) {
    Scene& scene = Shared();
    if (!scene.ok) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    float time = 0.0f;
    double prepare = 0.0;
    for (auto _ : state) {
        scene.Frame(time += 1.0f / 60.0f);
        prepare += scene.renderer.prepareMs();
        glFlush();
        state.PauseTiming();
        glFinish();  // the rasterising of the software driver is not the renderer's CPU time
        state.ResumeTiming();
    }
    state.counters["prepareMs"] = prepare / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["drawCalls"] = scene.renderer.drawCalls();
    state.counters["instances"] = scene.renderer.stats().instances;
    state.counters["uiItems"] = scene.renderer.uiItems();
    state.counters["particles"] = scene.renderer.stats().particles;
    state.counters["animators"] = scene.renderer.stats().animators;
}
BENCHMARK(BM_RenderFrameSubmit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The whole frame until the picture is finished, the driver's rasterising included (on a software driver
/// that is CPU time of its worker threads too).
void BM_RenderFrameFinished(benchmark::State& state) {
    Scene& scene = Shared();
    if (!scene.ok) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    float time = 0.0f;
    for (auto _ : state) {
        scene.Frame(time += 1.0f / 60.0f);
        glFinish();
    }
    state.counters["drawCalls"] = scene.renderer.drawCalls();
}
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// One game tick of the same scene, for comparison with the drawing.
void BM_SceneTick(benchmark::State& state) {
    Scene& scene = Shared();
    if (!scene.ok) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    for (auto _ : state) scene.engine->Tick(1.0f / 60.0f);
}
BENCHMARK(BM_SceneTick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
