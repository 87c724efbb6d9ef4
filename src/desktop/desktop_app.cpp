/*
 * Runs the windowed game from opening the window to the exit code. Start-up sets up the window,
 * input and renderer, then either a game session or the demo shop's engine, then sound. Each pass
 * of the loop polls events, steps the game through DesktopLoop, draws the scene with the cards and
 * the overlay, swaps the buffers and sleeps until the pacer's time. The engine pointer and the
 * DesktopLoop both refer to the current engine, so a restart replaces them together with the
 * session. Teardown closes the window last, after everything that draws in it.
 */
#include "desktop/desktop_app.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "desktop/browser_opener.h"
#include "desktop/demo_scene.h"
#include "desktop/desktop_loop.h"
#include "desktop/dev_overlay.h"
#include "desktop/frame_pacer.h"
#include "desktop/input_bridge.h"
#include "desktop/window.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/services/application.h"
#include "platform/time.h"
#include "render/ad_card.h"
#include "render/frame_renderer.h"
#include "render/gl.h"
#include "render/screenshot.h"
#include "render/sprite_icons.h"
#include "sound/audio_output.h"

namespace platform::desktop {

using render::AdCard;
using render::FrameRenderer;
using render::IconKind;
using render::Screenshot;
using render::SpriteIcons;
using sound::AudioOutput;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

/// The card over a paused game.
void DrawPauseCard(ImFont* title, ImFont* text) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The foreground list is drawn over all dear-imgui windows, so the card also covers the
    // developer overlay.
    ImDrawList& l = *ImGui::GetForegroundDrawList();
    l.AddRectFilled({0, 0}, size, IM_COL32(30, 20, 40, 140));
    // Sizes are in units of a 540 by 960 layout, and the smaller ratio keeps the card inside both
    // dimensions. A 1920 by 1080 display gives min(3.56, 1.125) = 1.125, so the card of 360 by 180
    // units is 405 by 202.5 across.
    const float unit = std::min(size.x / 540.0f, size.y / 960.0f);
    const ImVec2 min{size.x * 0.5f - 180 * unit, size.y * 0.5f - 90 * unit},
        max{size.x * 0.5f + 180 * unit, size.y * 0.5f + 90 * unit};
    SpriteIcons::DrawKind(l, IconKind::Panel, "", min, max, IM_COL32(255, 246, 230, 255), title);
    auto centred = [&](ImFont* font, float px, float y, const char* s) {
        // The wrap width of 0 measures the string as a single line; half of that width is then
        // taken off the middle of the screen.
        const ImVec2 ts = font->CalcTextSizeA(px, 1e9f, 0.0f, s);
        l.AddText(font, px, {size.x * 0.5f - ts.x * 0.5f, y}, IM_COL32(90, 58, 26, 255), s);
    };
    centred(title, 48 * unit, min.y + 30 * unit, "Paused");
    centred(text, 24 * unit, min.y + 105 * unit, "Press Esc to play on");
}

}  // namespace

int DesktopApp::Run(const DesktopOptions& options, Clock::time_point started) {
    // A screenshot path switches the whole run to capture mode: no vsync, sound start or pacing,
    // and a fixed time step.
    const bool capture = !options.screenshot.empty();
    Window window;
    std::string error;
    if (!window.Open("Toy Shop", options.width, options.height, true, error)) {
        std::fprintf(stderr, "toyshop: %s\n", error.c_str());
        return EXIT_NO_DISPLAY;
    }
    window.SetVsync(!capture);
    Application::SetURLOpener([](const std::string& url) { BrowserOpener::Open(url); });
    InputBridge input;
    input.Attach(window.handle());
    FrameRenderer renderer;
    // Passing true makes dear-imgui install its own GLFW callbacks, which also call the ones
    // already set on the window, so input is attached first.
    if (!renderer.Init(error) || !ImGui_ImplGlfw_InitForOpenGL(window.handle(), true)) {
        // The GLFW backend reports failure only by its return value, so an empty error here means
        // that the renderer started and the backend did not.
        if (error.empty()) error = "dear-imgui could not start on this window";
        std::fprintf(stderr, "toyshop: %s\n", error.c_str());
        return EXIT_NO_DISPLAY;
    }

    // The game (or the demo shop) on an engine of its own.
    std::unique_ptr<GameSession> session;
    // Exactly one of the two is set once start-up succeeds. The session stays null in the demo,
    // which is also how the loop knows that there is no game to restart.
    std::unique_ptr<Engine> demoEngine;
    if (options.demo) {
        EngineConfig config;
        config.dataDir = options.session.dataDir;
        config.assetsDir = options.session.assetsDir;
        config.seed = options.session.seed;
        config.headless = false;
        config.synchronousNavBuild = false;
        demoEngine = std::make_unique<Engine>(config);
    } else {
        SessionOptions so = options.session;
        so.headless = false;
        session = GameSession::Start(so, error);
        if (!session) {
            std::fprintf(stderr, "toyshop: %s\n", error.c_str());
            return EXIT_BAD_DATA;
        }
    }
    Engine* engine = session ? &session->engine() : demoEngine.get();
    int fw = 0, fh = 0;
    window.FramebufferSize(fw, fh);
    // What every start of the game needs of the window (a move to another level starts it again).
    auto prepare = [&](Engine& started) {
        // The size is captured by reference, so a restart after a resize hands the new engine the
        // current framebuffer size. The screen values are set before the hook, which may therefore
        // read them.
        Screen::SetResolution(fw, fh);
        Screen::SetRefreshRate(window.RefreshRate());
        if (options.onGameStarted) options.onGameStarted(started);
        started.Module<Input>();
    };
    if (options.demo) DemoScene::Build(*engine);
    // The game's session runs at its own normal speed; the demo shop takes the same flag.
    if (options.demo) {
        Time::SetNormalTimeScale(options.session.timeScale);
        Time::SetTimeScale(options.session.timeScale);
    }
    prepare(*engine);

    // OpenAL Soft reports a missing device on stderr by itself; the log line below says it once.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    AudioOutput audio;
    if (!capture) audio.Start();
    AdCard adCard;
    DevOverlay overlay;
    // The loop keeps a reference to the engine it is given, so it cannot be carried over to
    // another one and is rebuilt at a restart.
    auto loop = std::make_unique<DesktopLoop>(*engine, input);
    loop->overlayVisible = options.devOverlay;
    bool firstFrame = true;
    FrameInfo info;
    auto last = Clock::now();
    const auto timeZero = Clock::now();
    int frame = 0;
    int result = EXIT_OK;
    // The rate the game asks for, else the display's; a screenshot run draws as fast as it can.
    auto paceRate = [] {
        // Read again after each paced swap, so a target set while the game runs takes effect on
        // the next frame. Should both rates be zero, FramePacer falls back to 60.
        return Application::TargetFrameRate() > 0 ? Application::TargetFrameRate()
                                                  : Screen::currentRefreshRate();
    };
    FramePacer pacer(paceRate());

    while (!window.shouldClose() && !engine->quitRequested()) {
        glfwPollEvents();
        const auto now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        const bool iconified = window.iconified();
        if (!iconified) {
            // A size of zero is not passed on, so Screen keeps its last usable resolution.
            window.FramebufferSize(fw, fh);
            if (fw > 0 && fh > 0 && (fw != Screen::width() || fh != Screen::height()))
                Screen::SetResolution(fw, fh);
        }
        const auto tickStart = Clock::now();
        // The clamp keeps a stall from becoming one huge step: after 2 s of waiting the game
        // advances 0.1 s. In capture mode 600 steps are 10 s of game time, however long they took
        // to compute.
        loop->Step(capture ? 1.0f / 60.0f : std::min(real, 0.1f), iconified);
        info.tickMs = static_cast<float>(MsSince(tickStart));
        if (session && engine->restartRequested()) {
            // The game moved to another level: it starts again from the save it has just written.
            const bool overlay = loop->overlayVisible;
            // The loop goes before the session because it refers to the session's engine, and the
            // old session is destroyed before the next one starts.
            loop.reset();
            session.reset();
            SessionOptions again = options.session;
            again.headless = false;
            // The first start may have asked for a new game; repeating that here would not
            // continue from the save.
            again.newGame = false;
            session = GameSession::Start(again, error);
            if (!session) {
                std::fprintf(stderr, "toyshop: %s\n", error.c_str());
                result = EXIT_BAD_DATA;
                break;
            }
            engine = &session->engine();
            prepare(*engine);
            loop = std::make_unique<DesktopLoop>(*engine, input);
            loop->overlayVisible = overlay;
            // Nothing is drawn or counted in this pass. The loading time shows up in the next
            // pass's real time, where the clamp limits it to 0.1 s.
            continue;
        }
        if (iconified) {
            audio.Update(true);
            // Waiting for events, for 0.1 s at most, keeps an iconified window from spinning the
            // loop while still noticing its return.
            glfwWaitEventsTimeout(0.1);
            continue;
        }
        overlay.visible = loop->overlayVisible;
        const bool paused = loop->paused();

        ++frame;
        // A long screenshot run is about the game's progress: with a software renderer drawing every frame
        // would take minutes, so only every tenth frame and the last ones are drawn.
        const int lastFrame = std::max(options.frames, 1);
        // With 100 frames asked for, the drawn ones are 10, 20 and so on to 90, then 98, 99 and
        // 100. The skipped ones have already been stepped above.
        if (capture && frame % 10 != 0 && frame < lastFrame - 2) continue;
        const auto drawStart = Clock::now();
        ImGui_ImplGlfw_NewFrame();
        renderer.BeginFrame();
        renderer.DrawScene(fw, fh, window.PixelScale(),
                           std::chrono::duration<float>(Clock::now() - timeZero).count());
        const bool adShowing = adCard.Draw(renderer.boldFont(), renderer.uiFont());
        // A press held while the ad card shows is dropped, so that it does not go on acting on the
        // game beneath.
        if (adShowing) input.CancelPress();
        if (paused) DrawPauseCard(renderer.boldFont(), renderer.uiFont());
        info.stats = renderer.stats();
        info.drawCalls = renderer.drawCalls();
        info.uiItems = renderer.uiItems();
        info.audioDevice = audio.hasDevice();
        info.paused = paused;
        double mx = 0, my = 0;
        glfwGetCursorPos(window.handle(), &mx, &my);
        int ww = 1, wh = 1;
        window.WindowSize(ww, wh);
        const float scale = window.PixelScale();
        // GLFW gives the cursor in window units from the top left, while the overlay picks in
        // pixels from the bottom left. At a scale of 2 in a window 960 high, (100, 60) becomes
        // (200, 1800).
        info.pointer = {static_cast<float>(mx) * scale, static_cast<float>(wh - my) * scale};
        info.frameMs = real * 1000.0f;
        overlay.Draw(info);
        loop->overlayVisible = overlay.visible;  // its own close button
        renderer.EndFrame();
        // Measured after the overlay has been drawn, so the draw time it shows is that of the
        // previous drawn frame, next to this frame's tick time.
        info.renderMs = static_cast<float>(MsSince(drawStart));
        audio.Update(paused);

        if (capture && frame >= lastFrame) {
            // The pixels are read before any swap, because the back buffer's contents are
            // undefined after one.
            glFinish();
            const auto pixels = Screenshot::Read(fw, fh);
            if (!Screenshot::WritePng(options.screenshot, fw, fh, pixels, error)) {
                std::fprintf(stderr, "toyshop: %s\n", error.c_str());
                result = EXIT_FAILED;
            } else {
                Log::Info("Screenshot of frame " + std::to_string(frame) + " written to " +
                          options.screenshot);
            }
            break;
        }
        const auto swapStart = Clock::now();
        window.Swap();
        if (!capture) {
            const bool wasPacing = pacer.pacing();
            // The order matters: the swap is judged against the period this frame ran at, then the
            // rate is updated, and only then is the next due time asked for.
            pacer.SwapTook(Clock::now() - swapStart);
            pacer.SetRate(paceRate());
            if (pacer.pacing() != wasPacing)
                Log::Info(pacer.pacing()
                              ? "Window: the swap does not wait for the display; frames are held to " +
                                    std::to_string(paceRate()) + " a second"
                              : "Window: the swap waits for the display, which paces the frames");
            std::this_thread::sleep_until(pacer.NextFrameAt(Clock::now()));
        }
        if (firstFrame) {
            firstFrame = false;
            char line[96];
            std::snprintf(line, sizeof line, "First frame drawn %.0f ms after start", MsSince(started));
            Log::Info(line);
        }
        // Counts drawn frames, so passes spent iconified or restarting do not use up the limit. A
        // capture run has its own exit above.
        if (!capture && options.frames > 0 && frame >= options.frames) break;
    }
    audio.Stop();
    // The GLFW backend shuts down while the dear-imgui context still exists, and the renderer
    // while the window's GL context does.
    ImGui_ImplGlfw_Shutdown();
    renderer.Shutdown();
    session.reset();
    demoEngine.reset();
    window.Close();
    return result;
}

}  // namespace platform::desktop
