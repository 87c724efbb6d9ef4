/*
 * Registers hand-made upgrades with an UpgradesController and checks how levels are raised,
 * stored, looked up and announced. A level is an index into an upgrade's stage list, so the last
 * level is the stage count minus one. Player-side kinds keep their level in a save object shared
 * by type, while worker kinds keep it in the WorkerUpgradeLevelSave passed to each call. The last
 * test reads the same data from JSON, where the type name decides which class is created.
 */
#include "economy/upgrades_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "core/data/data_file.h"
#include "economy/character_strength_upgrade.h"
#include "economy/movement_speed_upgrade.h"
#include "economy/nurse_movement_speed_upgrade.h"
#include "economy/nurse_strength_upgrade.h"
#include "economy/profit_up_upgrade.h"
#include "economy/upgrades_events_handler.h"
#include "economy/worker_upgrade_level_save.h"
#include "economy_fixture.h"
#include "platform/log.h"

namespace {

using namespace Velmora::Upgrades;
using platform::Log;

// Makes one stage per multiplier, so the position in the list is the level at which that
// multiplier applies.
std::shared_ptr<ProfitUpUpgrade> Profit(std::vector<float> multipliers, std::string title = "Profit") {
    auto upgrade = std::make_shared<ProfitUpUpgrade>();
    upgrade->title = std::move(title);
    for (float m : multipliers) {
        ProfitUpStage stage;
        stage.profitMultiplier = m;
        upgrade->upgrades.push_back(stage);
    }
    return upgrade;
}

std::shared_ptr<NurseMovementSpeedUpgrade> WorkerSpeed(std::vector<float> speeds) {
    auto upgrade = std::make_shared<NurseMovementSpeedUpgrade>();
    for (float s : speeds) {
        NurseMovementSpeedStage stage;
        stage.nurseMovementSpeed = s;
        upgrade->upgrades.push_back(stage);
    }
    return upgrade;
}

class UpgradesControllerTest : public economy_testing::EconomyFixture {
protected:
    // The database is assigned before Initialise, which registers what it contains. The listener
    // then records each announced upgrade in order, so a test can tell a refused purchase from one
    // that went through.
    void Register(std::vector<std::shared_ptr<BaseUpgrade>> upgrades) {
        auto database = std::make_shared<UpgradesDatabase>();
        database->upgrades = std::move(upgrades);
        auto& controller = engine().CreateGameObject("UpgradesController").AddComponent<UpgradesController>();
        controller.upgradesDatabase = database;
        controller.Initialise();
        UpgradesEventsHandler::OnUpgraded.Add(
            [this](UpgradeType type, BaseUpgrade* upgrade) { events.emplace_back(type, upgrade); });
    }
    // Plain pointers used for comparison; the tests' own shared pointers keep the upgrades alive.
    std::vector<std::pair<UpgradeType, BaseUpgrade*>> events;
};

TEST_F(UpgradesControllerTest, TwoAssetsOfOneTypeRegisterTheFirstAndShareItsSavedLevel) {
    auto first = Profit({1.0f, 1.5f, 2.0f}, "first");
    auto second = Profit({1.0f, 3.0f, 4.0f}, "second");
    Register({first, second});

    EXPECT_EQ(UpgradesController::GetUpgrade<ProfitUpUpgrade>(UpgradeType::ProfitUp), first.get());
    EXPECT_EQ(first->Save(), second->Save());
    // Raises the first asset alone. The second reads the same save object, so its level becomes 1
    // as well, although its stages hold other multipliers.
    first->UpgradeStage(nullptr);
    EXPECT_EQ(second->UpgradeLevel(), 1);
    EXPECT_FLOAT_EQ(first->GetCurrentStage()->ProfitMultiplier(), 1.5f);
    // Keys are "upgrades:" + the hash of the type's name, fixed forever by the save files out there.
    EXPECT_EQ(UpgradesController::SaveKey(UpgradeType::ProfitUp), "upgrades:2106084975");
    EXPECT_EQ(
        Velmora::SaveController::GetSaveObject<UpgradeSavableObject>("upgrades:2106084975")->upgradeLevel, 1);
    // The lookup by type returns the first asset, yet both stay in the active list.
    EXPECT_EQ(UpgradesController::ActiveUpgrades().size(), 2u);
}

TEST_F(UpgradesControllerTest, TheLastLevelRefusesAnotherPurchaseWithoutAnEvent) {
    auto profit = Profit({1.0f, 1.5f, 2.0f});
    auto single = std::make_shared<CharacterStrengthUpgrade>();
    single->upgrades.resize(1);
    Register({profit, single});
    int ownListener = 0;
    profit->OnUpgraded.Add([&] { ++ownListener; });

    // Three stages allow two purchases, 0 to 1 and 1 to 2. The third call, and the one on the
    // single-stage upgrade, must change no level and raise no event.
    profit->UpgradeStage(nullptr);
    profit->UpgradeStage(nullptr);
    EXPECT_TRUE(profit->IsMaxedOut());
    EXPECT_EQ(profit->NextStage(), nullptr);
    profit->UpgradeStage(nullptr);
    single->UpgradeStage(nullptr);

    EXPECT_EQ(profit->UpgradeLevel(), 2);
    EXPECT_EQ(single->UpgradeLevel(), 0);
    EXPECT_TRUE(single->IsMaxedOut());
    EXPECT_EQ(ownListener, 2);
    EXPECT_EQ(events, (std::vector<std::pair<UpgradeType, BaseUpgrade*>>{
                          {UpgradeType::ProfitUp, profit.get()}, {UpgradeType::ProfitUp, profit.get()}}));
    // Levels run from 0 to 2, so 3 lies past the end and gives -1 instead of a price.
    EXPECT_EQ(profit->GetUpgradeCost(3), -1);
}

TEST_F(UpgradesControllerTest, WorkerLevelsBelongToEachZone) {
    auto speed = WorkerSpeed({10.0f, 12.0f, 14.0f});
    Register({speed});
    WorkerUpgradeLevelSave zoneA, zoneB;

    // The save passed in decides whose level rises. Zone A goes 0, 1, 2 and refuses the third
    // call, zone B goes to 1, so three events are raised in total.
    speed->UpgradeStage(&zoneA);
    speed->UpgradeStage(&zoneA);
    speed->UpgradeStage(&zoneA);  // already at the last stage
    speed->UpgradeStage(&zoneB);

    EXPECT_EQ(zoneA.SpeedUpgradeLevel, 2);
    EXPECT_EQ(zoneB.SpeedUpgradeLevel, 1);
    EXPECT_EQ(zoneA.StrengthUpgradeLevel, 0);
    EXPECT_EQ(speed->UpgradeLevel(), 0) << "the asset's own level stays 0 for worker kinds";
    EXPECT_FLOAT_EQ(speed->GetCurrentStage(&zoneA)->NurseMovementSpeed(), 14.0f);
    EXPECT_FLOAT_EQ(speed->GetCurrentStage(&zoneB)->NurseMovementSpeed(), 12.0f);
    EXPECT_EQ(events.size(), 3u);

    // A level beyond the list gives no stage and a log line; it is not pulled back to the last
    // stage, so callers have to handle null.
    zoneB.SpeedUpgradeLevel = 7;  // a level the stage list does not have
    EXPECT_EQ(speed->GetCurrentStage(&zoneB), nullptr);
    EXPECT_TRUE(Log::Contains("[Perks]: Perk level is out of range!"));
}

TEST_F(UpgradesControllerTest, LookUpsOfMissingTypesOrOtherKindsGiveNone) {
    Register({Profit({1.0f, 2.0f})});
    // The type is registered but belongs to another class, which gives null without the "isn't
    // registered" message. This has to be checked before the next lookup, which does write that
    // message to the log.
    EXPECT_EQ(UpgradesController::GetUpgrade<MovementSpeedUpgrade>(UpgradeType::ProfitUp), nullptr);
    EXPECT_FALSE(Log::Contains("isn't registered"));
    EXPECT_EQ(UpgradesController::GetUpgradeByType(UpgradeType::NurseStrength), nullptr);
    EXPECT_TRUE(Log::Contains("[Perks]: Upgrade with type NurseStrength isn't registered!"));
}

TEST(UpgradesDatabase, ReadsEachEntryAsTheKindItsTypeNames) {
    testing_support::TempDir dir;
    // The unnamed stream closes at the end of the statement, so the whole text is on disk before
    // Load reads it. The two zone rows are written differently on purpose of coverage: a bare
    // array and an object with a "price" list must both load.
    std::ofstream(dir.File("upgrades.json")) << R"({"upgrades": [
        {"upgradeType": "PlayerMovementSpeed", "title": "Speed", "icon": "speed",
         "zoneUpgradePrices": [[0, 100, 200], {"price": [0, 300, 600]}],
         "upgrades": [{"playerMovementSpeed": 12, "playerAcceleration": 40},
                      {"price": 100, "currencyType": "SkipIt", "playerMovementSpeed": 14, "playerAcceleration": 45}]},
        {"upgradeType": "NurseStrength", "title": "Strength", "upgrades": [{"nurseStrength": 2}, {"nurseStrength": 3}]}
    ]})";
    const auto database = UpgradesDatabase::Load(dir.path());
    ASSERT_EQ(database->upgrades.size(), 2u);
    auto* speed = dynamic_cast<MovementSpeedUpgrade*>(database->upgrades[0].get());
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->UpgradeType(), UpgradeType::PlayerMovementSpeed);
    EXPECT_FLOAT_EQ(speed->upgrades[1].PlayerMovementSpeed(), 14.0f);
    EXPECT_EQ(speed->upgrades[1].CurrencyType(), Currency::Type::SkipIt);
    // The stage's own price and the zone's price are separate numbers: stage 1 costs 100 here,
    // while zone 1 asks 300 for the same level.
    EXPECT_EQ(speed->GetUpgradeCost(1), 100);
    EXPECT_EQ(speed->GetZonePrice(1, 0), 300) << "raising from level 0 in zone 1 costs that zone's entry 1";
    auto* strength = dynamic_cast<NurseStrengthUpgrade*>(database->upgrades[1].get());
    ASSERT_NE(strength, nullptr);
    EXPECT_EQ(strength->upgrades[1].NurseStrength(), 3);

    std::ofstream(dir.File("upgrades.json"), std::ios::trunc)
        << R"({"upgrades": [{"upgradeType": "ProfitUp", "upgrades": []}]})";
    // Caught by hand because the message matters too: it has to name the file that failed to load.
    try {
        UpgradesDatabase::Load(dir.path());
        FAIL() << "an upgrade without stages must not load";
    } catch (const DataError& error) {
        EXPECT_NE(std::string(error.what()).find("upgrades.json"), std::string::npos) << error.what();
    }
}

}  // namespace
