/*
 * Turns fed pointer and key events into per-frame state. The pointer and key feeders find the
 * current module and append to its queue, and nothing changes until OnInputStep drains that queue
 * in order. Each event is first announced through OnEventApplied, then changes the held and
 * this-frame flags or goes on to the UI event system. ReleaseAll is the exception: it acts at
 * once, outside the step. The static readers return whatever the last step or ReleaseAll left
 * behind.
 */
#include "platform/input/input.h"

namespace platform {

namespace {
std::size_t Index(KeyCode key) {
    return static_cast<std::size_t>(key);
}
// Count is rejected too, so it can stand for "no key"; checked keys stay inside the arrays, which
// have Count entries.
bool Valid(KeyCode key) {
    return Index(key) < Index(KeyCode::Count);
}
}  // namespace

Input::Input(Engine&) {}

Input& Input::Current() {
    return Engine::Current().Module<Input>();
}

void Input::PointerDown(float x, float y) {
    Current().Push({Kind::PointerDown, {x, y}});
}
void Input::PointerMove(float x, float y) {
    Current().Push({Kind::PointerMove, {x, y}});
}
void Input::PointerUp(float x, float y) {
    Current().Push({Kind::PointerUp, {x, y}});
}

// Both events land in the same queue, so one input step applies them together and pointerHeld() is
// already false again once that step is over.
void Input::Tap(float x, float y) {
    PointerDown(x, y);
    PointerUp(x, y);
}

void Input::KeyDown(KeyCode key) {
    if (Valid(key)) Current().Push({Kind::KeyDown, {}, key});
}

void Input::KeyUp(KeyCode key) {
    if (Valid(key)) Current().Push({Kind::KeyUp, {}, key});
}

void Input::ReleaseAll() {
    Input& input = Current();
    // Announced before anything is cleared, with Count as the key because no single key is meant.
    input.OnEventApplied.Invoke(InputEvent{InputEvent::Kind::ReleaseAll, {}, KeyCode::Count});
    input.queue_.clear();
    for (std::size_t i = 0; i < input.held_.size(); ++i) {
        // Only keys that were down report a release; GetKeyUp shows it until the next input step
        // clears the flags.
        if (input.held_[i]) input.upThisFrame_[i] = true;
        input.held_[i] = false;
    }
    input.pointerHeld_ = false;
    input.eventSystem_.CancelPress();
}

bool Input::GetKey(KeyCode key) {
    return Valid(key) && Current().held_[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return Valid(key) && Current().downThisFrame_[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return Valid(key) && Current().upThisFrame_[Index(key)];
}

// Two keys for one direction count once and opposite keys cancel out. W with D gives (1, 1), of
// length about 1.41, which is scaled to about (0.71, 0.71) so that diagonals are not faster.
Vector2 Input::SteeringAxis() {
    const Input& input = Current();
    auto held = [&](KeyCode k) { return input.held_[Index(k)] ? 1.0f : 0.0f; };
    Vector2 axis{std::clamp(held(KeyCode::D) + held(KeyCode::RightArrow), 0.0f, 1.0f) -
                     std::clamp(held(KeyCode::A) + held(KeyCode::LeftArrow), 0.0f, 1.0f),
                 std::clamp(held(KeyCode::W) + held(KeyCode::UpArrow), 0.0f, 1.0f) -
                     std::clamp(held(KeyCode::S) + held(KeyCode::DownArrow), 0.0f, 1.0f)};
    const float length = glm::length(axis);
    return length > 1.0f ? axis / length : axis;
}

bool Input::pointerHeld() {
    return Current().pointerHeld_;
}
Vector2 Input::pointerPosition() {
    return Current().pointerPosition_;
}

void Input::OnInputStep() {
    // Comparing the first and the last kind is enough, since both enums number their entries in
    // sequence; the cast below relies on it.
    static_assert(static_cast<int>(Kind::PointerDown) == static_cast<int>(InputEvent::Kind::PointerDown) &&
                      static_cast<int>(Kind::KeyUp) == static_cast<int>(InputEvent::Kind::KeyUp),
                  "queued kinds are reported as InputEvent kinds of the same number");
    downThisFrame_.fill(false);
    upThisFrame_.fill(false);
    // Handlers may queue more input (the autopilot reacting to a press): that waits for the next frame.
    std::vector<Queued> events;
    events.swap(queue_);
    for (const Queued& e : events) {
        // Raised before the switch, so a handler still reads the state from before this event.
        OnEventApplied.Invoke(InputEvent{static_cast<InputEvent::Kind>(e.kind), e.position, e.key});
        switch (e.kind) {
            case Kind::KeyDown:
                // A repeated KeyDown for a held key is not a new press. Down and up within one
                // step set both frame flags and leave the key not held.
                if (!held_[Index(e.key)]) downThisFrame_[Index(e.key)] = true;
                held_[Index(e.key)] = true;
                break;
            case Kind::KeyUp:
                if (held_[Index(e.key)]) upThisFrame_[Index(e.key)] = true;
                held_[Index(e.key)] = false;
                break;
            case Kind::PointerDown:
                pointerHeld_ = true;
                pointerPosition_ = e.position;
                eventSystem_.PointerDown(e.position);
                break;
            case Kind::PointerMove:
                pointerPosition_ = e.position;
                eventSystem_.PointerMove(e.position);
                break;
            case Kind::PointerUp:
                pointerHeld_ = false;
                pointerPosition_ = e.position;
                eventSystem_.PointerUp(e.position);
                break;
        }
    }
    OnInputStepDone.Invoke();
}

void Input::OnShutdown() {
    queue_.clear();
    // No up events now: the objects are about to go, and their handlers let go of the press themselves.
    OnInputStepDone.Clear();
    // Dropping the handlers here means that none is called after its owner is gone.
    OnEventApplied.Clear();
    OnButtonPressed.Clear();
}

}  // namespace platform
