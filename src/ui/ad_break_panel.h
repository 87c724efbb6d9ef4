#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "ui/modal_queue.h"

namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

/// The HUD's ad-break panel: a dimmed screen with the break's countdown ("4", "3", "2", "1"), shown
/// while the ad facade says an ad break is coming. It mirrors the facade's panel state, and takes its turn
/// among the HUD's panels: a break that falls due while another panel is up waits until that one closes.
class AdBreakPanel : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the panel (hidden) under `parent` and returns it.
    static AdBreakPanel& Build(platform::Transform& parent);

    /// The dimmed full-screen panel that is shown and hidden.
    platform::GameObject* panel = nullptr;
    platform::Text* counterText = nullptr;

    /// The break's place among the panels.
    Modal& AdBreakModal() { return modal_; }

private:
    void Refresh();
    platform::Subscription listener_;
    Modal modal_{"AdBreak", [this] { Refresh(); }};
};
