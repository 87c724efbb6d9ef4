#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shop/item.h"

class DataNode;

/// The items file read: every item definition with the model its "look" describes, and which toys the
/// racks of each zone sell.
struct ItemsData {
    std::shared_ptr<ItemsDatabase> database;
    /// Toys of each zone in file order (index = zone id); items without a zone are on no rack.
    std::vector<std::vector<Item::Type>> zoneToys;

    /// Reads {"items": [{"itemType", "icon", "modelHeight", "rewardAmount", "zone"?, "look"?}, …]};
    /// throws DataError naming the file and path when it is wrong (a type listed twice included).
    static ItemsData FromData(const DataNode& root);
    /// Reads "items.json" from the assets folder.
    static ItemsData Load(const std::string& assetsDir);
    /// The item type named `name` ("BearToy"), or none.
    static std::optional<Item::Type> ParseItemType(const std::string& name);
};
