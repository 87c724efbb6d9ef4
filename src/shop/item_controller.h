#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/pool/pool.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "shop/item.h"

class ItemIndicatorBehaviour;

/// Item definitions and the item-type lookup, one pool of objects per item model, and the pool of order
/// bubbles shown over customers. One per game scene; its look-ups are static.
class ItemController : public platform::Component {
public:
    /// The definitions (set by the scene builder).
    std::shared_ptr<ItemsDatabase> itemsDatabase;
    /// Template of the order bubble; it carries an ItemIndicatorBehaviour.
    platform::Prefab indicatorObject;

    /// Called once by the game controller in the fixed start-up order: registers the instance, makes
    /// each definition's pool and the type map (a type listed twice keeps its first definition).
    void Initialise();
    void OnDestroy() override;

    /// The definition of `type`, or none when it is not registered.
    static Item* GetItem(Item::Type type);
    /// Every registered definition in list order.
    static const std::vector<std::shared_ptr<Item>>& GetItems();
    /// An order bubble at `position` that grows in; none when there is no controller or template.
    static ItemIndicatorBehaviour* SpawnIndicator(const platform::Vector3& position, Item::Type type,
                                                  int quantity, bool noSeat);

    /// An active object from the pool of `type`'s definition, marked with its type; none when unknown.
    static platform::GameObject* TakeItemObject(Item::Type type);

    static ItemController* Instance() { return instance; }
    static void ResetStatics();

private:
    static ItemController* instance;
    static std::vector<std::shared_ptr<Item>> registeredItems;
    static std::map<Item::Type, Item*> itemsTypeLink;

    std::vector<std::unique_ptr<Velmora::Pool>> itemPools;
    std::unique_ptr<Velmora::Pool> indicatorPool;
};
