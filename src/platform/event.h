#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// Identifies one listener of an Event; 0 is never a valid handle.
using ListenerHandle = std::uint64_t;

/// Multicast event. Listeners run in the order they were added; a listener may add or remove listeners
/// (itself included) while the event is raised: removed ones are skipped, added ones wait for the next raise.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerHandle Add(Listener listener) {
        ListenerHandle handle = ++lastHandle_;
        entries_.push_back({handle, std::move(listener)});
        return handle;
    }

    /// Removes the listener with `handle`; unknown handles are ignored.
    void Remove(ListenerHandle handle) {
        for (Entry& entry : entries_) {
            if (entry.handle == handle) {
                entry.handle = 0;
                entry.listener = nullptr;
                dirty_ = true;
            }
        }
        if (raising_ == 0) Compact();
    }

    void Clear() {
        for (Entry& entry : entries_) {
            entry.handle = 0;
            entry.listener = nullptr;
        }
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].handle == 0) continue;
            // Copy so a listener that removes itself does not destroy the function it is running in.
            Listener listener = entries_[i].listener;
            listener(args...);
        }
        --raising_;
        if (raising_ == 0 && dirty_) Compact();
    }

    void operator()(Args... args) { Invoke(args...); }

    bool Empty() const {
        for (const Entry& entry : entries_)
            if (entry.handle != 0) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& entry : entries_)
            if (entry.handle != 0) ++n;
        return n;
    }

private:
    struct Entry {
        ListenerHandle handle;
        Listener listener;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.handle == 0; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    ListenerHandle lastHandle_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

/// A parameterless callback, the type of most events and completion callbacks.
using SimpleCallback = std::function<void()>;

}  // namespace platform
