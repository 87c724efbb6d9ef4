/*
 * Turns raw pointer positions into down, drag, up and click calls on UI components. A press
 * raycasts once and stores the handlers it finds in slots; later moves and the release work from
 * those slots, so the pointer may leave the object without losing it. Slots hold plain pointers,
 * so each handler's destructor reports here to have its slots emptied, and a component is checked
 * for being enabled just before it is called.
 */
#include "platform/ui/event_system.h"

#include "platform/game_object.h"
#include "platform/statics.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"

namespace platform {

namespace {
// The event system of the running engine; handlers being destroyed tell it to let go of them.
EventSystem* liveEventSystem = nullptr;
}  // namespace

TOYSHOP_STATIC_RESET({ liveEventSystem = nullptr; });

PointerTarget::~PointerTarget() {
    EventSystem::Forget(this);
}

EventSystem::EventSystem() {
    liveEventSystem = this;
}

EventSystem::~EventSystem() {
    // A newer event system may have taken the place already; destroying the older one must not
    // unregister it.
    if (liveEventSystem == this) liveEventSystem = nullptr;
}

void EventSystem::Forget(PointerTarget* target) {
    if (liveEventSystem) liveEventSystem->ForgetTarget(target);
}

void EventSystem::ForgetTarget(PointerTarget* target) {
    // Compares addresses only, because the derived handler is already destroyed by now. The
    // interfaces inherit PointerTarget virtually, so one component has one token and matches in
    // every slot it fills.
    for (Slot* slot : {&press_, &up_, &drag_, &click_})
        if (slot->token == target) slot->Clear();
}

template <typename Handler>
EventSystem::Slot EventSystem::FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled())
                if (auto* handler = dynamic_cast<Handler*>(c.get())) return {c.get(), handler};
    return {};
}

template <typename Handler>
Handler* EventSystem::Live(const Slot& slot) {
    if (!slot.component || !slot.component->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<Handler*>(slot.component);
}

bool EventSystem::IsPointerOverUI(const Vector2& screenPoint) {
    return UITree::Raycast(screenPoint) != nullptr;
}

void EventSystem::PointerDown(const Vector2& screenPoint) {
    // One pointer: a second press without a release first ends the old one.
    if (pressed_) CancelPress();
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = screenPoint;
    pressed_ = true;
    eligibleForClick_ = true;
    Graphic* hit = UITree::Raycast(screenPoint);
    // Keeps its value after the release, until the next press overwrites it.
    pressOverUI_ = hit != nullptr;
    if (!hit) return;

    GameObject* over = &hit->gameObject();
    const Slot down = FindHandler<IPointerDownHandler>(over);
    click_ = FindHandler<IPointerClickHandler>(over);
    drag_ = FindHandler<IDragHandler>(over);
    // Without a down handler the click handler's object counts as pressed, so it can still get an
    // up call.
    press_ = down ? down : click_;
    // The search starts at the pressed object, not at the graphic hit, and may end at one of its
    // parents.
    up_ = press_ ? FindHandler<IPointerUpHandler>(&press_.component->gameObject()) : Slot{};
    data_.pointerCurrentRaycast = over;
    if (auto* handler = Live<IPointerDownHandler>(down)) handler->OnPointerDown(data_);
    data_.pointerCurrentRaycast = nullptr;
}

void EventSystem::PointerMove(const Vector2& screenPoint) {
    data_.delta = screenPoint - data_.position;
    data_.position = screenPoint;
    if (!pressed_ || !drag_) return;
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly 10
    // and starts the drag. Moving back does not end it.
    if (!data_.dragging && glm::length(screenPoint - data_.pressPosition) >= pixelDragThreshold) {
        data_.dragging = true;
        // A drag taken over by something else (a scrolling parent) releases the pressed control.
        if (press_ && &press_.component->gameObject() != &drag_.component->gameObject()) {
            SendUp(data_);
            press_.Clear();
            up_.Clear();
            // Reached only when the drag belongs to another object; a control that handles its own
            // drag can still be clicked on release.
            eligibleForClick_ = false;
        }
    }
    if (!data_.dragging) return;
    if (auto* handler = Live<IDragHandler>(drag_)) handler->OnDrag(data_);
}

void EventSystem::PointerUp(const Vector2& screenPoint) {
    data_.delta = screenPoint - data_.position;
    data_.position = screenPoint;
    if (!pressed_) return;
    Graphic* hit = UITree::Raycast(screenPoint);
    data_.pointerCurrentRaycast = hit ? &hit->gameObject() : nullptr;
    SendUp(data_);
    if (eligibleForClick_ && click_ && hit) {
        // The release may land on a different graphic, as long as its nearest click handler is the
        // same component.
        const Slot clickHere = FindHandler<IPointerClickHandler>(&hit->gameObject());
        if (clickHere.component == click_.component)
            if (auto* handler = Live<IPointerClickHandler>(click_)) handler->OnPointerClick(data_);
    }
    data_.pointerCurrentRaycast = nullptr;
    pressed_ = false;
    press_.Clear();
    up_.Clear();
    drag_.Clear();
    click_.Clear();
}

void EventSystem::CancelPress() {
    if (!pressed_) return;
    // The up call still goes out, so a pressed control can return to its normal state; no click
    // follows.
    SendUp(data_);
    pressed_ = false;
    press_.Clear();
    up_.Clear();
    drag_.Clear();
    click_.Clear();
}

void EventSystem::SendUp(PointerEventData& data) {
    // Cleared first: an up handler that presses again or destroys itself must not see a stale slot.
    Slot up = up_;
    up_.Clear();
    if (auto* handler = Live<IPointerUpHandler>(up)) handler->OnPointerUp(data);
}

}  // namespace platform
