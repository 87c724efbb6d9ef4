/*
 * Shared base of the floating texts, holding the label and the template's scale.
 */
#include "ui/floating_text_base_behaviour.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/text.h"

void FloatingTextBaseBehaviour::Awake() {
    // Scale tweens change the transform later, so only the first reading is kept.
    if (scaleRead) return;
    defaultScale = transform().localScale();
    scaleRead = true;
}

void FloatingTextBaseBehaviour::ActivateDispenserText(const std::string& /*text*/) {
    platform::Log::Error("[Floating Text]: \"" + name() + "\" has no dispenser mode (not implemented)");
}

void FloatingTextBaseBehaviour::SetText(const std::string& text) {
    if (floatingText) floatingText->text = text;
}
