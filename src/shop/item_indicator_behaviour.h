#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/math.h"
#include "shop/item.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace platform

/// The order bubble over a customer: the wanted item's icon with its quantity, or the no-free-seat sign.
class ItemIndicatorBehaviour : public platform::Component {
public:
    platform::CanvasGroup* canvasGroup = nullptr;
    platform::Image* iconImage = nullptr;
    /// The quantity text; its parent object is the quantity box.
    platform::Text* orderQuantity = nullptr;
    /// The no-free-seat sign.
    platform::GameObject* noSeat = nullptr;

    /// Sets the bubble up for `type` (see ItemController::SpawnIndicator) and fades it in.
    void Initialise(Item::Type type, int quantity, bool noSeatSign);
    /// Sets the quantity text to the bare number.
    void ChangeQuantity(int quantity);
    /// Hides the bubble and gives it back to its pool.
    void Disable();

    void Update() override;

private:
    platform::GameObject* QuantityBox() const;

    Velmora::TweenCasePtr fadeTweenCase;
    platform::Vector3 iconImagePos{0.0f};
};
