#include "web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "bot/autopilot.h"
#include "bot/stick_driver.h"
#include "core/save/save_controller.h"
#include "core/startup/game_loading_controller.h"
#include "economy/currencies_controller.h"
#include "level/level_controller.h"
#include "platform/audio/haptics.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation.h"
#include "platform/screen.h"
#include "platform/services/outside_services.h"
#include "platform/time.h"
#include "player/player_behavior.h"
#include "tutorial/tutorial_controller.h"
#include "web/page_bridge.h"

namespace platform::web {

namespace {

WebApp* From(void* data) {
    return static_cast<WebApp*>(data);
}

/// dear-imgui sees the finger too, for the ad card's buttons (its units are CSS pixels). It reads the
/// button's state once a frame, so a tap shorter than a frame is held down until a frame has seen it.
struct ImGuiFinger {
    bool seen = true;
    bool liftWanted = false;
} imguiFinger;

void FeedImGui(float x, float y, int down) {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    if (down == 1) {
        io.MouseDown[0] = true;
        imguiFinger = {false, false};
    } else if (down == 0) {
        if (imguiFinger.seen)
            io.MouseDown[0] = false;
        else
            imguiFinger.liftWanted = true;
    }
}

/// After a frame: the press has been seen; a lift that waited for it happens now.
void ImGuiFrameSeen() {
    imguiFinger.seen = true;
    if (!imguiFinger.liftWanted || !ImGui::GetCurrentContext()) return;
    ImGui::GetIO().MouseDown[0] = false;
    imguiFinger.liftWanted = false;
}

}  // namespace

Engine& WebApp::engine() {
    return run_ ? run_->engine() : session_->engine();
}

bool WebApp::Start(const WebOptions& options, std::string& error) {
    options_ = options;
    startMs_ = PageBridge::NowMs();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = false;
    // At two or more device pixels to a CSS pixel edges are fine without multisampling, which would cost a
    // phone's GPU four samples of every one of its millions of pixels.
    attrs.antialias = PageBridge::Geometry().pixelRatio < 2.0f;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
        error = "this browser gives the page no WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    if (!renderer_.Init(error)) return false;

    // Every change in the data folder is copied to the page's storage after the frame that made it.
    Files::SetChangeListener([this](const std::string&) { persistWanted_ = true; });
    if (options_.bot) {
        SimOptions sim;
        sim.session = options_.session;
        sim.seconds = options_.seconds;
        run_ = std::make_unique<SimRun>(sim);
        // Every start of the game, also the one after a move to the next level, gets the autopilot.
        run_->onStart = [](Engine& started) { Autopilot::Attach(started); };
        if (!run_->Start(error)) return false;
    } else {
        SessionOptions so = options_.session;
        so.headless = false;
        session_ = GameSession::Start(so, error);
        if (!session_) return false;
    }
    input_.SetGeometrySource([] { return PageBridge::Geometry(); });
    AttachToEngine();
    InstallCallbacks();
    lastMs_ = PageBridge::NowMs();
    return true;
}

void WebApp::AttachToEngine() {
    attached_ = &engine();
    // The engine's start put the phone defaults on the screen: the page's own come before the first frame,
    // which lays the HUD out for them.
    screen_ = PageScreen{};
    FollowPageSize();
    Screen::SetRefreshRate(60);
    const bool hidden = loop_ && loop_->hidden();
    loop_ = std::make_unique<PageLoop>(engine(), input_);
    if (hidden) loop_->SetHidden(true);
    engine().Module<Input>();
    // The autopilot's eyes serve the page's tests (Sight); it plays only when asked (bot mode).
    engine().Module<Autopilot>();
    timeScaleApplied_ = false;
}

bool WebApp::FollowRestart() {
    if (session_ && session_->engine().restartRequested()) {
        session_.reset();
        SessionOptions so = options_.session;
        so.headless = false;
        so.newGame = false;
        std::string error;
        session_ = GameSession::Start(so, error);
        if (!session_) {
            Log::Error("[Web]: the game could not start again: " + error);
            return false;
        }
    }
    if (&engine() != attached_) AttachToEngine();
    return true;
}

void WebApp::FollowPageSize() {
    const PageScreen now = PageScreen::From(PageBridge::Geometry(), PageBridge::Insets());
    if (now == screen_ && Screen::width() == now.width && Screen::height() == now.height) return;
    screen_ = now;
    PageBridge::SetCanvasSize(screen_.width, screen_.height);
    screen_.Apply();
}

void WebApp::InstallCallbacks() {
    const char* canvas = "#canvas";
    auto touch = [](int type, const EmscriptenTouchEvent* e, void* data) -> EM_BOOL {
        WebApp& app = *From(data);
        ++app.touchEvents_;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const float x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    if (app.input_.TouchStart(static_cast<int>(t.identifier), x, y) || app.input_.blocked())
                        FeedImGui(x, y, 1);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    app.input_.TouchMove(static_cast<int>(t.identifier), x, y);
                    FeedImGui(x, y, -1);
                    break;
                default:
                    app.input_.TouchEnd(static_cast<int>(t.identifier), x, y,
                                        type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
                    FeedImGui(x, y, 0);
                    break;
            }
        }
        if (app.input_.TakeFirstGesture()) app.audio_.Start();
        return EM_TRUE;  // no scrolling, zooming or emulated mouse events
    };
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, touch);

    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
        WebApp& app = *From(data);
        const float x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                app.input_.MouseDown(e->button, x, y);
                if (e->button == 0) FeedImGui(x, y, 1);
                break;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                app.input_.MouseMove(x, y);
                FeedImGui(x, y, -1);
                break;
            default:  // up, or the pointer left the canvas
                app.input_.MouseUp(0, x, y);
                FeedImGui(x, y, 0);
                break;
        }
        if (app.input_.TakeFirstGesture()) app.audio_.Start();
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, mouse);
    emscripten_set_mouseleave_callback(canvas, this, EM_TRUE, mouse);

    emscripten_set_visibilitychange_callback(
        this, EM_TRUE, [](int, const EmscriptenVisibilityChangeEvent* e, void* data) -> EM_BOOL {
            WebApp& app = *From(data);
            app.loop_->SetHidden(e->hidden != 0);
            app.audio_.Update(true);
            // No animation frame comes while hidden: what the pause wrote goes to storage now.
            if (app.persistWanted_) {
                app.persistWanted_ = false;
                PageBridge::Persist();
            }
            return EM_FALSE;
        });
}

void WebApp::Frame() {
    const double now = PageBridge::NowMs();
    const float real = static_cast<float>(std::min((now - lastMs_) / 1000.0, 0.1));
    lastMs_ = now;
    FollowPageSize();
    // Stepped, the game waits for the page's Step; a shown tab still follows the page's size.
    if (options_.stepped) return;
    const bool hidden = loop_->hidden();
    if (run_) {
        if (!hidden && !reported_) run_->RunFrames(options_.speed);
        if (!reported_ && run_->simSeconds() >= options_.seconds) PublishReportOnce();
    } else {
        ApplyTimeScaleOnce();
        loop_->Step(real);
    }
    if (!FollowRestart()) return;
    tickMs_ = static_cast<float>(PageBridge::NowMs() - now);
    if (hidden) return;
    Draw(real);
    AfterTick();
    lastFrameMs_ = static_cast<float>(PageBridge::NowMs() - now);
}

std::string WebApp::Step(int frames, bool draw) {
    FollowPageSize();
    const double now = PageBridge::NowMs();
    for (int i = 0; i < frames; ++i) {
        if (run_) {
            if (loop_->hidden() || reported_) break;
            run_->RunFrames(1);
            if (run_->simSeconds() >= options_.seconds) PublishReportOnce();
        } else {
            ApplyTimeScaleOnce();
            if (!loop_->Step(SimRun::FRAME)) break;
        }
    }
    tickMs_ = static_cast<float>(PageBridge::NowMs() - now);
    if (draw && !loop_->hidden()) {
        Draw(SimRun::FRAME * static_cast<float>(std::max(frames, 1)));
    } else {
        // Undrawn, the card still covers the game while an ad plays: the finger is its, as when drawn.
        adShowing_ = false;
        input_.SetBlocked(AdPlaying() || loop_->hidden());
    }
    AfterTick();
    lastFrameMs_ = static_cast<float>(PageBridge::NowMs() - now);
    return Sight();
}

void WebApp::ApplyTimeScaleOnce() {
    if (timeScaleApplied_ || !LevelController::CurrentLevel()) return;
    timeScaleApplied_ = true;
    if (options_.timeScale != 1.0f) Time::SetTimeScale(options_.timeScale);
}

bool WebApp::AdPlaying() {
    OutsideServices* services = OutsideServices::Current();
    return services && (services->Primary().Playing() || services->Secondary().Playing());
}

void WebApp::AfterTick() {
    audio_.Update(loop_->hidden());
    GiveHaptics();
    if (persistWanted_) {
        persistWanted_ = false;
        PageBridge::Persist();
    }
}

void WebApp::Drawn() {
    if (++frames_ != 1) return;
    char line[96];
    std::snprintf(line, sizeof line, "{\"ms\": %.1f, \"startMs\": %.1f}", PageBridge::NowMs(), startMs_);
    PageBridge::Publish("firstFrame", line);
    Log::Info("First frame drawn " + std::to_string(static_cast<int>(PageBridge::NowMs() - startMs_)) +
              " ms after the game started");
}

void WebApp::Draw(float realDt) {
    render::FrameRenderer::SetDisplay(static_cast<float>(screen_.width) / PageBridge::Geometry().pixelRatio,
                                      static_cast<float>(screen_.height) / PageBridge::Geometry().pixelRatio,
                                      PageBridge::Geometry().pixelRatio, realDt);
    renderer_.BeginFrame();
    const double t0 = PageBridge::NowMs();
    renderer_.DrawScene(screen_.width, screen_.height, PageBridge::Geometry().pixelRatio,
                        static_cast<float>((PageBridge::NowMs() - startMs_) / 1000.0));
    const bool adShowing = adCard_.Draw(renderer_.boldFont(), renderer_.uiFont());
    adShowing_ = adShowing;
    // The card takes the screen: the finger is its, not the game's, until it closes.
    input_.SetBlocked(adShowing || loop_->hidden());
    const double t1 = PageBridge::NowMs();
    renderer_.EndFrame();
    ImGuiFrameSeen();
    sceneMs_ = static_cast<float>(t1 - t0);
    imguiMs_ = static_cast<float>(PageBridge::NowMs() - t1);
    Drawn();
}

void WebApp::GiveHaptics() {
    const int count = Haptics::PulseCount();
    if (count < pulsesGiven_) pulsesGiven_ = 0;  // the records were cleared
    if (count == pulsesGiven_) return;
    const auto& pulses = Haptics::Pulses();
    const HapticPulse& last = pulses.empty() ? HapticPulse{} : pulses.back();
    pulsesGiven_ = count;
    // A phone's motor has one knob in the browser: how long it runs. Sharp, strong pulses run longest.
    PageBridge::Vibrate(static_cast<int>(8.0f + 32.0f * last.intensity * (0.5f + 0.5f * last.sharpness)));
}

void WebApp::PublishReportOnce() {
    if (reported_ || !run_) return;
    reported_ = true;
    nlohmann::ordered_json report = run_->Report();
    std::string error;
    if (!run_->Finish(error)) report["finishError"] = error;
    PageBridge::Publish("report", report.dump());
    Log::Info("Autopilot run of " + std::to_string(static_cast<int>(options_.seconds)) +
              " s done: its report is window.toyshop.report");
}

std::string WebApp::Sight() {
    nlohmann::ordered_json s;
    s["frame"] = frames_;
    s["gameFrame"] = Time::frameCount();
    s["touchEvents"] = touchEvents_;
    s["frameMs"] = lastFrameMs_;
    s["tickMs"] = tickMs_;
    s["sceneMs"] = sceneMs_;
    s["imguiMs"] = imguiMs_;
    s["gatherMs"] = renderer_.stats().gatherMs;
    s["uiMs"] = renderer_.uiBuildMs();
    s["hidden"] = loop_ && loop_->hidden();
    // The loading screen is still over the game (it fades out in game time once the shop is there).
    s["loading"] = Velmora::GameLoadingController::Instance() != nullptr;
    s["screen"] = {Screen::width(), Screen::height()};
    s["safeArea"] = {Screen::safeArea().x, Screen::safeArea().y, Screen::safeArea().width,
                     Screen::safeArea().height};
    s["dpi"] = Screen::dpi();
    s["stage"] = static_cast<int>(TutorialController::CurrentTutorialStage());
    s["money"] =
        CurrenciesController::Currencies().empty() ? 0 : CurrenciesController::Get(Currency::Type::Money);
    PlayerBehavior* player = PlayerBehavior::GetBehavior();
    s["carrying"] = player ? static_cast<int>(player->CarryingItemsList().size()) : 0;
    if (player) s["player"] = {player->transform().position().x, player->transform().position().z};
    s["gameTime"] = Time::time();
    s["pressed"] = input_.pressed();
    // A card over the game (an ad playing) and, once a frame has drawn it, where its close button is, in
    // CSS pixels.
    s["card"] = AdPlaying();
    if (adShowing_) {
        const Rect& b = adCard_.closeButton();
        s["close"] = {b.x + b.width * 0.5f, b.y + b.height * 0.5f};
    }
    s["audio"] = audio_.hasDevice();
    s["haptics"] = Haptics::PulseCount();
    // Saves that reached the data folder in this run, and whether changes wait for the next one.
    s["saves"] = Velmora::SaveController::WritesSucceeded();
    s["saveRequired"] = Velmora::SaveController::IsSaveRequired();
    // What a person would go for next (the autopilot's reading of the screen, which only plays in bot
    // mode) and the stick direction that runs there along the walkable path, as the camera shows it.
    s["goal"] = "None";
    if (player) {
        const Vector3 from = player->transform().position();
        // A person keeps to what they went for until it is done or something more pressing shows up; the
        // nearest of several alike changes as one walks, and following it would only turn on the spot.
        const Autopilot::Goal* chosen = nullptr;
        std::vector<Vector3> corners;
        const auto goals = engine().Module<Autopilot>().Candidates(*player);
        for (const Autopilot::Goal& goal : goals) {
            // A goal with no walkable way to it (behind a zone still closed) is not where a person heads.
            std::vector<Vector3> way;
            if (Navigation::Current().CalculatePath(from, goal.point, &way) == NavMeshPathStatus::PathPartial)
                continue;
            if (!chosen) {
                chosen = &goal;
                corners = way;
            }
            if (goal.object == sightGoal_ && goal.kind == chosen->kind) {
                chosen = &goal;
                corners = way;
                break;
            }
        }
        if (chosen) {
            sightGoal_ = chosen->object;
            Vector3 to = chosen->point;
            for (const Vector3& c : corners)
                if (glm::length(Vector3(c.x - from.x, 0.0f, c.z - from.z)) > Autopilot::CORNER_DISTANCE) {
                    to = c;
                    break;
                }
            const Vector2 stick =
                StickDriver::StickFor(Camera::main(), from, Vector3(to.x - from.x, 0.0f, to.z - from.z));
            s["goal"] = Autopilot::GoalKindName(chosen->kind);
            s["goalObject"] = chosen->object ? chosen->object->name() : std::string();
            s["distance"] = glm::length(Vector3(chosen->point.x - from.x, 0.0f, chosen->point.z - from.z));
            s["stick"] = {stick.x, stick.y};
        }
    }
    if (run_) s["simSeconds"] = run_->simSeconds();
    return s.dump();
}

}  // namespace platform::web
