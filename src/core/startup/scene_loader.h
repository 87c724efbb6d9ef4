#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/startup/init_module.h"
#include "platform/component.h"
#include "platform/event.h"

namespace platform {
class Image;
class Scene;
}  // namespace platform

namespace Velmora {

class Initialiser;

enum class SceneTransition { None = 0, Fade = 1 };

using SceneCallback = std::function<void()>;
using SceneLoaderCallback = std::function<void()>;
using TweenCallback = std::function<void()>;

/// Named transitions between scenes with an optional fade, and callbacks on entering or leaving a scene.
class SceneLoader : public platform::Component {
public:
    struct SceneEvent {
        std::string sceneName;
        SceneCallback callback;
        bool callOnce = false;
    };

    void OnDestroy() override;

    /// Becomes the instance (a second one warns and removes itself), makes the fade panel, and loads
    /// `firstScene` when it is not empty.
    void InitModule(Initialiser& initialiser, const std::string& firstScene);

    static void LoadScene(const std::string& sceneName, SceneTransition transition = SceneTransition::None);
    static void ReloadScene(SceneTransition transition = SceneTransition::None);
    static void OnSceneOpened(const std::string& scene, SceneCallback callback, bool callOnce = false);
    static void OnSceneLeave(const std::string& scene, SceneCallback callback, bool callOnce = false);
    /// Fades the panel in over 0.5 s of real time, then calls `callback`.
    static void FadePanel(TweenCallback callback);
    static void HideFadePanel();

    static SceneLoader* Instance() { return instance; }
    static const std::string& CurrentScene() { return currentScene; }
    static const std::string& PrevScene() { return prevScene; }
    static platform::Image* FadePanelImage() { return fadePanel; }
    static SceneLoaderCallback OnSceneChanged;
    static void ResetStatics();

private:
    void OnActiveSceneChanged(platform::Scene* previous, platform::Scene* next);

    static SceneLoader* instance;
    static std::string currentScene;
    static std::string prevScene;
    static std::vector<SceneEvent> sceneOpenEvents;
    static std::vector<SceneEvent> sceneLeaveEvents;
    static platform::Image* fadePanel;
    platform::Subscription sceneChangedListener;
};

/// Adds the scene loader to the initialiser object.
class SceneLoaderInitModule : public InitModule {
public:
    SceneLoaderInitModule() : InitModule("Scene Loader") {}
    void CreateComponent(Initialiser& initialiser) override;

    bool loadSceneOnStart = false;
    std::string firstScene;
};

}  // namespace Velmora
