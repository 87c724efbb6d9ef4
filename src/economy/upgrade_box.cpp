/*
 * Drawing helpers for one box of the upgrade panel: they show or hide parts, swap button sprites,
 * fill the level bar and skip parts that are unset. The sprite names are one process-wide set,
 * which the static reset returns to its defaults.
 */
#include "economy/upgrade_box.h"

#include "platform/game_object.h"
#include "platform/statics.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
UpgradeBoxSprites hudSprites;
}

TOYSHOP_STATIC_RESET({ hudSprites = UpgradeBoxSprites{}; });

UpgradeBoxSprites& UpgradeBox::HudSprites() {
    return hudSprites;
}

void UpgradeBox::SetShown(platform::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
void UpgradeBox::SetShown(platform::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
void UpgradeBox::SetShown(platform::Text* text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

platform::Image* UpgradeBox::ButtonImage(platform::Button* button) {
    if (!button) return nullptr;
    // The cast gives null both for an unset target graphic and for one of another kind; the Image
    // on the button's own object is then used.
    if (auto* image = dynamic_cast<platform::Image*>(button->targetGraphic)) return image;
    return button->GetComponent<platform::Image>();
}

void UpgradeBox::SetButtonSprite(platform::Button* button, const std::string& sprite) {
    if (platform::Image* image = ButtonImage(button)) image->sprite = sprite;
}

void UpgradeBox::ClearListeners() {
    if (_moneyBuyBtn) _moneyBuyBtn->onClick.Clear();
    if (_videoBtn) _videoBtn->onClick.Clear();
    if (skipIts) skipIts->onClick.Clear();
}

void UpgradeBox::SetFill(int level) {
    // Dividing by a float keeps the fraction: level 2 fills 0.4 of the bar, where integer division
    // would give 0.
    if (upgradefill) upgradefill->SetFillAmount(static_cast<float>(level) / 5.0f);
}
