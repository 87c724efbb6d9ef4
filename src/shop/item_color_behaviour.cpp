/*
 * Switches a sold item between its looks by activating and deactivating scene objects.
 * UpdateMaterial picks a variant and stores its index in `current`, which ChangeToBag later uses
 * to know what to hide, while ChangeItem flips between the two meshes UpdateMaterial looked up.
 */
#include "shop/item_color_behaviour.h"

#include <string>

#include "platform/game_object.h"
#include "platform/log.h"

namespace {
// A missing child gives null: a variant with one child leaves `scndItem` null, and ChangeItem then
// returns early.
platform::GameObject* ChildObject(platform::GameObject* parent, int index) {
    if (!parent || parent->transform().childCount() <= index) return nullptr;
    return &parent->transform().GetChild(index)->gameObject();
}
}  // namespace

void ItemColorBehaviour::UpdateMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(items.size()) || !items[static_cast<std::size_t>(index)]) {
        platform::Log::Error("[Item System]: " + gameObject().name() + " has no colour variant " +
                             std::to_string(index));
        return;
    }
    // Every look goes off first, the bag included, so an item bagged earlier shows its variant
    // again.
    for (platform::GameObject* variant : items)
        if (variant) variant->SetActive(false);
    if (bagItem) bagItem->SetActive(false);
    platform::GameObject* variant = items[static_cast<std::size_t>(index)];
    variant->SetActive(true);
    current = index;
    if (haveSecondMesh) {
        frstItem = ChildObject(variant, 0);
        scndItem = ChildObject(variant, 1);
        if (frstItem) frstItem->SetActive(true);
        if (scndItem) scndItem->SetActive(false);
        isFirstItemActive = true;
    }
}

void ItemColorBehaviour::ChangeItem() {
    if (!haveSecondMesh || !frstItem || !scndItem) return;
    isFirstItemActive = !isFirstItemActive;
    frstItem->SetActive(isFirstItemActive);
    scndItem->SetActive(!isFirstItemActive);
}

void ItemColorBehaviour::ChangeToBag() {
    // With two meshes the current look is the whole variant, not just its visible mesh.
    if (current >= 0 && items[static_cast<std::size_t>(current)]) {
        items[static_cast<std::size_t>(current)]->SetActive(false);
    } else {
        // Before any pick `current` is -1, so all variants are hidden.
        for (platform::GameObject* variant : items)
            if (variant) variant->SetActive(false);
    }
    if (bagItem) bagItem->SetActive(true);
}
