#pragma once

#include "platform/component.h"
#include "shop/item.h"

/// Marks an item object in the scene with its type; containers (tables, racks, counters) identify what
/// they hold by reading it from their children.
class ItemDetails : public platform::Component {
public:
    Item::Type itemType = Item::Type::None;

    ItemDetails() = default;
    explicit ItemDetails(Item::Type type) : itemType(type) {}
    Item::Type ItemType() const { return itemType; }
};
