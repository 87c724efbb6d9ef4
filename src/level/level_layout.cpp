/*
 * Turns a level file into a tree of game objects in two stages. The FromData functions first read
 * and check the file into plain layout structs, so a bad value is reported before any object
 * exists. BuildLevel then creates the root and its children and calls BuildZone for each zone.
 * Zones refer to each other by id in the layout and by pointer once built, so both stages handle
 * these links in a second pass, when the whole zone list is there.
 */
#include "level/level_layout.h"

#include "core/data/data_file.h"
#include "core/data/data_values.h"
#include "level/level.h"
#include "level/next_location_behaviour.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/render/material.h"

using platform::Vector3;

using DataValues::ReadColor;
using DataValues::ReadVector2;
using DataValues::ReadVector3;

ZoneLayout ZoneLayout::FromData(const DataNode& node) {
    ZoneLayout zone;
    zone.id = node.Int("id", {0, 1000});
    zone.objectName = node.String("name", "");
    zone.isPermanentOpened = node.Bool("isPermanentOpened", false);
    // Without a currency the zone keeps the struct's default, Money; a name that ParseType does
    // not know fails instead of falling back to it.
    if (auto currency = node.Optional("currency")) {
        const auto type = Currency::ParseType(currency->AsString());
        if (!type) currency->Fail("unknown currency");
        zone.currencyType = *type;
    }
    zone.price = node.Int("price", 0, DataLimits::MONEY);
    zone.isOpenedOnRewarded = node.Bool("isOpenedOnRewarded", false);
    zone.unlockableTables = node.Int("unlockableTables", 0, {0, 1000});
    // An optional key that is left out keeps the default from ZoneLayout, here the zero vector.
    // The purchase cases below have no such fallback: each must give its position and linkedZone.
    if (auto position = node.Optional("position")) zone.position = ReadVector3(*position);
    if (auto cases = node.Optional("purchaseCases")) {
        if (!cases->IsArray()) cases->Fail("expected an array");
        for (std::size_t i = 0; i < cases->size(); ++i) {
            const DataNode entry = (*cases)[i];
            // Only the number range of linkedZone is checked here, since a single zone cannot know
            // its siblings. LevelLayout::FromData checks that the target exists.
            zone.purchaseCases.push_back(
                {ReadVector3(entry["position"]), entry.Int("linkedZone", {0, 1000})});
        }
        // The first zone's own case comes first; the unlock chain offers the next zone from its second.
        if (zone.id == 0 && cases->size() == 1)
            cases->Fail("the first zone needs its own case first and the next zone's second");
    }
    if (auto color = node.Optional("closedColor")) zone.closedColor = ReadColor(*color);
    if (auto color = node.Optional("openedColor")) zone.openedColor = ReadColor(*color);
    if (auto point = node.Optional("nurseIdlePoint")) zone.nurseIdlePoint = ReadVector3(*point);
    if (auto area = node.Optional("nurseIdleZone")) zone.nurseIdleZone = ReadVector2(*area, DataLimits::SIZE);
    if (auto prices = node.Optional("nursePrices")) {
        if (!prices->IsArray()) prices->Fail("expected an array of prices");
        for (std::size_t i = 0; i < prices->size(); ++i) {
            // File order is kept, because BuildZone turns each price into the hiring offer at the
            // same index.
            zone.nursePrices.push_back((*prices)[i].AsInt(DataLimits::MONEY));
        }
    }
    return zone;
}

LevelLayout LevelLayout::FromData(const DataNode& node) {
    LevelLayout level;
    const DataNode spawns = node["spawnPoints"];
    if (!spawns.IsArray() || spawns.size() == 0) spawns.Fail("expected at least one spawn point");
    for (std::size_t i = 0; i < spawns.size(); ++i) level.spawnPoints.push_back(ReadVector3(spawns[i]));
    if (auto point = node.Optional("charSelectionPoint")) level.charSelectionPoint = ReadVector3(*point);
    const DataNode zones = node["zones"];
    if (!zones.IsArray() || zones.size() == 0) zones.Fail("expected at least one zone");
    for (std::size_t i = 0; i < zones.size(); ++i) {
        ZoneLayout zone = ZoneLayout::FromData(zones[i]);
        // Linking uses a zone's id directly as an index into the zone list, so the two must agree:
        // the third entry (i = 2) has to carry id 2. This also rules out duplicate ids and gaps.
        if (zone.id != static_cast<int>(i))
            zones[i]["id"].Fail("a zone's id must equal its index " + std::to_string(i));
        level.zones.push_back(std::move(zone));
    }
    // Runs after all zones are read because a case may point forward, as when zone 0 offers zone
    // 1. With three zones, ids 0 to 2 pass and 3 fails. The error is raised on the original data
    // node so that it names the exact entry.
    for (std::size_t i = 0; i < level.zones.size(); ++i)
        for (std::size_t c = 0; c < level.zones[i].purchaseCases.size(); ++c) {
            const int linked = level.zones[i].purchaseCases[c].linkedZone;
            if (linked < 0 || linked >= static_cast<int>(level.zones.size()))
                zones[i]["purchaseCases"][c]["linkedZone"].Fail("no zone has id " + std::to_string(linked));
        }
    // Without this key, present stays false and BuildLevel creates no pad. With it, position and a
    // price of at least 1 are required, while the name may fall back to the struct's default.
    if (auto next = node.Optional("nextLocation")) {
        level.nextLocation.present = true;
        level.nextLocation.name = next->String("name", level.nextLocation.name);
        level.nextLocation.position = ReadVector3((*next)["position"]);
        level.nextLocation.price = next->Int("price", {1, DataLimits::MAX_MONEY});
    }
    return level;
}

Zone& BuildZone(platform::Engine& engine, const ZoneLayout& layout, platform::Transform* parent) {
    platform::GameObject& object = engine.CreateGameObject("Zone " + std::to_string(layout.id), parent);
    object.transform().SetPosition(layout.position);
    Zone& zone = object.AddComponent<Zone>();
    zone.id = layout.id;
    zone.objectName = layout.objectName;
    zone.isPermanentOpened = layout.isPermanentOpened;
    zone.currencyType = layout.currencyType;
    zone.price = layout.price;
    zone.isOpenedOnRewarded = layout.isOpenedOnRewarded;
    zone.unlockableTables = layout.unlockableTables;
    zone.closedColor = layout.closedColor;
    zone.openedColor = layout.openedColor;
    // The floor starts in closedColor for every zone, including one marked isPermanentOpened;
    // openedColor is only handed on to the zone here.
    zone.zoneMaterial =
        platform::Material::Create("Zone " + std::to_string(layout.id) + " Floor", layout.closedColor);
    platform::GameObject& idle = engine.CreateGameObject("NurseIdlePoint", &object.transform());
    idle.transform().SetPosition(layout.nurseIdlePoint);
    zone.nurseIdlePoint = &idle.transform();
    zone.nurseIdleZone = layout.nurseIdleZone;
    for (int price : layout.nursePrices) zone.nurseZoneSettings.nurseSettings.push_back(NurseSettings{price});
    for (std::size_t i = 0; i < layout.purchaseCases.size(); ++i) {
        platform::GameObject& spot =
            engine.CreateGameObject("ZonePurchase " + std::to_string(i), &object.transform());
        spot.transform().SetPosition(layout.purchaseCases[i].position);
        // The linked zone stays null for now, as it may not be built yet; BuildLevel fills it in.
        // One entry is added per layout case, in the same order, and that linking relies on the
        // matching indexes.
        zone.zonePurchaseCases.push_back(ZonePurchaseCase{&spot.transform(), nullptr, false});
    }
    return zone;
}

Level& BuildLevel(platform::Engine& engine, const LevelLayout& layout) {
    platform::GameObject& root = engine.CreateGameObject("Level");
    Level& level = root.AddComponent<Level>();
    for (std::size_t i = 0; i < layout.spawnPoints.size(); ++i) {
        platform::GameObject& spawn =
            engine.CreateGameObject("SpawnPoint " + std::to_string(i), &root.transform());
        spawn.transform().SetPosition(layout.spawnPoints[i]);
        level.spawnPoints.push_back(&spawn.transform());
    }
    // The spot is created even when the file gives no charSelectionPoint; it then stands at the
    // zero vector, so the level's pointer is set either way.
    platform::GameObject& stand = engine.CreateGameObject("CharSelectionPoint", &root.transform());
    stand.transform().SetPosition(layout.charSelectionPoint);
    level.charSelectionPoint = &stand.transform();
    // Zones are built in layout order, which keeps level.zones[i] the counterpart of
    // layout.zones[i] for the linking below.
    for (const ZoneLayout& zone : layout.zones)
        level.zones.push_back(&BuildZone(engine, zone, &root.transform()));
    if (layout.nextLocation.present) {
        platform::GameObject& next = engine.CreateGameObject("NextLocation", &root.transform());
        next.transform().SetPosition(layout.nextLocation.position);
        NextLocationBehaviour& way = next.AddComponent<NextLocationBehaviour>();
        way.objectName = layout.nextLocation.name;
        way.price = layout.nextLocation.price;
        level.nextLocation = &way;
    }
    // Links come last because they need the address of every built zone. If case 1 of zone 0 has
    // linkedZone 1, its pointer is set to level.zones[1].
    for (std::size_t i = 0; i < layout.zones.size(); ++i)
        for (std::size_t c = 0; c < layout.zones[i].purchaseCases.size(); ++c) {
            const int linked = layout.zones[i].purchaseCases[c].linkedZone;
            // A layout filled in by code has not been through FromData's checks, so the range is
            // tested again; an id outside it leaves the link null.
            if (linked >= 0 && linked < static_cast<int>(level.zones.size()))
                level.zones[i]->zonePurchaseCases[c].linkedZone =
                    level.zones[static_cast<std::size_t>(linked)];
        }
    return level;
}
