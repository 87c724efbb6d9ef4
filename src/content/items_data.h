#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/icon_models.h"
#include "shop/item.h"

class DataNode;

/// The items file read: every item definition with the model its "look" describes, and which toys the
/// racks of each zone sell.
struct ItemsData {
    std::shared_ptr<ItemsDatabase> database;
    /// Toys of each zone in file order (index = zone id); items without a zone are on no rack.
    std::vector<std::vector<Item::Type>> zoneToys;
    /// Each item's icon id with the pieces of its look, so the icon shows the toy itself.
    std::vector<std::pair<std::string, std::vector<platform::IconPiece>>> iconModels;

    /// Registers the icon models for the UI (at every build of the game scene).
    void RegisterIconModels() const;

    /// Reads {"items": [{"itemType", "icon", "modelHeight", "rewardAmount", "zone"?, "look"?}, …]};
    /// throws DataError naming the file and path when it is wrong (a type listed twice included).
    static ItemsData FromData(const DataNode& root);
    /// Reads "items.json" from the assets folder.
    static ItemsData Load(const std::string& assetsDir);
    /// The item type named `name` ("BearToy"), or none.
    static std::optional<Item::Type> ParseItemType(const std::string& name);
};
