/*
 * Changes scenes by name and tells interested code about it. LoadScene runs the leave events of
 * the current scene and then loads, either directly or once the fade panel has turned black. The
 * engine's active-scene event then updates the current and previous names and runs the open
 * events, so these also fire for scene changes made elsewhere. Events, names and the panel are
 * static, while the engine subscription belongs to the one instance.
 */
#include "core/startup/scene_loader.h"

#include "core/startup/initialiser.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Velmora {

SceneLoader* SceneLoader::instance = nullptr;
std::string SceneLoader::currentScene;
std::string SceneLoader::prevScene;
std::vector<SceneLoader::SceneEvent> SceneLoader::sceneOpenEvents;
std::vector<SceneLoader::SceneEvent> SceneLoader::sceneLeaveEvents;
platform::Image* SceneLoader::fadePanel = nullptr;
SceneLoaderCallback SceneLoader::OnSceneChanged;

TOYSHOP_STATIC_RESET({ SceneLoader::ResetStatics(); });

void SceneLoader::ResetStatics() {
    instance = nullptr;
    currentScene.clear();
    prevScene.clear();
    sceneOpenEvents.clear();
    sceneLeaveEvents.clear();
    fadePanel = nullptr;
    OnSceneChanged = nullptr;
}

void SceneLoader::InitModule(Initialiser& /*initialiser*/, const std::string& firstScene) {
    platform::Engine& engine = platform::Engine::Current();
    if (instance) {
        platform::Log::Warning("[SceneLoader]: Module already exists!");
        // Removes only this component; the object it sits on is the initialiser and has to stay.
        engine.Destroy(*this);
        return;
    }
    instance = this;

    platform::GameObject& panel = engine.CreateGameObject("FadePanel", Initialiser::SystemCanvas());
    panel.AddComponent<platform::RectTransform>().Stretch();
    fadePanel = &panel.AddComponent<platform::Image>();
    fadePanel->color = platform::Color(0, 0, 0, 0);
    fadePanel->raycastTarget = false;
    // The panel stays inactive until FadePanel needs it.
    panel.SetActive(false);

    // Read directly because the scene already open raised no event this loader could hear.
    currentScene = engine.scenes().GetActiveScene().name();
    sceneChangedListener = engine.scenes().activeSceneChanged.Subscribe(
        [this](platform::Scene* previous, platform::Scene* next) { OnActiveSceneChanged(previous, next); });
    // Comes after the subscription, so the change to the first scene is noticed too.
    if (!firstScene.empty()) LoadScene(firstScene, SceneTransition::None);
}

void SceneLoader::OnDestroy() {
    // A rejected duplicate ends here and leaves the real instance registered.
    if (instance != this) return;
    sceneChangedListener.Reset();
    instance = nullptr;
}

void SceneLoader::LoadScene(const std::string& sceneName, SceneTransition transition) {
    platform::SceneManager& scenes = platform::Engine::Current().scenes();
    // Checked before anything else, so an unknown name neither runs nor uses up leave events.
    if (!scenes.CanLoad(sceneName)) {
        platform::Log::Error("[SceneLoader]: Scene " + sceneName + " can't be found!");
        return;
    }
    // Leave events of the scene being left; one-shot ones go once they have run.
    std::vector<SceneEvent> kept;
    // Callbacks are gathered first and run once the list is settled, so one of them may register
    // further events safely. With a one-shot and a lasting event for the current scene and one for
    // another scene, two callbacks run and two events are kept.
    std::vector<SceneCallback> toRun;
    for (SceneEvent& e : sceneLeaveEvents) {
        if (e.sceneName == currentScene) {
            // Copied, not moved, since a lasting event still needs its callback next time.
            toRun.push_back(e.callback);
            if (e.callOnce) continue;
        }
        kept.push_back(std::move(e));
    }
    sceneLeaveEvents = std::move(kept);
    for (SceneCallback& callback : toRun)
        if (callback) callback();

    platform::Log::Info("[SceneLoader]: Loading scene: " + sceneName);
    if (transition == SceneTransition::Fade && fadePanel) {
        // The name is captured by value because the fade finishes long after this call has
        // returned.
        FadePanel([sceneName] { platform::Engine::Current().scenes().LoadScene(sceneName); });
    } else {
        scenes.LoadScene(sceneName);
    }
}

void SceneLoader::ReloadScene(SceneTransition transition) {
    // The scene counts as left, so its leave events run on a reload as well.
    LoadScene(currentScene, transition);
}

void SceneLoader::OnSceneOpened(const std::string& scene, SceneCallback callback, bool callOnce) {
    sceneOpenEvents.push_back({scene, std::move(callback), callOnce});
}

void SceneLoader::OnSceneLeave(const std::string& scene, SceneCallback callback, bool callOnce) {
    sceneLeaveEvents.push_back({scene, std::move(callback), callOnce});
}

void SceneLoader::OnActiveSceneChanged(platform::Scene* /*previous*/, platform::Scene* next) {
    prevScene = currentScene;
    currentScene = next ? next->name() : std::string();
    // Walked from last to first, so one-shot events can be removed as they run.
    for (std::size_t i = sceneOpenEvents.size(); i-- > 0;) {
        // The size is tested again because a callback may have shortened the list in the meantime.
        // Events that a callback adds go to the end, behind the walk, and wait for a later scene
        // change.
        if (i >= sceneOpenEvents.size() || sceneOpenEvents[i].sceneName != currentScene) continue;
        // Copied out first, since erasing a one-shot event destroys the stored callback.
        SceneCallback callback = sceneOpenEvents[i].callback;
        if (sceneOpenEvents[i].callOnce)
            sceneOpenEvents.erase(sceneOpenEvents.begin() + static_cast<std::ptrdiff_t>(i));
        if (callback) callback();
    }
    // Runs after the open events, when both scene names are already up to date.
    if (OnSceneChanged) OnSceneChanged();
}

void SceneLoader::FadePanel(TweenCallback callback) {
    if (!fadePanel) {
        // With no panel to fade the callback still runs, so whatever waits on it goes ahead.
        if (callback) callback();
        return;
    }
    fadePanel->color.a = 0.0f;
    // Blocks touches on the pages below while the screen darkens.
    fadePanel->raycastTarget = true;
    fadePanel->gameObject().SetActive(true);
    platform::Image* panel = fadePanel;
    auto fade = Tween::DoFloat(
        0.0f, 1.0f, 0.5f, [panel](float a) { panel->color.a = a; }, 0.0f, true);
    // Nothing here hides the panel afterwards: it stays black and keeps blocking touches until
    // HideFadePanel is called.
    if (fade) fade->OnComplete(std::move(callback));
}

void SceneLoader::HideFadePanel() {
    if (!fadePanel) return;
    fadePanel->color.a = 0.0f;
    fadePanel->raycastTarget = false;
    fadePanel->gameObject().SetActive(false);
}

void SceneLoaderInitModule::CreateComponent(Initialiser& initialiser) {
    auto& loader = initialiser.gameObject().AddComponent<SceneLoader>();
    // An empty name tells InitModule to load nothing, so the configured scene is ignored unless
    // loadSceneOnStart is set.
    loader.InitModule(initialiser, loadSceneOnStart ? firstScene : std::string());
}

}  // namespace Velmora
