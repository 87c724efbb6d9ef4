/*
 * Turns a parsed level file into plain layout structs, checking values as it reads them. Load
 * hands the data to LevelSceneLayout::FromData, which lets LevelLayout read the same root node,
 * then walks the zones and calls StationLayout::FromData for every station. Limits of a single
 * station are checked there, while rules that span a zone's stations are checked in the zone loop.
 * A bad value ends the read with an exception from Fail, so callers get a complete layout or none.
 * OrderTables works later, on the finished structs alone.
 */
#include "content/level/level_scene_layout.h"

#include <algorithm>
#include <utility>

#include "core/data/data_file.h"
#include "core/data/data_values.h"
#include "customers/visitor_behaviour.h"

using platform::Vector3;

namespace {

using DataValues::ReadColor;
using DataValues::ReadVector2;
using DataValues::ReadVector3;

// A missing price reads as 0, so leaving the key out and writing 0 give the same layout.
int ReadPrice(const DataNode& node, const std::string& key) {
    return node.Int(key, 0, DataLimits::MONEY);
}

// Only "start" has to be given. With the default step of (0, 0, -3) and 3 slots, a queue starting
// at z = 10 has its slots at z = 10, 7 and 4.
QueueLayout ReadQueue(const DataNode& node) {
    QueueLayout queue;
    queue.start = ReadVector3(node["start"]);
    if (auto step = node.Optional("step")) queue.step = ReadVector3(*step);
    queue.slots = node.Int("slots", 3, {1, 20});
    return queue;
}

// Matches the text exactly, case included. A new StationKind can't be used in a level file until
// it has a row here.
StationKind ReadKind(const DataNode& node) {
    static const std::pair<const char*, StationKind> KINDS[] = {
        {"rack", StationKind::Rack},
        {"cashDesk", StationKind::CashDesk},
        {"trashBin", StationKind::TrashBin},
        {"hrDesk", StationKind::HrDesk},
        {"lobbyMachine", StationKind::LobbyMachine},
        {"autoMachine", StationKind::AutoMachine},
        {"ride", StationKind::Ride},
        {"selfServiceCounter", StationKind::SelfServiceCounter},
        {"table", StationKind::Table},
    };
    const std::string text = node.AsString();
    for (const auto& [name, kind] : KINDS)
        if (text == name) return kind;
    node.Fail("unknown station kind \"" + text + "\"");
    // Fail throws, so this is never reached; it is here because the function has to return a value
    // on every path.
    return StationKind::Rack;
}

}  // namespace

// Has no name table of its own: it casts each number in the range to an item type and compares
// what ItemTypeName returns, so spellings can't drift apart from that function. If two values
// shared a name, the lower one would win. `type` is left untouched when nothing matches.
bool ParseItemTypeName(const std::string& name, Item::Type& type) {
    // The bounds must enclose every item type a level may name. One numbered above SunToy would be
    // reported as unknown until the upper bound moves.
    for (int value = -13; value <= static_cast<int>(Item::Type::SunToy); ++value) {
        const auto candidate = static_cast<Item::Type>(value);
        if (ItemTypeName(candidate) == name) {
            type = candidate;
            return true;
        }
    }
    return false;
}

// Unlike item types, the spellings are kept here, so a new SpawnerType needs its own row. None has
// no row: a file can't name it, and a queue type that is still None after reading means the key
// was left out. `type` is written only on a match.
bool ParseSpawnerTypeName(const std::string& name, SpawnerType& type) {
    using S = SpawnerType;
    static const std::pair<const char*, SpawnerType> NAMES[] = {
        {"Duck", S::Duck},
        {"Egg", S::Egg},
        {"Pikachu", S::Pikachu},
        {"Octopus", S::Octopus},
        {"Rocket", S::Rocket},
        {"Bear", S::Bear},
        {"Fox", S::Fox},
        {"Penguin", S::Penguin},
        {"RubixCube", S::RubixCube},
        {"Pookie", S::Pookie},
        {"Carrot", S::Carrot},
        {"Snowman", S::Snowman},
        {"CarRide", S::CarRide},
        {"HeliRide", S::HeliRide},
        {"RocketRide", S::RocketRide},
        {"Car", S::Car},
        {"Shark", S::Shark},
        {"Astronaut", S::Astronaut},
        {"Tweety", S::Tweety},
        {"Plane", S::Plane},
        {"Star", S::Star},
        {"UFO", S::UFO},
        {"Yoshi", S::Yoshi},
        {"CarRide2", S::CarRide2},
        {"HeliRide2", S::HeliRide2},
        {"RocketRide2", S::RocketRide2},
        {"Cubico", S::Cubico},
        {"Globe", S::Globe},
        {"Sun", S::Sun},
        {"Planet", S::Planet},
    };
    for (const auto& [text, value] : NAMES)
        if (name == text) {
            type = value;
            return true;
        }
    return false;
}

// Reads the shared and kind-specific keys first, whatever the kind, and checks what a rack or ride
// must have at the end, when all values are known. Optional keys that are absent leave the
// defaults set in StationLayout.
StationLayout StationLayout::FromData(const DataNode& node) {
    StationLayout station;
    station.kind = ReadKind(node["kind"]);
    station.name = node.String("name", "");
    station.position = ReadVector3(node["position"]);
    station.rotation = node.Float("rotation", 0.0f, DataLimits::ANGLE);
    station.price = ReadPrice(node, "price");
    station.isPermanentOpened = node.Bool("isPermanentOpened", false);
    station.isOpenedOnRewarded = node.Bool("isOpenedOnRewarded", false);
    if (auto pad = node.Optional("padOffset")) station.padOffset = ReadVector3(*pad);
    if (auto color = node.Optional("color")) station.color = ReadColor(*color);
    if (auto item = node.Optional("item"))
        if (!ParseItemTypeName(item->AsString(), station.item)) item->Fail("unknown item type");
    if (auto queueType = node.Optional("queueType"))
        if (!ParseSpawnerTypeName(queueType->AsString(), station.queueType))
            queueType->Fail("unknown queue type");
    if (auto queue = node.Optional("queue")) station.queue = ReadQueue(*queue);
    // The field's own value is passed as the fallback, so the default of 8 is stated once, in the
    // struct. The dispenser slots below do the same with 6.
    station.shelfSlots = node.Int("shelfSlots", station.shelfSlots, {1, 40});
    if (auto offset = node.Optional("dispenserOffset")) station.dispenserOffset = ReadVector3(*offset);
    station.dispenserSlots = node.Int("dispenserSlots", station.dispenserSlots, {1, 20});
    // Prices keep the order of the file. A missing key and an empty array both leave the list
    // empty.
    if (auto prices = node.Optional("upgradePrices")) {
        if (!prices->IsArray()) prices->Fail("expected an array of prices");
        for (std::size_t i = 0; i < prices->size(); ++i) {
            station.upgradePrices.push_back((*prices)[i].AsInt(DataLimits::MONEY));
        }
    }
    if (auto offset = node.Optional("upgradePadOffset")) station.upgradePadOffset = ReadVector3(*offset);
    if (auto offset = node.Optional("cashierOffset")) station.cashierOffset = ReadVector3(*offset);
    if (auto offset = node.Optional("cashierPadOffset")) station.cashierPadOffset = ReadVector3(*offset);
    station.cashierPrice = ReadPrice(node, "cashierPrice");
    station.look = node.String("look", "");
    if (auto type = node.Optional("tableType")) {
        if (station.kind != StationKind::Table) type->Fail("only a table has a table type");
        // `!parsed` has to be tested first, since the comparisons after it dereference the result.
        // A name that parses to some other table type is refused as well.
        const auto parsed = ParseTableType(type->AsString());
        if (!parsed || (*parsed != TableType::TwoChairs && *parsed != TableType::FourChairs))
            type->Fail("a table is \"TwoChairs\" or \"FourChairs\"");
        station.tableType = *parsed;
    }
    // A station without display slots leaves the key out; an empty array is an error, not another
    // way to say it.
    if (auto display = node.Optional("displaySlots")) {
        if (!display->IsArray() || display->size() == 0) display->Fail("expected an array of item rows");
        for (std::size_t i = 0; i < display->size(); ++i) {
            const DataNode row = (*display)[i];
            StationLayout::DisplaySlots slots;
            if (!ParseItemTypeName(row["item"].AsString(), slots.item)) row["item"].Fail("unknown item type");
            // Each item may have one row. With rows for DuckToy with 3 slots and DuckToy with 2,
            // the second fails at its "item"; the counts are not added up.
            for (const StationLayout::DisplaySlots& earlier : station.displaySlots)
                if (earlier.item == slots.item) row["item"].Fail("this item has a row already");
            slots.slots = row.Int("slots", {1, 6});
            station.displaySlots.push_back(slots);
        }
        // Runs after the rows are read, so on a station of the wrong kind a faulty row is reported
        // before this.
        if (station.kind != StationKind::LobbyMachine)
            node["displaySlots"].Fail("only a lobby machine shows slots");
    }

    if (station.kind == StationKind::Rack) {
        if (station.item == Item::Type::None) node.Fail("a rack needs the \"item\" it sells");
        if (station.queueType == SpawnerType::None)
            node.Fail("a rack needs the \"queueType\" of its customers");
        // The queue is looked up in the node because QueueLayout has usable defaults: the struct
        // alone can't tell a missing queue from one that was given.
        if (!node.Has("queue")) node.Fail("a rack needs its \"queue\"");
    }
    if (station.kind == StationKind::Ride) {
        // A ride with no "look" fails here too, since the empty default matches none of the three.
        if (station.look != "car" && station.look != "helicopter" && station.look != "rocket")
            node["look"].Fail("a ride looks like a \"car\", a \"helicopter\" or a \"rocket\"");
        if (!node.Has("queue")) node.Fail("a ride needs its \"queue\"");
        if (station.queueType == SpawnerType::None) node.Fail("a ride needs the \"queueType\" of its riders");
    }
    return station;
}

// Pushes one ZoneSceneLayout per entry of "zones", in file order. That keeps this list aligned by
// index with the zones in `layout.level`, so no entry may be skipped or reordered here.
LevelSceneLayout LevelSceneLayout::FromData(const DataNode& node) {
    LevelSceneLayout layout;
    layout.level = LevelLayout::FromData(node);
    if (auto street = node.Optional("street")) {
        layout.streetCenter = ReadVector3((*street)["center"]);
        layout.streetSize = ReadVector2((*street)["size"], DataLimits::SIZE);
    }
    if (auto leaves = node.Optional("doorLeaves")) {
        DoorLeavesLayout& door = layout.doorLeaves;
        // The read limits of the four door values are wider than what is accepted, so near misses
        // reach the checks below and get their clearer messages. An openScale of 1.5 passes this
        // read, then fails as not being a share of the leaf.
        door.openScale = leaves->Float("openScale", door.openScale, {-1.0f, 2.0f});
        door.closedScale = leaves->Float("closedScale", door.closedScale, {-1.0f, 2.0f});
        door.openTime = leaves->Float("openTime", door.openTime, {-1.0f, DataLimits::SECONDS.max});
        door.closeTime = leaves->Float("closeTime", door.closeTime, {-1.0f, DataLimits::SECONDS.max});
        // A leaf at scale 0 or below vanishes or turns inside out; above 1 it reaches past the doorway.
        if (door.openScale <= 0.0f || door.openScale > 1.0f)
            (*leaves)["openScale"].Fail("expected a share of the leaf above 0 and at most 1");
        if (door.closedScale <= 0.0f || door.closedScale > 1.0f)
            (*leaves)["closedScale"].Fail("expected a share of the leaf above 0 and at most 1");
        if (door.openTime < 0.0f) (*leaves)["openTime"].Fail("cannot be negative");
        if (door.closeTime < 0.0f) (*leaves)["closeTime"].Fail("cannot be negative");
    }
    const DataNode zones = node["zones"];
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const DataNode entry = zones[z];
        ZoneSceneLayout zone;
        zone.floorCenter = ReadVector3(entry["floorCenter"]);
        // The walkable mesh is built over the floor in cells a fraction of a metre wide: a floor of a
        // kilometre would not build, and nobody would be served.
        zone.floorSize = ReadVector2(entry["floorSize"], {4.0f, 200.0f});
        zone.door = ReadVector3(entry["door"]);
        zone.doorWidth = entry.Float("doorWidth", zone.doorWidth, {0.5f, 50.0f});
        zone.doorSide = entry.String("doorSide", zone.doorSide);
        if (zone.doorSide != "south" && zone.doorSide != "north" && zone.doorSide != "east" &&
            zone.doorSide != "west")
            entry["doorSide"].Fail("expected \"south\", \"north\", \"east\" or \"west\"");
        zone.moneyPile = ReadVector3(entry["moneyPile"]);
        zone.vipSpot = ReadVector3(entry["vipSpot"]);
        zone.arrivingPoint = ReadVector3(entry["arrivingPoint"]);
        const DataNode spawners = entry["spawners"];
        if (!spawners.IsArray() || spawners.size() == 0) spawners.Fail("expected at least one spawner");
        for (std::size_t i = 0; i < spawners.size(); ++i)
            zone.spawners.push_back(
                {ReadVector3(spawners[i]["position"]), spawners[i].Float("radius", 0.0f, {0.0f, 50.0f})});
        // Unlike the spawners, this list may be empty, but it must be written as an array.
        const DataNode points = entry["powerUpSpawnPoints"];
        if (!points.IsArray()) points.Fail("expected an array of points");
        for (std::size_t i = 0; i < points.size(); ++i)
            zone.powerUpSpawnPoints.push_back(ReadVector3(points[i]));
        if (auto queue = entry.Optional("cashQueue")) zone.cashQueue = ReadQueue(*queue);
        // Left unset when absent, which stays distinct from every real colour, white included.
        if (auto color = entry.Optional("wallColor")) zone.wallColor = ReadColor(*color);
        if (auto walls = entry.Optional("walls")) {
            if (!walls->IsArray()) walls->Fail("expected an array of [x1, z1, x2, z2]");
            for (std::size_t i = 0; i < walls->size(); ++i) {
                const DataNode wall = (*walls)[i];
                // The length is checked before the four values are indexed. They go into the
                // Vector4 in file order, so [0, 5, 10, 5] is a wall 10 long running along x at z =
                // 5, and the second component is a z, not a height.
                if (!wall.IsArray() || wall.size() != 4) wall.Fail("expected [x1, z1, x2, z2]");
                zone.walls.push_back(
                    {wall[0].AsFloat(DataLimits::COORDINATE), wall[1].AsFloat(DataLimits::COORDINATE),
                     wall[2].AsFloat(DataLimits::COORDINATE), wall[3].AsFloat(DataLimits::COORDINATE)});
            }
        }
        const DataNode stations = entry["stations"];
        if (!stations.IsArray()) stations.Fail("expected an array of stations");
        // Starts empty for each zone, so racks in different zones may share a queue type.
        std::vector<SpawnerType> rackQueues;
        for (std::size_t i = 0; i < stations.size(); ++i) {
            StationLayout station = StationLayout::FromData(stations[i]);
            if (station.kind == StationKind::Rack) {
                // Customers of a queue ask for that rack's toy (the level's order table is its racks), so a
                // queue type names one rack of the zone.
                if (std::find(rackQueues.begin(), rackQueues.end(), station.queueType) != rackQueues.end())
                    stations[i]["queueType"].Fail("another rack of zone " + std::to_string(z) +
                                                  " already has this queue type");
                rackQueues.push_back(station.queueType);
            }
            // Checked here because the queue belongs to the zone, and StationLayout::FromData sees
            // only the station's own node.
            if (station.kind == StationKind::CashDesk && !entry.Has("cashQueue"))
                entry.Fail("a zone with a cash desk needs its \"cashQueue\"");
            // The station is moved from, so checks that read its kind or queue type have to stay
            // above this.
            zone.stations.push_back(std::move(station));
        }
        layout.zones.push_back(std::move(zone));
    }
    return layout;
}

// Numbers racks by their order among the zone's racks, not among all its stations: rack, trash
// bin, rack gives places 0 and 1. Swapping two racks in the file therefore swaps their places. The
// count restarts in each zone, and a zone without racks keeps an empty table so the indexes still
// match `zones`.
std::vector<std::vector<VisitorBehaviour::OrderRow>> LevelSceneLayout::OrderTables() const {
    std::vector<std::vector<VisitorBehaviour::OrderRow>> tables(zones.size());
    for (std::size_t z = 0; z < zones.size(); ++z) {
        int rack = 0;
        for (const StationLayout& station : zones[z].stations)
            if (station.kind == StationKind::Rack)
                tables[z].push_back({station.queueType, station.item, rack++});
    }
    return tables;
}

// Catches nothing, so errors from loading or checking the file reach the caller.
LevelSceneLayout LevelSceneLayout::Load(const std::string& assetsDir, const std::string& file) {
    return FromData(LoadDataFile(assetsDir, file));
}
