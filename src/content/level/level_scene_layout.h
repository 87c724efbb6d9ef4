#pragma once

#include <optional>
#include <string>
#include <vector>

#include "customers/spawner_type.h"
#include "customers/visitor_behaviour.h"
#include "level/level_layout.h"
#include "platform/math.h"
#include "shop/item.h"
#include "tables/table_type.h"

class DataNode;

/// What a station of a level file is; one template builds each kind.
enum class StationKind {
    Rack,
    CashDesk,
    TrashBin,
    HrDesk,
    LobbyMachine,
    AutoMachine,
    Ride,
    SelfServiceCounter,
    Table
};

/// A line of customers: where its first slot stands and the step from one slot to the next.
struct QueueLayout {
    platform::Vector3 start{0.0f};
    platform::Vector3 step{0.0f, 0.0f, -3.0f};
    int slots = 3;
};

/// One station of a zone as the level file gives it. Positions are world positions; offsets are
/// relative to the station and turned with it.
struct StationLayout {
    StationKind kind = StationKind::Rack;
    std::string name;
    platform::Vector3 position{0.0f};
    /// Degrees about the vertical axis; 0 faces -Z (towards the entrance).
    float rotation = 0.0f;
    int price = 0;
    /// Open from the start of a new game, without purchase.
    bool isPermanentOpened = false;
    /// Bought for one skip-it or a rewarded video instead of money (the zone ad button offers it too).
    bool isOpenedOnRewarded = false;
    /// Where its purchase pad lies, from the station.
    platform::Vector3 padOffset{0.0f, 0.0f, -5.0f};
    /// Colour of its body.
    platform::Color color = platform::Color::white();

    // Racks: what they hold and sell, their shelf slots, their queue and their own dispenser.
    Item::Type item = Item::Type::None;
    SpawnerType queueType = SpawnerType::None;
    QueueLayout queue;
    int shelfSlots = 8;
    platform::Vector3 dispenserOffset{5.0f, 0.0f, 0.0f};
    int dispenserSlots = 6;
    std::vector<int> upgradePrices;
    /// Where the rack's upgrade pad lies, from the rack and turned with it: off the paths people take,
    /// or passers-by pay into it.
    platform::Vector3 upgradePadOffset{-2.8f, 0.0f, -6.2f};

    // Cash desks: the cashier's post, the hiring pad and the price of the hire.
    platform::Vector3 cashierOffset{0.0f, 0.0f, 3.0f};
    platform::Vector3 cashierPadOffset{4.0f, 0.0f, 4.0f};
    int cashierPrice = 0;

    // Lobby machines: a machine with display slots shows its stock, a row of slots per item type, and is
    // empty once every shown item is taken; without them it sells its one item from a counter of 10.
    struct DisplaySlots {
        Item::Type item = Item::Type::None;
        int slots = 0;
    };
    std::vector<DisplaySlots> displaySlots;

    // Plain tables: their size class, which sets their chairs (two, or four for a big table).
    TableType tableType = TableType::TwoChairs;

    // Rides: "car", "helicopter" or "rocket".
    std::string look;

    /// Reads one entry of a zone's "stations"; throws DataError naming the bad value.
    static StationLayout FromData(const DataNode& node);
};

/// A customer entry point of a zone.
struct SpawnerLayout {
    platform::Vector3 position{0.0f};
    float radius = 0.0f;
};

/// The parts of a zone the content builds beyond what ZoneLayout holds.
struct ZoneSceneLayout {
    /// Centre and size (x, z) of its floor.
    platform::Vector3 floorCenter{0.0f};
    platform::Vector2 floorSize{40.0f, 50.0f};
    /// Its door (a gap in its wall) and the door's width.
    platform::Vector3 door{0.0f};
    float doorWidth = 8.0f;
    /// Which side of the floor the door is on: "south", "north", "east" or "west".
    std::string doorSide = "south";
    platform::Vector3 moneyPile{0.0f};
    platform::Vector3 vipSpot{0.0f};
    platform::Vector3 arrivingPoint{0.0f};
    std::vector<SpawnerLayout> spawners;
    std::vector<platform::Vector3> powerUpSpawnPoints;
    QueueLayout cashQueue;
    /// Wall segments on the floor, from (x, z) to (x, z); doorways are the gaps between them.
    std::vector<platform::Vector4> walls;
    /// Colour of the walls; unset, each zone of a level has its own of the first shop's.
    std::optional<platform::Color> wallColor;
    /// In purchase order (the auto machine and a trash bin stay out of it).
    std::vector<StationLayout> stations;
};

/// How the leaves of the level's automatic doors move: each leaf hangs from its post and is squeezed
/// towards it along the doorway, to `openScale` of its width when open and `closedScale` when shut.
struct DoorLeavesLayout {
    float openScale = 0.15f;
    float closedScale = 1.0f;
    float openTime = 0.3f;
    float closeTime = 0.3f;
};

/// A whole level file: the level's own layout (spawn points, zones, prices, pads of the next zones)
/// and, per zone, its floor, door, piles, queues, spawners and stations.
struct LevelSceneLayout {
    LevelLayout level;
    /// Index-aligned with level.zones.
    std::vector<ZoneSceneLayout> zones;
    /// A street in front of the first zone where customers arrive and leave.
    platform::Vector3 streetCenter{0.0f, 0.0f, -32.0f};
    platform::Vector2 streetSize{60.0f, 14.0f};
    DoorLeavesLayout doorLeaves;

    /// Reads a level file; checks that each rack's queue type asks for that rack's toy at that rack's
    /// place in its zone's order table. Throws DataError naming the file, path and problem.
    static LevelSceneLayout FromData(const DataNode& node);
    /// Reads `file` (relative to the assets folder).
    static LevelSceneLayout Load(const std::string& assetsDir, const std::string& file);
    /// What the customers of each zone ask for: each rack's queue type, its toy and its place among the
    /// zone's racks.
    std::vector<std::vector<VisitorBehaviour::OrderRow>> OrderTables() const;
};

/// The item type spelled `name` ("DuckToy"); false when there is none.
bool ParseItemTypeName(const std::string& name, Item::Type& type);
/// The queue type spelled `name` ("Octopus"); false when there is none.
bool ParseSpawnerTypeName(const std::string& name, SpawnerType& type);
