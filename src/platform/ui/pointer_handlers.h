#pragma once

#include "platform/math.h"

namespace platform {

class GameObject;

/// What a pointer handler is told about the pointer. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};
    /// Movement since the previous event of this press.
    Vector2 delta{0.0f};
    /// Where the press began.
    Vector2 pressPosition{0.0f};
    /// The pointer moved past the drag threshold during this press.
    bool dragging = false;
    /// The object the pointer is over (the topmost graphic hit); valid during the call only.
    GameObject* pointerCurrentRaycast = nullptr;
};

/// Common base of the handler interfaces. When a handler is destroyed the event system forgets it,
/// so a press never ends in an object that is gone.
class PointerTarget {
public:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = delete;
    PointerTarget& operator=(const PointerTarget&) = delete;
    virtual ~PointerTarget();
};

/// The pointer went down on this object (or on a graphic below it in the hierarchy without a
/// handler of its own). A component implements the interfaces it needs next to Component:
///     class Knob : public platform::Component, public platform::IPointerDownHandler { ... };
class IPointerDownHandler : public virtual PointerTarget {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

/// The pointer that went down on this object moved (past the drag threshold, then every move).
class IDragHandler : public virtual PointerTarget {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

/// The pointer that went down on this object was released, wherever it is now.
class IPointerUpHandler : public virtual PointerTarget {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

/// The pointer went down and up on this object without being taken over by a drag elsewhere.
class IPointerClickHandler : public virtual PointerTarget {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace platform
