#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// A timed routine: a C++20 coroutine that awaits WaitForSeconds, WaitForSecondsRealtime, NextFrame,
/// WaitUntil / WaitWhile, or another Routine (which then runs as a nested step). Start it with
/// Component::StartRoutine; it stops with its object's deactivation or destruction.
///
///     platform::Routine Blink() {
///         for (;;) { co_await platform::WaitForSeconds{0.5f}; Toggle(); }
///     }
class Routine {
public:
    enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float resumeAt = 0.0f;
        long long frameSet = 0;
        bool untilWhile = false;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        ~promise_type();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

    /// Runs the routine one step if what it waits for has happened; true once it has finished.
    /// The scheduler calls this once per frame; tests may call it to drive a routine by hand.
    static bool Advance(Handle h);

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
    };
    /// `co_await OtherRoutine();` runs it to its end before going on.
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Waits `seconds` of scaled time (at least until the next frame).
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, unaffected by the time scale (at least until the next frame).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until `predicate` is true (tested once per frame, from the next frame on; no wait if true now).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits while `predicate` is true.
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Identifies a started routine for StopRoutine; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
    explicit operator bool() const { return valid(); }
};

class Component;

/// Runs the started routines once per frame after Update; owned by the engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    /// Runs `routine` at once up to its first wait; keeps it when it has not finished.
    RoutineHandle Start(Component* owner, Routine routine);
    /// Stops the routine; stopping one that has ended or is unknown does nothing.
    void Stop(RoutineHandle handle);
    /// Stops every routine of `owner`.
    void StopAll(const Component* owner);
    /// True while the routine has not finished or been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// One pass: every routine whose wait is over runs on to its next wait.
    void Pass();
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        long long lastFrame;
        bool stopped;
    };
    void Compact();
    /// True while the routine is running (a routine may start or stop others from inside itself).
    bool IsOnStack(std::uint64_t id) const;

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::vector<std::uint64_t> running_;
    bool needsCompact_ = false;
};

}  // namespace platform
