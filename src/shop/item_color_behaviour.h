#pragma once

#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
}

/// A sold item's looks: colour variants, an optional second mesh per variant and the bagged look a
/// customer walks off with.
class ItemColorBehaviour : public platform::Component {
public:
    /// The bagged look.
    platform::GameObject* bagItem = nullptr;
    /// Colour variants.
    std::vector<platform::GameObject*> items;
    /// Each variant has two child meshes to swap between.
    bool haveSecondMesh = false;
    platform::GameObject* frstItem = nullptr;
    platform::GameObject* scndItem = nullptr;
    bool isFirstItemActive = true;

    /// Shows variant `index` only (its first mesh when it has two); an index outside the list is logged.
    void UpdateMaterial(int index);
    /// Swaps the current variant between its two meshes.
    void ChangeItem();
    /// The item turns into a bag (a customer picked it).
    void ChangeToBag();

    int CurrentIndex() const { return current; }

private:
    int current = -1;
};
