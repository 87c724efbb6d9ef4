#pragma once

#include <string>
#include <vector>

#include "economy/currency.h"
#include "platform/math.h"

class DataNode;
class Level;
class Zone;

namespace platform {
class Engine;
class Transform;
}  // namespace platform

/// The layout data of one zone as a level file gives it; the stations inside it are built by the content.
struct ZoneLayout {
    /// Where the pad of a following zone stands and which zone (by id) it opens.
    struct PurchaseCase {
        platform::Vector3 position{0.0f};
        int linkedZone = 0;
    };

    int id = 0;
    std::string objectName;
    bool isPermanentOpened = false;
    Currency::Type currencyType = Currency::Type::Money;
    int price = 0;
    bool isOpenedOnRewarded = false;
    /// Tables with an index up to this are unlocked before any is bought.
    int unlockableTables = 0;
    platform::Vector3 position{0.0f};
    std::vector<PurchaseCase> purchaseCases;
    platform::Color closedColor = platform::Color::white();
    platform::Color openedColor = platform::Color::white();
    platform::Vector3 nurseIdlePoint{0.0f};
    platform::Vector2 nurseIdleZone{0.0f};
    /// Money prices of the hiring offers, in order.
    std::vector<int> nursePrices;

    /// Reads one entry of a level file's "zones"; throws DataError naming the bad value.
    static ZoneLayout FromData(const DataNode& node);
};

/// The pad that leads on to the next level of the list, offered once the level is complete.
struct NextLocationLayout {
    /// The level file has one (every level but the last of the list).
    bool present = false;
    std::string name = "Next Location";
    platform::Vector3 position{0.0f};
    int price = 0;
};

/// The layout data of a level: spawn points, the character-selection spot, the zones in order and the
/// way on to the next level.
struct LevelLayout {
    std::vector<platform::Vector3> spawnPoints;
    platform::Vector3 charSelectionPoint{0.0f};
    std::vector<ZoneLayout> zones;
    NextLocationLayout nextLocation;

    /// Reads a level file ({"spawnPoints": [...], "charSelectionPoint": [...], "zones": [...]}); zone ids
    /// must equal their index and purchase cases must name existing zones. Throws DataError.
    static LevelLayout FromData(const DataNode& node);
};

/// Builds a zone's object (its pad spots, its workers' idle spot and its floor tint) under `parent`.
Zone& BuildZone(platform::Engine& engine, const ZoneLayout& layout, platform::Transform* parent);
/// Builds the level root with its spawn points and zones, purchase cases linked by zone id.
Level& BuildLevel(platform::Engine& engine, const LevelLayout& layout);
