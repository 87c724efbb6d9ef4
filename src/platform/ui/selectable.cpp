/*
 * Answers whether a control may be used right now and records a press, which counts only if the
 * control was interactable at pointer-down.
 */
#include "platform/ui/selectable.h"

#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Effective(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

}  // namespace platform
