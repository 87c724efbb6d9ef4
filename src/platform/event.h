#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace event_detail {

using ListenerId = std::uint64_t;

/// The listener list of one event, shared with the event's subscriptions so that a subscription that
/// outlives its event ends quietly.
class ListenerListBase {
public:
    virtual ~ListenerListBase() = default;
    virtual void Remove(ListenerId id) = 0;
};

template <typename... Args>
class ListenerList final : public ListenerListBase {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId Add(Listener listener) {
        const ListenerId id = ++lastId_;
        entries_.push_back({id, std::move(listener)});
        return id;
    }

    void Remove(ListenerId id) override {
        ++busy_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id == id) Drop(i);
        }
        Settle();
    }

    void Clear() {
        ++busy_;
        for (std::size_t i = 0; i < entries_.size(); ++i) Drop(i);
        Settle();
    }

    void Invoke(Args... args) {
        ++busy_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            // A copy, so a listener that removes itself does not destroy the function it is running in.
            Listener listener = entries_[i].listener;
            listener(args...);
        }
        Settle();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& entry : entries_)
            if (entry.id != 0) ++n;
        return n;
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };

    // A listener going may end subscriptions of its own (it may hold one): that comes back here, so the
    // list is only compacted once nothing is walking it.
    void Drop(std::size_t i) {
        if (entries_[i].id == 0) return;
        entries_[i].id = 0;
        dirty_ = true;
        Listener gone = std::move(entries_[i].listener);
        entries_[i].listener = nullptr;
    }

    void Settle() {
        if (--busy_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int busy_ = 0;
    bool dirty_ = false;
};

}  // namespace event_detail

/// The classes that may raise an event when there is more than one: Event<RaisedBy<A, B>, Args...>.
template <typename First, typename Second = void, typename Third = void, typename Fourth = void>
struct RaisedBy {};

namespace event_detail {

template <typename Owner>
struct Raisers {
    using First = Owner;
    using Second = void;
    using Third = void;
    using Fourth = void;
};
template <typename A, typename B, typename C, typename D>
struct Raisers<RaisedBy<A, B, C, D>> {
    using First = A;
    using Second = B;
    using Third = C;
    using Fourth = D;
};

}  // namespace event_detail

/// One listener's place on an event: the listener is removed when the subscription is destroyed or
/// reset, so a listener kept in a member ends with its owner. Outliving the event is harmless.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    /// Removes the listener now; nothing happens when it is gone already.
    void Reset() {
        if (auto list = list_.lock()) list->Remove(id_);
        list_.reset();
        id_ = 0;
    }
    /// The listener is still on a live event.
    bool Active() const { return id_ != 0 && !list_.expired(); }

private:
    template <typename, typename...>
    friend class Event;
    Subscription(std::weak_ptr<event_detail::ListenerListBase> list, event_detail::ListenerId id)
        : list_(std::move(list)), id_(id) {}

    std::weak_ptr<event_detail::ListenerListBase> list_;
    event_detail::ListenerId id_ = 0;
};

/// A multicast event that only `Owner` raises (or the classes of RaisedBy); anyone may listen. A class
/// family raises through protected members of the base, as friendship is not inherited. Listeners run in the
/// order they were added; a listener may add or remove listeners (itself included) while the event is raised:
/// removed ones are skipped, added ones wait for the next raise.
///
/// Subscribe gives a Subscription that ends the listener with whatever holds it; Add keeps the listener
/// as long as the event, for listeners that live at least as long as the event's owner (a button's own
/// page) or that the restart reset clears with the event.
template <typename Owner, typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    /// Assigning a fresh event drops every listener; their subscriptions end quietly.
    Event& operator=(Event&&) noexcept = default;

    Subscription Subscribe(Listener listener) {
        const event_detail::ListenerId id = List().Add(std::move(listener));
        return Subscription(list_, id);
    }
    /// A listener kept for the event's whole life.
    void Add(Listener listener) { List().Add(std::move(listener)); }

    /// Removes every listener.
    void Clear() {
        if (list_) list_->Clear();
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const { return list_ ? list_->Count() : 0; }

private:
    // A friend that is not a class (the unused places of RaisedBy) is ignored.
    friend typename event_detail::Raisers<Owner>::First;
    friend typename event_detail::Raisers<Owner>::Second;
    friend typename event_detail::Raisers<Owner>::Third;
    friend typename event_detail::Raisers<Owner>::Fourth;

    void Invoke(Args... args) {
        if (!list_) return;
        // Held for the raise: a listener may replace the event (a restart) while it runs.
        const std::shared_ptr<event_detail::ListenerList<Args...>> list = list_;
        list->Invoke(args...);
    }
    void operator()(Args... args) { Invoke(args...); }

    event_detail::ListenerList<Args...>& List() {
        if (!list_) list_ = std::make_shared<event_detail::ListenerList<Args...>>();
        return *list_;
    }

    std::shared_ptr<event_detail::ListenerList<Args...>> list_;
};

/// A parameterless callback, the type of most events and completion callbacks.
using SimpleCallback = std::function<void()>;

}  // namespace platform
