#pragma once

#include <array>
#include <vector>

#include "platform/engine.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/ui/event_system.h"

namespace platform {

class Button;

/// Keys the game listens to (steering and a few desktop extras).
enum class KeyCode {
    W,
    A,
    S,
    D,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Escape,
    Return,
    F1,
    Count,
};

/// One input event as a feeder gave it, for recorders and replays.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, ReleaseAll };
    Kind kind = Kind::PointerMove;
    /// Screen pixels (pointer events).
    Vector2 position{0.0f};
    /// Key events.
    KeyCode key = KeyCode::Count;
};

/// This frame's pointer and keys. Whoever produces input — the desktop window (the mouse is the one
/// finger), the autopilot, a test — queues events with the static feeders below; in frame step 2
/// the queued events are applied in the order they came: keys change state, pointer events go to the
/// UI (EventSystem), then OnInputStepDone is raised for readers that need every frame (the keyboard
/// steering of the joystick). Pointer positions are screen pixels with the origin at the bottom-left
/// (the desktop flips window coordinates).
///
/// Created with the engine's other modules: `engine.Module<Input>()` (the feeders create it too).
class Input : public EngineModule {
public:
    explicit Input(Engine& engine);

    // Feeding (queued until the next input step).
    static void PointerDown(float x, float y);
    static void PointerMove(float x, float y);
    static void PointerUp(float x, float y);
    /// Down and up at one point in the same frame: a tap.
    static void Tap(float x, float y);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    /// Drops every queued event, releases all keys and ends a press without a click (focus lost).
    static void ReleaseAll();

    // Reading (state after this frame's input step).
    static bool GetKey(KeyCode key);
    /// Pressed during this frame's input step.
    static bool GetKeyDown(KeyCode key);
    /// Released during this frame's input step.
    static bool GetKeyUp(KeyCode key);
    /// WASD / arrow steering: x right, y up (forward), each −1..1, length at most 1.
    static Vector2 SteeringAxis();
    /// A finger (the mouse button) is down.
    static bool pointerHeld();
    /// Last known pointer position in screen pixels.
    static Vector2 pointerPosition();

    /// The module of the running engine.
    static Input& Current();

    EventSystem& eventSystem() { return eventSystem_; }
    /// Raised at the end of every input step, after the events were dispatched.
    Event<Input> OnInputStepDone;
    /// Raised in the input step for every queued event just before it takes effect, and by ReleaseAll
    /// when it is called: what a recorder writes down to replay a run.
    Event<Input, const InputEvent&> OnEventApplied;
    /// Raised when code presses a button directly (Button::Press), not for clicks that come from
    /// pointer events (those are recorded as the pointer events themselves).
    Event<Input, Button&> OnButtonPressed;
    /// Button::Press tells of itself.
    void NotifyButtonPressed(Button& button) { OnButtonPressed.Invoke(button); }

    void OnInputStep() override;
    void OnShutdown() override;

private:
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Queued {
        Kind kind;
        Vector2 position{0.0f};
        KeyCode key = KeyCode::Count;
    };
    void Push(const Queued& event) { queue_.push_back(event); }

    EventSystem eventSystem_;
    std::vector<Queued> queue_;
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> held_{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> downThisFrame_{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> upThisFrame_{};
    bool pointerHeld_ = false;
    Vector2 pointerPosition_{0.0f};
};

}  // namespace platform
