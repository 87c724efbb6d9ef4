/*
 * Fills in and fades an order bubble that is used again and again. Initialise chooses between the
 * no-seat sign and an item's icon with its quantity, and Disable undoes the icon shift before the
 * object is switched off. While active, Update keeps the bubble turned like the main camera.
 */
#include "shop/item_indicator_behaviour.h"

#include <string>

#include "core/tween/tween.h"
#include "core/tween/ui_tweens.h"
#include "platform/camera/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/camera_controller.h"
#include "shop/item_controller.h"

namespace {
constexpr float ICON_SCALE = 0.75f;
constexpr float MONEY_ICON_SHIFT = 17.0f;
constexpr float FADE_TIME = 0.2f;
}  // namespace

// Returns the text's parent so that the box is hidden along with the number; a text without a
// parent stands in for its own box.
platform::GameObject* ItemIndicatorBehaviour::QuantityBox() const {
    if (!orderQuantity) return nullptr;
    platform::Transform* parent = orderQuantity->transform().parent();
    return parent ? &parent->gameObject() : &orderQuantity->gameObject();
}

void ItemIndicatorBehaviour::Initialise(Item::Type type, int quantity, bool noSeatSign) {
    // The unshifted position is recorded on each use, which relies on Disable having restored it.
    // Otherwise a second money order would start from 17 and end at 34.
    if (iconImage) iconImagePos = iconImage->transform().localPosition();
    platform::GameObject* quantityBox = QuantityBox();
    if (noSeatSign) {
        if (iconImage) iconImage->gameObject().SetActive(false);
        if (quantityBox) quantityBox->SetActive(false);
        if (noSeat) noSeat->SetActive(true);
    } else if (const Item* item = ItemController::GetItem(type)) {
        if (noSeat) noSeat->SetActive(false);
        if (iconImage) {
            iconImage->gameObject().SetActive(true);
            iconImage->sprite = item->icon;
            iconImage->transform().SetLocalScale(platform::Vector3(ICON_SCALE));
            if (type == Item::Type::Money)
                iconImage->transform().SetLocalPosition(iconImagePos +
                                                        platform::Vector3(MONEY_ICON_SHIFT, 0.0f, 0.0f));
        }
        // A quantity of 3 shows "X3"; zero, a negative number or money hides the box.
        const bool showQuantity = quantity > 0 && type != Item::Type::Money;
        if (quantityBox) quantityBox->SetActive(showQuantity);
        if (showQuantity && orderQuantity) orderQuantity->text = "X" + std::to_string(quantity);
    } else {
        if (quantityBox) quantityBox->SetActive(false);
    }
    if (canvasGroup) {
        // A fade still running from before would go on writing alpha against the new one.
        if (fadeTweenCase) fadeTweenCase->Kill();
        canvasGroup->alpha = 0.0f;
        fadeTweenCase = Velmora::DOFade(*canvasGroup, 1.0f, FADE_TIME);
    }
}

void ItemIndicatorBehaviour::ChangeQuantity(int quantity) {
    if (orderQuantity) orderQuantity->text = std::to_string(quantity);
}

void ItemIndicatorBehaviour::Disable() {
    if (iconImage) iconImage->transform().SetLocalPosition(iconImagePos);
    if (fadeTweenCase) fadeTweenCase->Kill();
    fadeTweenCase = nullptr;
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    gameObject().SetActive(false);
}

void ItemIndicatorBehaviour::Update() {
    if (!CameraController::Instance()) return;
    const auto camera = CameraController::GetCamera(::CameraType::Main);
    // Copying the camera's rotation keeps the bubble parallel to the view instead of tilting it
    // towards the camera's position.
    if (camera.virtualCamera) transform().SetRotation(camera.virtualCamera->transform().rotation());
}
