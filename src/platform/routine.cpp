/*
 * Drives C++20 coroutines by polling. Each co_await writes into the promise what the routine waits
 * for, and suspends. Start runs a routine to its first wait and stores an entry if it has not
 * finished; Pass then goes over the entries, and Advance tests the wait, innermost nested routine
 * first, and resumes the body. Stopping only flags an entry, and Compact erases it later, so loops
 * over the entries survive a stop from inside a routine. running_ holds the ids being executed,
 * whose frames must not be destroyed yet.
 */
#include "platform/routine.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/time.h"

namespace platform {

// Rethrows to learn the exception's type. As nothing leaves this function, the coroutine goes on
// to its final suspend point, so Advance sees done() and the routine counts as finished.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine]: a routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine]: a routine stopped on an unknown exception");
    }
}

// Destroying a waiting parent also destroys its nested routine, whose own promise does the same
// for the next level down.
Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

namespace {
bool Ready(const Routine::promise_type& p) {
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::NextFrame:
            // The strict comparison holds even a zero wait for a frame: a wait set in frame 10 is
            // ready from frame 11.
            return Time::frameCount() > p.frameSet;
        case Routine::WaitKind::Seconds:
            return Time::frameCount() > p.frameSet && Time::time() >= p.resumeAt;
        case Routine::WaitKind::Realtime:
            return Time::frameCount() > p.frameSet && Time::unscaledTime() >= p.resumeAt;
        case Routine::WaitKind::Until:
            // An empty predicate counts as ready. WaitUntil stores untilWhile as false and so ends
            // on true; WaitWhile stores true and ends on false.
            return !p.until || p.until() != p.untilWhile;
        case Routine::WaitKind::Child:
            return false;
    }
    return true;
}

void SetWait(Routine::Handle h, Routine::WaitKind kind, float resumeAt = 0.0f) {
    auto& p = h.promise();
    p.wait = kind;
    p.resumeAt = resumeAt;
    p.frameSet = Time::frameCount();
    p.until = nullptr;
}
}  // namespace

// Goes down the chain of children and resumes the deepest one. When a child ends, its parent
// resumes within the same call, without losing a frame.
bool Routine::Advance(Handle h) {
    if (!h || h.done()) return true;
    auto& p = h.promise();
    if (p.wait == WaitKind::Child) {
        if (!Advance(p.child)) return false;
        p.child.destroy();
        p.child = {};
    } else if (!Ready(p)) {
        return false;
    }
    // Cleared before the resume, because the body's next co_await fills these same fields;
    // clearing afterwards would wipe out the new wait.
    p.wait = WaitKind::None;
    p.until = nullptr;
    h.resume();
    return h.done();
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    child.resume();  // a nested routine starts at once, like a started one
    // Returning false resumes the parent at once, so a child that never waits costs no frame.
    if (child.done()) return false;
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    // Ownership moves to the parent's promise. The awaiter is left empty, so its destructor does
    // not destroy the frame a second time.
    p.child = std::exchange(child, {});
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::WaitKind::Seconds, Time::time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::WaitKind::Realtime, Time::unscaledTime() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::WaitKind::NextFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::WaitKind::Until);
    // Set after SetWait, which clears the predicate.
    h.promise().until = predicate;
    h.promise().untilWhile = false;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    SetWait(h, Routine::WaitKind::Until);
    h.promise().until = predicate;
    h.promise().untilWhile = true;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = nextId_++;
    running_.push_back(id);
    h.resume();
    running_.pop_back();
    if (h.done()) {
        h.destroy();
        return {};
    }
    // lastFrame is the current frame, so a Pass later in this frame skips the new routine.
    entries_.push_back({id, owner, h, Time::frameCount(), false});
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (Entry& e : entries_) {
        if (e.id != handle.id || e.stopped) continue;
        e.stopped = true;
        needsCompact_ = true;
        // A routine stopping itself is still on the stack: its frame goes at the next compaction.
        if (!IsOnStack(e.id)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& e : entries_)
        if (e.owner == owner && !e.stopped) Stop({e.id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const Entry& e : entries_)
        if (e.id == handle.id) return !e.stopped;
    return false;
}

void RoutineScheduler::Pass() {
    const long long frame = Time::frameCount();
    // Routines started during the pass have already run this frame; the size is read each turn
    // but their lastFrame keeps them waiting until the next one.
    // Each routine's frame (its state and what it waits for) is asked for a few routines before its turn.
    constexpr std::size_t AHEAD = 4;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i + AHEAD < entries_.size())
            if (const Routine::Handle next = entries_[i + AHEAD].handle) __builtin_prefetch(next.address());
        if (entries_[i].stopped || entries_[i].lastFrame == frame) continue;
        entries_[i].lastFrame = frame;
        const std::uint64_t id = entries_[i].id;
        Routine::Handle h = entries_[i].handle;
        running_.push_back(id);
        const bool done = Routine::Advance(h);
        running_.pop_back();
        Entry& e = entries_[i];  // the vector may have grown while the routine ran
        // The id has left running_, so a routine that stopped itself can lose its frame here.
        if (done || e.stopped) {
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.stopped = true;
            needsCompact_ = true;
        }
    }
    Compact();
}

bool RoutineScheduler::IsOnStack(std::uint64_t id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    for (Entry& e : entries_) {
        // An Entry does not own its frame, so the frame is destroyed before the entry is erased.
        if (e.stopped && e.handle && !IsOnStack(e.id)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(entries_, [this](const Entry& e) { return e.stopped && !IsOnStack(e.id); });
    needsCompact_ = false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        if (!e.stopped) ++n;
    return n;
}

// Ids do not start over, so a handle from before the call cannot match a later routine.
void RoutineScheduler::Clear() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

}  // namespace platform
