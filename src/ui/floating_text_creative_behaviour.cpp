/*
 * Turns on rich text before the inherited animation starts; dispenser texts bypass the parent
 * class and use the base version.
 */
#include "ui/floating_text_creative_behaviour.h"

#include "platform/ui/text.h"

void FloatingTextCreativeBehaviour::Activate(const std::string& text) {
    if (floatingText) floatingText->richText = true;
    FloatingTextBehaviour::Activate(text);
}

void FloatingTextCreativeBehaviour::ActivateDispenserText(const std::string& text) {
    FloatingTextBaseBehaviour::ActivateDispenserText(text);
}
