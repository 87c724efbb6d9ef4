#pragma once

#include "platform/event.h"
#include "platform/ui/selectable.h"

namespace platform {

/// A push button: a click on it raises `onClick` while it is interactable. A button that is not
/// interactable still catches the pointer (nothing behind it is pressed) but does nothing.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<Button> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    /// Raises onClick as a click would (when interactable); for code that presses buttons directly.
    void Press();
};

}  // namespace platform
