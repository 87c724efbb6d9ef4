#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"
#include "shop/item.h"

namespace platform {
class GameObject;
}  // namespace platform

class ClaimVIPBehaviour;
class VIPTargetIndicator;

/// What a customer needs of a store rack: the rack derives from it next to its table and the zone's
/// visitor links list it in rack order.
class ICustomerRack {
public:
    virtual ~ICustomerRack() = default;
    /// Bought and open for customers.
    virtual bool IsRackOpened() const = 0;
    /// Holds at least one item of `type`.
    virtual bool HasRequiredOrder(Item::Type type) const = 0;
    /// One item object of `type` for the taker, or none; the taker detaches it and lowers ItemCount.
    virtual platform::GameObject* GetItem(Item::Type type) = 0;
    /// The rack's stock counter, lowered by the taker.
    virtual int& ItemCount() = 0;
    /// The order the first customer of the rack shows.
    virtual void SetCurrentRequiredOrder(Item::Type type) = 0;
    /// Customers pay the rack: the amount goes onto its pile.
    virtual void OnMoneyAdded(int amount) = 0;
};

/// An order or no-place bubble over a customer.
class ICustomerIndicator {
public:
    virtual ~ICustomerIndicator() = default;
    /// The bubble's object (parented to the customer while shown).
    virtual platform::GameObject& IndicatorObject() = 0;
    /// Shows `quantity` items still wanted.
    virtual void ChangeQuantity(int quantity) = 0;
    /// Hides the bubble and gives it back to its pool.
    virtual void Disable() = 0;
};

/// Where customers reach parts of the game that are wired by the scene or come later. Cleared on
/// restart; an unset hook means the feature is absent and the customer goes on without it.
struct CustomerLinks {
    /// Item definitions (`ItemController.GetItem`); none for a type without a definition.
    static std::function<const Item*(Item::Type)> getItem;
    /// An order bubble at a position showing `quantity` of a type, or the no-place look (`noSeat`).
    static std::function<ICustomerIndicator*(const platform::Vector3&, Item::Type, int quantity, bool noSeat)>
        spawnIndicator;
    /// Switches a taken item object to its bag look.
    static std::function<void(platform::GameObject&)> changeToBag;
    /// A customer object from the "Visitor" (false) or "VIP" (true) pool, placed and active; the level
    /// controller's SpawnVisitor / SpawnVIP unless set.
    static std::function<platform::GameObject*(bool vip)> spawnCustomer;
    /// One money pick-up burst on the player.
    static std::function<void()> playMoneyParticle;
    /// The HUD's VIP collection panel, or none.
    static ClaimVIPBehaviour* claimVIPPanel;
    /// The HUD's VIP pointers, one per zone id.
    static std::vector<VIPTargetIndicator*> vipIndicatorPanels;

    /// The definition of `type` through getItem, or none.
    static const Item* GetItem(Item::Type type) { return getItem ? getItem(type) : nullptr; }
    /// A customer from its pool (see spawnCustomer).
    static platform::GameObject* SpawnCustomer(bool vip);
};
