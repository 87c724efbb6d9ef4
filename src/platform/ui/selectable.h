#pragma once

#include "platform/component.h"
#include "platform/ui/pointer_handlers.h"

namespace platform {

class Graphic;

/// Base of the controls a person operates (buttons, sliders): an `interactable` switch that the
/// canvas groups above can override, and the pressed state the renderer may show.
class Selectable : public platform::Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    /// The graphic that shows the control's state (tinted when pressed or not interactable).
    Graphic* targetGraphic = nullptr;

    /// Own switch, every canvas group above, and the object live.
    bool IsInteractable() const;
    /// A pointer is held down on it.
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace platform
