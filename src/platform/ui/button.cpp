#include "platform/ui/button.h"

#include "platform/input/input.h"

namespace platform {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Press() {
    // Direct presses bypass the pointer, so a recording of the run has to hear of them separately.
    if (Engine::HasCurrent()) Input::Current().NotifyButtonPressed(*this);
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace platform
