/*
 * Runs a machine that hands out items, with its stock kept in one of two forms: a plain counter
 * (itemCount) when singleItem is set, or real objects standing in slots (itemsAvail) otherwise.
 * Initialize loads the zone's saved record, rebuilds the display from it and stores the result.
 * GetItem takes one item and flies it to a carrier, and Refill fills the stock up again. Both
 * write the new stock back through StoreInZone, and both switch the animation. New objects come
 * from the takeItemObject hook.
 */
#include "customers/lobby_machine.h"

#include <algorithm>
#include <string>

#include "core/save/record_json.h"
#include "core/save/save_controller.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween_object_guard.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/animator.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "shop/repair_popup_behaviour.h"
#include "tables/table_behaviour.h"
#include "tables/table_zone.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

std::function<platform::GameObject*(Item::Type)> LobbyMachine::takeItemObject;

TOYSHOP_STATIC_RESET({ LobbyMachine::takeItemObject = nullptr; });

void LobbyMachine::Awake() {
    tableBehavior = GetComponent<TableBehaviour>();
    animator = GetComponentInChildren<platform::Animator>(true);
    platform::Log::Info("item Group list : " + std::to_string(itemGroupList.size()));
}

void LobbyMachine::OnDestroy() {
    if (refillBehavior) {
        // Clears the back pointer, so a pop-up that outlives the machine does not refer to it.
        // Only a pop-up this machine created is destroyed with it.
        refillBehavior->lobbyMachine = nullptr;
        if (ownsRefillPopup) platform::Destroy(refillBehavior->gameObject());
    }
    refillBehavior = nullptr;
}

Zone* LobbyMachine::SavingZone() const {
    if (!tableBehavior || !tableBehavior->GetZone()) return nullptr;
    return tableBehavior->GetZone()->AsZone();
}

int LobbyMachine::PurchaseOrderIndex() const {
    Zone* zone = SavingZone();
    if (!zone) return -1;
    const std::vector<TableBehaviour*>& tables = zone->tableBehave;
    auto it = std::find(tables.begin(), tables.end(), tableBehavior);
    return it == tables.end() ? -1 : static_cast<int>(it - tables.begin());
}

bool LobbyMachine::IsSavedWithZone() const {
    // An auto machine has an entry of its own in the zone. Any other is stored by its place in the
    // purchase order, so it must be listed there.
    return SavingZone() && (tableBehavior->isAutoMachine || PurchaseOrderIndex() >= 0);
}

// Finds the machine's record in the zone, growing the list only when asked to. For index 3 in a
// list of 2, a read gives null, while a write resizes the list to 4. The pointer leads into the
// zone's vector and may dangle once another machine makes it grow, so use it at once and do not
// keep it.
RawSaveEntry* LobbyMachine::ZoneEntry(bool create) const {
    Zone* zone = SavingZone();
    if (!zone) return nullptr;
    if (tableBehavior->isAutoMachine) return &zone->SavedLobbyMachine();
    const int index = PurchaseOrderIndex();
    if (index < 0) return nullptr;
    std::vector<RawSaveEntry>& entries = zone->SavedLobbyMachines();
    if (static_cast<std::size_t>(index) >= entries.size()) {
        if (!create) return nullptr;
        entries.resize(static_cast<std::size_t>(index) + 1);
    }
    return &entries[static_cast<std::size_t>(index)];
}

void LobbyMachine::LoadFromZone() {
    if (loadedFromZone || !IsSavedWithZone()) return;
    // Set before the record is read, so a bad record is reported once and not tried again. A
    // machine that has no zone yet returns above without setting it and can still load later.
    loadedFromZone = true;
    const RawSaveEntry* entry = ZoneEntry(false);
    if (!entry || entry->Empty()) return;
    const Zone& zone = *SavingZone();
    const std::string where = tableBehavior->isAutoMachine
                                  ? std::string("lobbMachine")
                                  : "lobbyMachines[" + std::to_string(PurchaseOrderIndex()) + "]";
    LobbyMachineSaveData data;
    Velmora::RecordReadReport report;
    Velmora::RecordJson::FromJson(entry->json, data, report);
    if (!report.Ok()) {
        platform::Log::Warning("[Lobby Machine]: save: zone " + std::to_string(zone.id) + " " + where + ": " +
                               report.Summary() + "; the machine starts from its defaults");
        return;
    }
    // A record can parse well and still hold impossible numbers. One negative count rejects the
    // whole record, so the two values are never mixed with defaults.
    if (data.itemCount < 0 || data.itemsAvailCount < 0) {
        platform::Log::Warning("[Lobby Machine]: save: zone " + std::to_string(zone.id) + " " + where +
                               " holds a negative stock; the machine starts from its defaults");
        return;
    }
    Load(data);
}

void LobbyMachine::StoreInZone() {
    RawSaveEntry* entry = IsSavedWithZone() ? ZoneEntry(true) : nullptr;
    if (!entry) return;
    entry->json = Velmora::RecordJson::ToJson(Save());
    // The entry is updated in memory either way; a save is requested only once the save has been
    // loaded.
    if (Velmora::SaveController::IsSaveLoaded()) Velmora::SaveController::MarkAsSaveIsRequired();
}

void LobbyMachine::SetUpRefillPopup() {
    if (!refillBehavior) refillBehavior = GetComponentInChildren<RepairPopupBehaviour>(true);
    if (!refillBehavior) {
        // The pop-up is screen-space: without one of its own the machine hangs one in the HUD's layer of
        // UI over the world.
        UIGame* page = UIController::Instance() ? UIController::GamePage() : nullptr;
        // Without a game page the machine goes on with no pop-up, and the next Initialize tries
        // again.
        if (!page) return;
        refillBehavior =
            &RepairPopupBehaviour::Create(page->worldLayer ? *page->worldLayer : page->transform(), *this);
        ownsRefillPopup = true;
    }
    refillBehavior->lobbyMachine = this;
    refillBehavior->Initialise(0, transform().position(), &transform(),
                               platform::Vector2{0.0f, REFILL_POPUP_OFFSET});
}

// The order matters: the record gives the count that GenerateItems restores, the group map must
// exist before slots are filled, and the display must stand before the stock is checked and
// stored. Storing earlier would write an empty display over the saved stock.
void LobbyMachine::Initialize(bool refill) {
    LoadFromZone();
    itemGroupDict.clear();
    totalItems = 0;
    for (ItemDetails* group : itemGroupList) {
        if (!group) continue;
        // The first group of a type wins the map entry, while totalItems below adds up the slots
        // of all the groups, repeated types included.
        itemGroupDict.emplace(group->itemType, &group->transform());
        totalItems += group->transform().childCount();
    }
    // In slot mode this is the number of different item types, not of slots.
    if (!singleItem) maxItems = static_cast<int>(itemGroupDict.size());
    if (singleItem && itemCount > maxItems) {
        platform::Log::Warning("[Lobby Machine]: " + name() + " was saved with " + std::to_string(itemCount) +
                               " items, more than its " + std::to_string(maxItems) + "; it keeps " +
                               std::to_string(maxItems));
        itemCount = maxItems;
    }
    SetUpRefillPopup();
    GenerateItems();
    Animate(!IsEmptyCheck());
    if (refill)
        Refill();
    else
        StoreInZone();
}

void LobbyMachine::GenerateItems() {
    if (singleItem) return;
    // Exactly the saved number comes back, in the slots the takes left filled: takes empty the display
    // from the first slot of the first row, so what is left is the last slots, filled here from the back.
    // Filling whole rows would hand out items the player never restocked after every restart.
    for (auto it = itemGroupList.rbegin(); it != itemGroupList.rend(); ++it) {
        if (!*it) continue;
        auto groupIt = itemGroupDict.find((*it)->itemType);
        // Skips a second group of the same type, because the map, and so SpawnItems, knows only
        // the first one.
        if (groupIt == itemGroupDict.end() || groupIt->second != &(*it)->transform()) continue;
        platform::Transform* group = groupIt->second;
        // With two rows of three slots and 4 items saved, this fills the last row's slots 2, 1 and
        // 0, then slot 2 of the first row. A count larger than the number of slots simply ends
        // with the display full.
        for (int k = group->childCount() - 1; k >= 0; --k) {
            if (static_cast<int>(itemsAvail.size()) >= ItemsAvailCount) break;
            if (!FillSlot(*group->GetChild(k), (*it)->itemType, 0)) break;
        }
    }
    // Items were added from the back, while GetItem takes from the front. Turning the list round
    // puts the earliest filled slot first, so takes go on in display order.
    std::reverse(itemsAvail.begin(), itemsAvail.end());
}

void LobbyMachine::SpawnItems(Item::Type type, bool single) {
    auto groupIt = itemGroupDict.find(type);
    if (groupIt == itemGroupDict.end() || !takeItemObject) return;
    platform::Transform* group = groupIt->second;
    for (int k = 0; k < group->childCount(); ++k) {
        if (single && k >= maxItems) break;
        // A failed fill means the hook gave no object, so the remaining slots of the group are not
        // tried.
        if (!FillSlot(*group->GetChild(k), type, k)) return;
    }
}

bool LobbyMachine::FillSlot(platform::Transform& slot, Item::Type type, int order) {
    if (!takeItemObject) return false;
    pickedItem = type;
    // A filled slot counts as success and is left alone, so a refill adds only what is missing and
    // the callers move on to the next slot.
    if (slot.childCount() > 0) return true;
    platform::GameObject* object = takeItemObject(type);
    if (!object) return false;
    object->transform().SetParent(&slot, false);
    object->transform().SetPositionAndRotation(slot.position(), slot.rotation());
    // Several children are alternative looks, of which exactly one is left active. An object with
    // one child or none is shown as it is.
    if (object->transform().childCount() > 1) {
        const int variant = platform::Random::Range(0, object->transform().childCount());
        for (int c = 0; c < object->transform().childCount(); ++c)
            object->transform().GetChild(c)->gameObject().SetActive(c == variant);
    }
    itemsAvail.push_back(object);
    ++itemTypeindex;
    // Starts from zero so that the item visibly grows. The delay rises by 0.1 s per slot, so the
    // slot at index 3 starts 0.3 s after the first.
    object->transform().SetLocalScale(platform::Vector3{0.0f});
    Velmora::DOScale(object->transform(), 1.0f, 0.3f, 0.1f * static_cast<float>(order))
        ->SetEasing(Velmora::Ease::Type::BackOut);
    return true;
}

// Makes an item only at the moment it is handed out. It borrows the first slot's position but is
// neither parented there nor listed in itemsAvail, as itemCount alone tracks this stock.
platform::GameObject* LobbyMachine::SpawnSingleItem(Item::Type type) {
    platform::GameObject* object = takeItemObject ? takeItemObject(type) : nullptr;
    auto groupIt = itemGroupDict.find(type);
    if (object && groupIt != itemGroupDict.end() && groupIt->second->childCount() > 0) {
        platform::Transform* slot = groupIt->second->GetChild(0);
        object->transform().SetPositionAndRotation(slot->position(), slot->rotation());
    } else if (object) {
        // A machine without a slot for the type still hands the item out where it stands, not
        // wherever the pool last left the object.
        object->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    }
    pickedItem = type;
    return object;
}

bool LobbyMachine::IsEmptyCheck() const {
    return singleItem ? itemCount <= 0 : itemsAvail.empty();
}

void LobbyMachine::Animate(bool on) {
    animating = on;
    if (animator) animator->SetEnabled(on);
    if (EffectsParent) EffectsParent->SetActive(on);
}

void LobbyMachine::GetItem(platform::Transform* carryingContainer, std::function<void()> OnComplete) {
    // An empty machine still calls back, so a caller waiting for the hand-over can go on.
    if (IsEmptyCheck()) {
        if (OnComplete) OnComplete();
        return;
    }
    platform::GameObject* object = nullptr;
    if (singleItem) {
        object = SpawnSingleItem(singleItemType);
        --itemCount;
    } else {
        object = itemsAvail.front();
        itemsAvail.erase(itemsAvail.begin());
    }
    Animate(!IsEmptyCheck());
    // Stored before the flight begins, so a save made while the item is in the air already counts
    // it as taken.
    StoreInZone();
    if (!object || !carryingContainer) {
        if (OnComplete) OnComplete();
        return;
    }
    // Leaving the slot makes it childless, which is how FillSlot knows that it can be filled
    // again.
    object->transform().SetParent(nullptr);
    // The animation outlasts this call, and either object may be destroyed meanwhile. The
    // callbacks ask these links first and use the raw carrier pointer only if its object still
    // exists.
    Velmora::TweenTarget holderLink(carryingContainer->gameObject());
    Velmora::TweenTarget itemLink(*object);
    Velmora::DOScale(object->transform(), 1.0f, 1.0f)
        ->SetEasing(Velmora::Ease::Type::BackOut)
        ->OnComplete([holderLink, itemLink, carryingContainer, OnComplete] {
            platform::GameObject* item = itemLink.object();
            if (!item || !holderLink.Exists()) {
                if (OnComplete) OnComplete();
                return;
            }
            // The flight starts only after the one-second scaling is done, and the carrier's
            // position is read at that moment.
            Velmora::DOBezierMove(item->transform(), carryingContainer->position(), 4.0f, 0.0f, 0.5f)
                ->SetEasing(Velmora::Ease::Type::SineIn)
                ->OnComplete([holderLink, itemLink, carryingContainer, OnComplete] {
                    if (platform::GameObject* landed = itemLink.object(); landed && holderLink.Exists()) {
                        // Parenting and zeroing the local pose put the item exactly on the
                        // carrier, even if it moved during the flight.
                        landed->transform().SetParent(carryingContainer, false);
                        landed->transform().SetLocalPosition(platform::Vector3{0.0f});
                        landed->transform().SetLocalRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
                    }
                    if (OnComplete) OnComplete();
                });
        });
}

void LobbyMachine::Refill() {
    if (singleItem) {
        itemCount = maxItems;
    } else {
        for (ItemDetails* group : itemGroupList)
            if (group) SpawnItems(group->itemType, false);
    }
    // The entry must hold the new stock before ForceSave, or the forced save would still carry the
    // old one. A take only marks the save as required; a refill forces it.
    StoreInZone();
    if (Velmora::SaveController::IsSaveLoaded()) Velmora::SaveController::ForceSave();
    Animate(true);
    if (refillUi) refillUi->SetActive(false);
}

LobbyMachineSaveData LobbyMachine::Save() const {
    // Counts the objects really on display. ItemsAvailCount is only the loaded target for
    // GenerateItems and does not follow later takes.
    return LobbyMachineSaveData{static_cast<int>(itemsAvail.size()), itemCount};
}

// Takes over the numbers only; the objects appear when GenerateItems runs, and Initialize limits
// itemCount to maxItems for a single-item machine.
void LobbyMachine::Load(const LobbyMachineSaveData& data) {
    itemCount = data.itemCount;
    ItemsAvailCount = data.itemsAvailCount;
}
