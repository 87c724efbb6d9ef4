#pragma once

#include <string>

#include "core/startup/init_module.h"
#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/prefab.h"

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

namespace Velmora {

/// The framework's short notice over every page: one line of text near the top of the screen that pops in,
/// stays for its time and fades. One instance for the process, made by its start-up module.
class FloatingMessage : public platform::Component {
public:
    /// Seconds of the fade in and of the fade out.
    static constexpr float FADE_TIME = 0.25f;
    /// Seconds a message stays when the caller names no time.
    static constexpr float DEFAULT_DURATION = 2.0f;

    platform::CanvasGroup* canvasGroup = nullptr;
    platform::Text* messageText = nullptr;

    /// Becomes the instance, hidden until a message is shown.
    void Init();
    /// Shows `text` for `duration` seconds of real time, replacing a message still showing; nothing without
    /// an instance.
    static void ShowMessage(const std::string& text, float duration = DEFAULT_DURATION);
    static FloatingMessage* Instance() { return instance; }
    static FloatingMessage* instance;
    /// A message is up (fading in, standing or fading out).
    bool IsShowing() const { return showing_; }

    void OnDestroy() override;

    /// The template the game ships: an overlay canvas above the pages with the message panel.
    static platform::Prefab Template();

private:
    void Show(const std::string& text, float duration);

    bool showing_ = false;
    TweenCasePtr fadeCase_;
};

/// Start-up module: a copy of `canvas` under the initialiser object, its FloatingMessage initialised.
class FloatingMessageInitModule : public InitModule {
public:
    FloatingMessageInitModule() : InitModule("Floating Message") {}
    void CreateComponent(Initialiser& initialiser) override;

    platform::Prefab canvas = FloatingMessage::Template();
};

}  // namespace Velmora
