#pragma once

#include "platform/math.h"
#include "platform/ui/pointer_handlers.h"

namespace platform {

class Component;
class GameObject;

/// Sends one pointer (a finger or the mouse) to the UI. A press goes to the topmost graphic that
/// accepts it (UITree::Raycast); from there each kind of handler is looked for on that object and
/// then up its parents, among live components:
///  - down: the down handler; the press then belongs to that object (or, without one, to the click
///    handler's object);
///  - moves past `pixelDragThreshold`: the drag handler gets every move from then on; when it is not
///    the pressed object, the pressed object is released (up) and will not be clicked;
///  - up: the pressed object's up handler, then the click handler when the pointer is still over the
///    same click handler it went down on.
/// The Input module owns one and feeds it in frame step 2.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// Pixels the pointer must travel from the press before it counts as a drag.
    float pixelDragThreshold = 10.0f;

    void PointerDown(const Vector2& screenPoint);
    void PointerMove(const Vector2& screenPoint);
    void PointerUp(const Vector2& screenPoint);
    /// Ends a press without a click (the application paused, the window lost focus).
    void CancelPress();

    bool isPressed() const { return pressed_; }
    /// The press went down on a graphic (the game should not treat it as a world tap).
    bool pressOverUI() const { return pressOverUI_; }
    /// Whether a live graphic accepts the pointer at this screen point.
    static bool IsPointerOverUI(const Vector2& screenPoint);

    /// Forgets a handler that is being destroyed (called by ~PointerTarget).
    static void Forget(PointerTarget* target);

private:
    struct Slot {
        Component* component = nullptr;
        PointerTarget* token = nullptr;
        explicit operator bool() const { return component != nullptr; }
        void Clear() { component = nullptr, token = nullptr; }
    };
    template <typename Handler>
    static Slot FindHandler(GameObject* start);
    template <typename Handler>
    static Handler* Live(const Slot& slot);
    void SendUp(PointerEventData& data);
    void ForgetTarget(PointerTarget* target);

    bool pressed_ = false;
    bool pressOverUI_ = false;
    bool eligibleForClick_ = false;
    PointerEventData data_;
    Slot press_, up_, drag_, click_;
};

}  // namespace platform
