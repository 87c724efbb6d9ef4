#pragma once

#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class TableBehaviour;
class Zone;

/// What the objects of a zone need of the zone that owns them: its purchase order, the count of unlocked
/// objects, the pads of the following zones and the lock marker. `Zone` derives from it and answers from
/// its own fields (`id`, `tableBehave`, `unlockableTables`, `zonePurchaseCases`, `tableLockZone`,
/// `activeNursesAmount`).
class TableZone {
public:
    virtual ~TableZone() = default;

    /// The zone itself, for objects that need more of it than this (none for a stand-in).
    virtual Zone* AsZone() { return nullptr; }
    /// Index of the zone in its level (`id`).
    virtual int ZoneID() const = 0;
    /// The zone's purchasable objects in purchase order (`tableBehave`).
    virtual const std::vector<TableBehaviour*>& PurchaseOrder() const = 0;
    /// Objects up to this index are unlocked; raised by one for every object bought (`unlockableTables`).
    virtual int& UnlockableTables() = 0;
    /// Workers hired in the zone (`activeNursesAmount`).
    virtual int ActiveNursesAmount() const = 0;
    /// Shown while the next kind of table is locked (`tableLockZone`); may be none.
    virtual platform::GameObject* TableLockZone() const = 0;
    /// Number of pads of following zones this zone places (`zonePurchaseCases`).
    virtual int PurchaseCasesCount() const = 0;
    /// The pad of case `index` has been unlocked (`canBeUnlock`).
    virtual bool CanBeUnlock(int index) const = 0;
    /// Unlocks the pad of the zone that case `index` opens (`linkedZone->Unlock()`), sets its
    /// `canBeUnlock`, and returns where that pad stands (`zonePurchaseTransform`).
    virtual platform::Transform* UnlockPurchaseCase(int index) = 0;
};
