/*
 * Draws the developer window and works out what lies under the cursor. Each call to Draw records
 * the frame time, then, if the window is open, prints the frame's figures, offers controls that
 * act directly on Time and GameController, and inspects the picked object. Pick tries the UI first
 * and then tests the camera's ray against renderer bounds with RayBox; PathOf and ComponentNames
 * turn the result into text. Apart from the frame history and the visible flag, the values come
 * from FrameInfo or are read live from the engine.
 */
#include "desktop/dev_overlay.h"

#include <cxxabi.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "content/game_controller.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_stage.h"

namespace platform::desktop {

namespace {

// Slab test: the ray's entry and exit distances are narrowed axis by axis, and the box is missed
// once entry lies past exit. From z = -10 along +z, a box spanning z -1 to 1 is entered at 9 and
// left at 11. Entry starts at 0, so a box behind the origin is rejected and one around it gives
// distance 0.
bool RayBox(const Ray& ray, const Bounds& box, float& distance) {
    float t0 = 0.0f, t1 = FLT_MAX;
    for (int a = 0; a < 3; ++a) {
        // For an axis the ray hardly moves along, the large factor avoids dividing by zero. An
        // origin between the two faces then gives a vast range that limits nothing, while one
        // outside pushes the range far to one side.
        const float inv = std::abs(ray.direction[a]) > 1e-8f ? 1.0f / ray.direction[a] : 1e8f;
        float n = (box.min()[a] - ray.origin[a]) * inv, f = (box.max()[a] - ray.origin[a]) * inv;
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    distance = t0;
    return true;
}

}  // namespace

GameObject* DevOverlay::Pick(const Vector2& screenPoint) {
    if (!Engine::HasCurrent()) return nullptr;
    // A UI hit ends the search, so graphics hide whatever stands behind them in the world.
    if (Graphic* graphic = UITree::Raycast(screenPoint)) return &graphic->gameObject();
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    GameObject* best = nullptr;
    float bestDistance = FLT_MAX;
    // Tests every live renderer by its bounds, not its triangles, so a point just beside a round
    // shape can still pick it. At equal distance the first one found stays.
    for (MeshRenderer* r : MeshRenderer::AllLive()) {
        float d = 0.0f;
        if (RayBox(ray, r->bounds(), d) && d < bestDistance) {
            bestDistance = d;
            best = &r->gameObject();
        }
    }
    return best;
}

std::string DevOverlay::PathOf(const GameObject& object) {
    std::string path = object.name();
    // Prepends one ancestor at a time: "Toy" becomes "Shelf/Toy", then "Shop/Shelf/Toy".
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

std::vector<std::string> DevOverlay::ComponentNames(const GameObject& object) {
    std::vector<std::string> names;
    for (const auto& c : object.components()) {
        // typeid on a reference to a polymorphic object gives its dynamic type, so the derived
        // component's name is listed.
        const Component& component = *c;
        const char* mangled = typeid(component).name();
        int status = 0;
        // The demangler returns a buffer from malloc, which the caller must release with free,
        // hence the custom deleter.
        std::unique_ptr<char, void (*)(void*)> readable(
            abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && readable ? readable.get() : mangled;
        // The prefix is 10 characters long, so "platform::Camera" becomes "Camera". Names that do
        // not start with it stay whole.
        if (name.rfind("platform::", 0) == 0) name = name.substr(10);
        names.push_back(name + (c->enabled() ? "" : " (disabled)"));
    }
    return names;
}

void DevOverlay::Draw(const FrameInfo& info) {
    // Recorded before the visibility check, so the graph already has its history when the overlay
    // is opened. After the step, head_ points at the oldest entry, which is where the plot starts.
    history_[static_cast<std::size_t>(head_)] = info.frameMs;
    head_ = (head_ + 1) % static_cast<int>(history_.size());
    if (!visible) return;
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({330, 0}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.9f);
    // Begin returns false when the window is collapsed, and End must be called even then. The
    // title bar's close button clears visible.
    if (!ImGui::Begin("Developer (F1)", &visible)) {
        ImGui::End();
        return;
    }
    float average = 0.0f;
    for (float v : history_) average += v;
    average /= static_cast<float>(history_.size());
    ImGui::Text("Frame %.2f ms (%.0f fps)", average, average > 0 ? 1000.0f / average : 0.0f);
    ImGui::Text("tick %.2f ms, draw %.2f ms", info.tickMs, info.renderMs);
    ImGui::PlotLines("##frames", history_.data(), static_cast<int>(history_.size()), head_, nullptr, 0.0f,
                     40.0f, {-1, 36});
    ImGui::Text("Draw calls %d, shapes %d, particles %d", info.drawCalls, info.stats.instances,
                info.stats.particles);
    ImGui::Text("UI graphics %d, world canvases %d", info.uiItems, info.stats.worldCanvases);
    ImGui::Text("Animators %d", info.stats.animators);
    ImGui::Text("Objects %zu   sound %s%s",
                Engine::HasCurrent() ? Engine::Current().objectCount() : std::size_t{0},
                info.audioDevice ? "on" : "off (no device)", info.paused ? "   PAUSED" : "");

    ImGui::Separator();
    ImGui::TextDisabled("Time");
    float scale = Time::timeScale();
    if (ImGui::SliderFloat("Time scale", &scale, 0.0f, 10.0f, "%.2f")) Time::SetTimeScale(scale);
    for (float preset : {0.0f, 0.5f, 1.0f, 2.0f, 5.0f}) {
        char label[16];
        // The label doubles as the button's dear-imgui ID, so the presets must print differently,
        // as x0.5 and x1 do.
        std::snprintf(label, sizeof label, "x%g", preset);
        if (ImGui::SmallButton(label)) Time::SetTimeScale(preset);
        ImGui::SameLine();
    }
    ImGui::NewLine();

    ImGui::Separator();
    ImGui::TextDisabled("Money");
    GameController* game = GameController::Instance();
    // Disabled buttons do not report clicks, which is what keeps the calls through game from
    // running when it is null.
    ImGui::BeginDisabled(game == nullptr);
    if (ImGui::Button("+100 cash")) game->AddCash(100);
    ImGui::SameLine();
    if (ImGui::Button("+1000 cash")) game->AddCash(1000);
    ImGui::SameLine();
    if (ImGui::Button("+10 skip-its")) game->AddSkipits(10);
    ImGui::EndDisabled();
    if (!game) ImGui::TextDisabled("(the game controller is not loaded)");
    const std::string_view stage = TutorialStageName(TutorialController::CurrentTutorialStage());
    // A string_view need not end in a null character, so its length is passed as the precision.
    ImGui::Text("Tutorial stage: %.*s", static_cast<int>(stage.size()), stage.data());

    ImGui::Separator();
    ImGui::TextDisabled("Under the cursor");
    if (GameObject* object = Pick(info.pointer)) {
        ImGui::TextWrapped("%s", PathOf(*object).c_str());
        const Vector3 p = object->transform().position();
        ImGui::Text("tag %s, layer %d, at (%.1f, %.1f, %.1f)", object->tag().c_str(), object->layer(), p.x,
                    p.y, p.z);
        // Names go through "%s" so that a percent sign in one is not read as a format.
        for (const std::string& name : ComponentNames(*object)) ImGui::BulletText("%s", name.c_str());
    } else {
        ImGui::TextDisabled("nothing");
    }
    ImGui::End();
}

}  // namespace platform::desktop
