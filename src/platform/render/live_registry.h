#pragma once

#include <cstddef>
#include <vector>

namespace platform {

/// The live (enabled, on an active object) components of one kind, for whoever draws them each frame.
/// Adding and removing are O(1): removal moves the last entry into the hole, so the order is not
/// creation order. `T` keeps its slot in a `int liveIndex_` member that the registry may touch.
template <typename T>
class LiveRegistry {
public:
    void Add(T* item) {
        if (item->liveIndex_ >= 0) return;
        item->liveIndex_ = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        const int index = item->liveIndex_;
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size() || items_[index] != item) return;
        T* last = items_.back();
        items_[index] = last;
        last->liveIndex_ = index;
        items_.pop_back();
        item->liveIndex_ = -1;
    }
    const std::vector<T*>& Items() const { return items_; }
    /// Forgets every entry (the engine is being torn down; the components are gone).
    void Clear() { items_.clear(); }

private:
    std::vector<T*> items_;
};

}  // namespace platform
