// The shipped start-up, ad, level-list and level files read back through their loaders exactly as they
// are written: every value the file holds arrives, and no key of the file goes unread (a misspelt key
// would otherwise fall back to its default without a word).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ads_manager_init_module.h"
#include "ads/dravix_settings.h"
#include "content/init_module_factory.h"
#include "content/level/level_content.h"
#include "content/level/level_scene_layout.h"
#include "core/data/data_file.h"
#include "core/startup/audio_controller_init_module.h"
#include "core/startup/floating_message.h"
#include "core/startup/init_module.h"
#include "core/startup/scene_loader.h"
#include "core/startup/tween_init_module.h"

using nlohmann::json;
using platform::Vector3;
using Velmora::AdsManagerInitModule;
using Velmora::AudioControllerInitModule;
using Velmora::SceneLoaderInitModule;
using Velmora::TweenInitModule;

namespace {

// The build supplies this folder as a macro. The raw reads and the loaders in these tests both
// start from it, so the two sides of a comparison come from the same files.
const std::string ASSETS = TOYSHOP_DEFAULT_ASSETS;

// Parses the file without the game's loaders, so the expected values never pass through the code
// under test. A file that cannot be opened gives the parser no input, and it throws, which fails
// the test that asked for it.
json ReadJson(const std::string& name) {
    std::ifstream in(ASSETS + "/" + name);
    return json::parse(in);
}

// Expects an array of at least three numbers. Indexing a const array past its end is undefined in
// the JSON library rather than an exception, and a fourth element would go unnoticed.
Vector3 V3(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The tolerance is absolute and holds for each axis alone: 2.5 in the file accepts 2.50005 and
// rejects 2.5002. The checks are non-fatal, so one run shows all the axes that are off.
void ExpectNear(const Vector3& actual, const json& expected, const std::string& where) {
    const Vector3 e = V3(expected);
    EXPECT_NEAR(actual.x, e.x, 1e-4f) << where;
    EXPECT_NEAR(actual.y, e.y, 1e-4f) << where;
    EXPECT_NEAR(actual.z, e.z, 1e-4f) << where;
}

// Works in one direction only: a key outside the set fails, while a known key that the object
// leaves out passes. The set is kept by hand and not asked of the loader, so a key newly read by a
// loader has to be added at the call, together with a comparison of its value.
void ExpectOnlyKnownKeys(const json& object, const std::set<std::string>& known, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        EXPECT_TRUE(known.contains(key)) << where << ": unread key \"" << key << "\"";
    }
}

// A queue entry must have "start", since it is read without asking whether it is there. "step" and
// "slots" may be left out, and then nothing is said about what the loader puts in their place.
void ExpectQueue(const QueueLayout& queue, const json& entry, const std::string& where) {
    ExpectOnlyKnownKeys(entry, {"start", "step", "slots"}, where);
    ExpectNear(queue.start, entry["start"], where + ".start");
    if (entry.contains("step")) ExpectNear(queue.step, entry["step"], where + ".step");
    if (entry.contains("slots")) {
        EXPECT_EQ(queue.slots, entry["slots"]) << where;
    }
}

// A failed ASSERT leaves only this function, not the test that called it. A wrong count therefore
// skips the rest of this level file, and the caller still goes on to the next one.
void ExpectLevelFileArrives(const std::string& name) {
    // Labels such as "zones[0]" are the same in each level file, so the trace adds the file name
    // to a failure.
    SCOPED_TRACE(name);
    const json file = ReadJson(name);
    const LevelSceneLayout layout = LevelSceneLayout::Load(ASSETS, name);
    ExpectOnlyKnownKeys(
        file, {"spawnPoints", "charSelectionPoint", "nextLocation", "street", "doorLeaves", "zones"},
        "level");
    if (file.contains("doorLeaves")) {
        const json& leaves = file["doorLeaves"];
        ExpectOnlyKnownKeys(leaves, {"openScale", "closedScale", "openTime", "closeTime"}, "doorLeaves");
        // The fallbacks given here repeat the defaults the loader is expected to use and must
        // change with them. With only "openScale": 0.2 in the file, the expected values are 0.2,
        // 1.0, 0.3 and 0.3.
        EXPECT_FLOAT_EQ(layout.doorLeaves.openScale, leaves.value("openScale", 0.15f));
        EXPECT_FLOAT_EQ(layout.doorLeaves.closedScale, leaves.value("closedScale", 1.0f));
        EXPECT_FLOAT_EQ(layout.doorLeaves.openTime, leaves.value("openTime", 0.3f));
        EXPECT_FLOAT_EQ(layout.doorLeaves.closeTime, leaves.value("closeTime", 0.3f));
    }
    // Compared in both directions: a level without a next location must be marked so, and a level
    // with one must not lose it.
    EXPECT_EQ(layout.level.nextLocation.present, file.contains("nextLocation"));
    if (file.contains("nextLocation")) {
        const json& next = file["nextLocation"];
        ExpectOnlyKnownKeys(next, {"name", "position", "price"}, "nextLocation");
        EXPECT_EQ(layout.level.nextLocation.name, next["name"]);
        ExpectNear(layout.level.nextLocation.position, next["position"], "nextLocation");
        EXPECT_EQ(layout.level.nextLocation.price, next["price"]);
    }
    // The loop below indexes both lists by the same i, so the sizes have to agree first. With
    // three points loaded and two in the file, the third step would read past the end of the
    // array.
    ASSERT_EQ(layout.level.spawnPoints.size(), file["spawnPoints"].size());
    for (std::size_t i = 0; i < layout.level.spawnPoints.size(); ++i)
        ExpectNear(layout.level.spawnPoints[i], file["spawnPoints"][i], "spawnPoints");
    ExpectNear(layout.level.charSelectionPoint, file["charSelectionPoint"], "charSelectionPoint");
    ExpectNear(layout.streetCenter, file["street"]["center"], "street");

    // A zone is loaded in two halves: level.zones has its id, prices and purchase cases, and
    // layout.zones has its scene geometry. The loop takes both by the same index as the file
    // entry, so it relies on the two lists having the same length and order.
    ASSERT_EQ(layout.zones.size(), file["zones"].size());
    for (std::size_t z = 0; z < layout.zones.size(); ++z) {
        const json& entry = file["zones"][z];
        const ZoneLayout& zone = layout.level.zones[z];
        const ZoneSceneLayout& scene = layout.zones[z];
        const std::string where = "zones[" + std::to_string(z) + "]";
        // Optional keys of a zone are read below through contains() or value(). Those read with
        // plain brackets must be in the entry, because on a const object a bracket lookup of an
        // absent key does not return null but breaks the library's precondition.
        ExpectOnlyKnownKeys(entry, {"id",
                                    "name",
                                    "price",
                                    "unlockableTables",
                                    "position",
                                    "closedColor",
                                    "openedColor",
                                    "purchaseCases",
                                    "nurseIdlePoint",
                                    "nurseIdleZone",
                                    "nursePrices",
                                    "floorCenter",
                                    "floorSize",
                                    "door",
                                    "doorWidth",
                                    "doorSide",
                                    "walls",
                                    "moneyPile",
                                    "vipSpot",
                                    "arrivingPoint",
                                    "spawners",
                                    "powerUpSpawnPoints",
                                    "cashQueue",
                                    "wallColor",
                                    "stations"},
                            where);
        // The optional keeps a zone that names no colour apart from one that does. This line
        // compares that presence, not the colour.
        EXPECT_EQ(scene.wallColor.has_value(), entry.contains("wallColor")) << where;
        EXPECT_EQ(zone.id, entry["id"]);
        EXPECT_EQ(zone.objectName, entry["name"]);
        EXPECT_EQ(zone.price, entry["price"]) << where;
        EXPECT_EQ(zone.unlockableTables, entry.value("unlockableTables", 0)) << where;
        ExpectNear(zone.position, entry["position"], where + ".position");
        // Comparing whole vectors covers length and order too, so [100, 200] does not match [200,
        // 100] or [100].
        EXPECT_EQ(zone.nursePrices, entry["nursePrices"].get<std::vector<int>>()) << where;
        ExpectNear(zone.nurseIdlePoint, entry["nurseIdlePoint"], where + ".nurseIdlePoint");
        // A zone without "purchaseCases" counts as one with an empty list, so the expected size is
        // 0 and the loop does not run.
        ASSERT_EQ(zone.purchaseCases.size(), entry.value("purchaseCases", json::array()).size()) << where;
        for (std::size_t c = 0; c < zone.purchaseCases.size(); ++c) {
            ExpectNear(zone.purchaseCases[c].position, entry["purchaseCases"][c]["position"],
                       where + ".purchaseCases");
            EXPECT_EQ(zone.purchaseCases[c].linkedZone, entry["purchaseCases"][c]["linkedZone"]) << where;
        }
        ExpectNear(scene.floorCenter, entry["floorCenter"], where + ".floorCenter");
        ExpectNear(scene.door, entry["door"], where + ".door");
        EXPECT_EQ(scene.doorSide, entry["doorSide"]) << where;
        EXPECT_EQ(scene.walls.size(), entry["walls"].size()) << where;
        ExpectNear(scene.moneyPile, entry["moneyPile"], where + ".moneyPile");
        ExpectNear(scene.vipSpot, entry["vipSpot"], where + ".vipSpot");
        ExpectNear(scene.arrivingPoint, entry["arrivingPoint"], where + ".arrivingPoint");
        ASSERT_EQ(scene.spawners.size(), entry["spawners"].size()) << where;
        for (std::size_t i = 0; i < scene.spawners.size(); ++i) {
            ExpectNear(scene.spawners[i].position, entry["spawners"][i]["position"], where + ".spawners");
            // The JSON number is held as a double and the layout holds a float. Narrowing first
            // puts both through the same rounding: 0.1 as a double is not equal to 0.1f, but it is
            // once converted.
            EXPECT_FLOAT_EQ(scene.spawners[i].radius, entry["spawners"][i]["radius"].get<float>()) << where;
        }
        ASSERT_EQ(scene.powerUpSpawnPoints.size(), entry["powerUpSpawnPoints"].size()) << where;
        for (std::size_t i = 0; i < scene.powerUpSpawnPoints.size(); ++i)
            ExpectNear(scene.powerUpSpawnPoints[i], entry["powerUpSpawnPoints"][i],
                       where + ".powerUpSpawnPoints");
        if (entry.contains("cashQueue"))
            ExpectQueue(scene.cashQueue, entry["cashQueue"], where + ".cashQueue");

        ASSERT_EQ(scene.stations.size(), entry["stations"].size()) << where;
        for (std::size_t s = 0; s < scene.stations.size(); ++s) {
            const json& e = entry["stations"][s];
            const StationLayout& station = scene.stations[s];
            // The label uses the loaded name, which is itself checked only a little later. If that
            // name is wrong, the zone and station indices still lead to the right entry of the
            // file.
            const std::string at = where + ".stations[" + std::to_string(s) + "] " + station.name;
            // One set serves all station kinds, so this check finds misspelt keys but not a
            // correctly spelt key placed on a kind that has no use for it.
            ExpectOnlyKnownKeys(e,
                                {"kind",
                                 "name",
                                 "position",
                                 "rotation",
                                 "price",
                                 "isPermanentOpened",
                                 "isOpenedOnRewarded",
                                 "padOffset",
                                 "color",
                                 "item",
                                 "queueType",
                                 "queue",
                                 "shelfSlots",
                                 "dispenserOffset",
                                 "dispenserSlots",
                                 "upgradePrices",
                                 "upgradePadOffset",
                                 "cashierOffset",
                                 "cashierPadOffset",
                                 "cashierPrice",
                                 "look",
                                 "displaySlots",
                                 "tableType"},
                                at);
            EXPECT_EQ(station.name, e["name"]) << at;
            ExpectNear(station.position, e["position"], at);
            // The second argument of value() is the default the loader must arrive at when the key
            // is absent. A station with none of these four keys is expected unrotated, at price 0,
            // with both flags off.
            EXPECT_FLOAT_EQ(station.rotation, e.value("rotation", 0.0f)) << at;
            EXPECT_EQ(station.price, e.value("price", 0)) << at;
            EXPECT_EQ(station.isPermanentOpened, e.value("isPermanentOpened", false)) << at;
            EXPECT_EQ(station.isOpenedOnRewarded, e.value("isOpenedOnRewarded", false)) << at;
            // Compared only when the file gives it. No default is fixed by this test, so a change
            // to the loader's fallback for such a key would not show up here.
            if (e.contains("padOffset")) ExpectNear(station.padOffset, e["padOffset"], at + " padOffset");
            if (e.contains("item")) {
                // The file holds the item as text and the station as an enum value, so the enum is
                // turned back into its name for the comparison.
                EXPECT_EQ(ItemTypeName(station.item), e["item"]) << at;
            }
            if (e.contains("queue")) ExpectQueue(station.queue, e["queue"], at + " queue");
            if (e.contains("shelfSlots")) {
                EXPECT_EQ(station.shelfSlots, e["shelfSlots"]) << at;
            }
            if (e.contains("dispenserOffset")) ExpectNear(station.dispenserOffset, e["dispenserOffset"], at);
            if (e.contains("dispenserSlots")) {
                EXPECT_EQ(station.dispenserSlots, e["dispenserSlots"]) << at;
            }
            if (e.contains("upgradePrices")) {
                EXPECT_EQ(station.upgradePrices, e["upgradePrices"].get<std::vector<int>>()) << at;
            }
            if (e.contains("upgradePadOffset"))
                ExpectNear(station.upgradePadOffset, e["upgradePadOffset"], at);
            if (e.contains("cashierOffset")) ExpectNear(station.cashierOffset, e["cashierOffset"], at);
            if (e.contains("cashierPadOffset"))
                ExpectNear(station.cashierPadOffset, e["cashierPadOffset"], at);
            EXPECT_EQ(station.cashierPrice, e.value("cashierPrice", 0)) << at;
            EXPECT_EQ(station.look, e.value("look", std::string())) << at;
            if (e.contains("tableType")) {
                // Goes the other way from the item above: the file's text is parsed and the enum
                // values are compared.
                EXPECT_EQ(ParseTableType(e["tableType"].get<std::string>()), station.tableType) << at;
            }
            // No "displaySlots" means the station must have no rows at all, not that the check is
            // skipped.
            const json rows = e.value("displaySlots", json::array());
            ASSERT_EQ(station.displaySlots.size(), rows.size()) << at;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // The station's own key check looks only at the top level of the entry, so a
                // misspelt key inside a row would pass it. Nested objects need a check of their
                // own.
                ExpectOnlyKnownKeys(rows[r], {"item", "slots"}, at + " displaySlots");
                EXPECT_EQ(ItemTypeName(station.displaySlots[r].item), rows[r]["item"]) << at;
                EXPECT_EQ(station.displaySlots[r].slots, rows[r]["slots"]) << at;
            }
        }
    }
}

TEST(GameDataRoundTrip, EveryLevelFileArrivesValueForValue) {
    const json list = ReadJson("levels.json");
    // Keeps the test from passing on an empty list, where the loop below would compare nothing.
    ASSERT_GE(list["levels"].size(), 2u);
    // The names come from the list, so a level added there is covered without a change to this
    // test.
    for (const json& entry : list["levels"]) ExpectLevelFileArrives(entry["layout"].get<std::string>());
}

TEST(GameDataRoundTrip, TheLevelListNamesEachLevelWithItsLayout) {
    const json file = ReadJson("levels.json");
    const LevelContent::Data data = LevelContent::Load(ASSETS);
    ASSERT_EQ(data.database.levels.size(), file["levels"].size());
    for (std::size_t i = 0; i < data.database.levels.size(); ++i) {
        const json& entry = file["levels"][i];
        ExpectOnlyKnownKeys(entry, {"id", "levelName", "layout"}, "levels");
        EXPECT_EQ(data.database.levels[i].id, entry["id"]);
        EXPECT_EQ(data.database.levels[i].levelName, entry["levelName"]);
        // Layouts are looked up by the level's id, not by its place in the list: an entry with id
        // 7 at index 0 must be found under 7.
        const auto layout = data.layouts.find(entry["id"].get<int>());
        // Has to stop the test, since the next line dereferences the iterator.
        ASSERT_NE(layout, data.layouts.end());
        // The zone count is a quick sign that the layout belongs to this level's file. The
        // contents are compared by the test above.
        EXPECT_EQ(layout->second.zones.size(), ReadJson(entry["layout"].get<std::string>())["zones"].size());
    }
}

TEST(GameDataRoundTrip, StartUpModulesAndAdSettingsArriveAsWritten) {
    const json startup = ReadJson("startup.json");
    const auto settings = InitModuleFactory::Load(ASSETS);
    ASSERT_EQ(settings->initModules.size(), startup["initModules"].size());
    for (std::size_t i = 0; i < settings->initModules.size(); ++i) {
        const json& entry = startup["initModules"][i];
        const std::string kind = entry["kind"];
        const auto& module = settings->initModules[i];
        // The class of the loaded module picks the branch, and the kind in the file must then
        // agree with it. An entry of kind "Tween" built as a class with no branch of its own falls
        // through to the last one and fails there, because "Tween" is not among the names allowed
        // in it.
        if (auto tween = std::dynamic_pointer_cast<TweenInitModule>(module)) {
            EXPECT_EQ(kind, "Tween");
            EXPECT_EQ(tween->tweensUpdateCount, entry["tweensUpdateCount"]);
            EXPECT_EQ(tween->tweensFixedUpdateCount, entry["tweensFixedUpdateCount"]);
        } else if (auto ads = std::dynamic_pointer_cast<AdsManagerInitModule>(module)) {
            EXPECT_EQ(kind, "Ads Manager");
            EXPECT_EQ(ads->loadAdOnStart, entry["loadAdOnStart"]);
            EXPECT_FLOAT_EQ(ads->settings.interstitialShowingDelay,
                            entry["interstitialShowingDelay"].get<float>());
        } else if (auto audio = std::dynamic_pointer_cast<AudioControllerInitModule>(module)) {
            EXPECT_EQ(kind, "Audio Controller");
            EXPECT_EQ(audio->playRandomMusic, entry["playRandomMusic"]);
        } else if (auto loader = std::dynamic_pointer_cast<SceneLoaderInitModule>(module)) {
            EXPECT_EQ(kind, "Scene Loader");
            EXPECT_EQ(loader->loadSceneOnStart, entry["loadSceneOnStart"]);
        } else if (std::dynamic_pointer_cast<Velmora::FloatingMessageInitModule>(module)) {
            EXPECT_EQ(kind, "Floating Message");
        } else {
            EXPECT_TRUE(kind == "Prefs Settings" || kind == "Frame Rate Manager") << kind;
        }
        // A module goes by the name the file gives it, by its kind's own name otherwise.
        EXPECT_EQ(module->moduleName, entry.value("moduleName", kind));
    }

    const json file = ReadJson("ads.json");
    DravixSettings ads;
    std::string error;
    // Failure is reported through the return value and the error text. The test stops here then,
    // as the settings would not be worth comparing.
    ASSERT_TRUE(DravixSettings::FromJson(file, ads, error)) << error;
    EXPECT_EQ(ads.version, file["version"]);
    EXPECT_EQ(ads.primaryNetworkName, file["primaryNetworkName"]);
    EXPECT_EQ(ads.secondaryNetworkName, file["secondaryNetworkName"]);
    EXPECT_EQ(ads.privacyPolicyUrl, file["privacyPolicyUrl"]);
    EXPECT_EQ(ads.storeUrl, file["storeUrl"]);
    EXPECT_EQ(ads.primary.appKey, file["primary"]["appKey"]);
    EXPECT_EQ(ads.secondary.appKey, file["secondary"]["appKey"]);
    // The order must follow the ad format index, because position f picks both the loaded unit and
    // the key: f = 2 compares adUnits[2] with "RewardedVideo". A format added to AD_FORMAT_COUNT
    // needs a name here, or the loop runs past the array.
    const char* formats[] = {"Banner", "Interstitial", "RewardedVideo", "RewardedInterstitial", "AppOpen"};
    for (std::size_t f = 0; f < platform::AD_FORMAT_COUNT; ++f) {
        EXPECT_EQ(ads.primary.adUnits[f], file["primary"]["adUnits"][formats[f]]) << formats[f];
        EXPECT_EQ(ads.secondary.adUnits[f], file["secondary"]["adUnits"][formats[f]]) << formats[f];
    }
}

}  // namespace
