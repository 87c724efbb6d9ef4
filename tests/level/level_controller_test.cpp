/*
 * Drives the level controller through a booted test scene and checks what it spawns, what it
 * copies between the level record and the player, how upgrades reach the zones, and how ad breaks
 * pay. Scene tests set plain members such as savedLevel or upgradesJson first, because the boot
 * helpers read them, and then query the static LevelController calls. Values go from the record to
 * the player at boot and come back on Flush, so a test flushes before it reads the record. Layout
 * parsing is checked without an engine, and the last test ticks a whole game session.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "ads/ads_fixture.h"
#include "content/game_session.h"
#include "core/data/data_file.h"
#include "core/save/save_controller.h"
#include "economy/money_burst.h"
#include "level/level_data.h"
#include "level/level_fixture.h"
#include "level/level_layout.h"
#include "platform/time.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial_controller.h"

namespace {

using level_testing::LevelFixture;
using platform::GameObject;
using platform::Vector3;

// Gives each look its own object name, which the spawn test collects to tell the looks apart.
platform::Prefab Model(const std::string& name) {
    return platform::Prefab(name, [name](GameObject& object) { object.SetTag("Visitor"); });
}

class LevelControllerTest : public LevelFixture {
protected:
    // Boot calls this just before the controller initialises, so templates and record values are
    // in place when it reads them.
    void BeforeInitialise() override {
        for (int i = 0; i < 5; ++i)
            controller->animalsDatabase.customerModels.push_back(Model("Look" + std::to_string(i)));
        controller->skipItPrefab = platform::Prefab("SkipIt", [](GameObject&) {});
        controller->charSelectionPrefabObject = platform::Prefab("CharSelection", [](GameObject&) {});
        if (savedLevel >= 0) Record().CurrentLevelID = savedLevel;
        if (noLevels) controller->levelsDatabase.levels.clear();
        // These two values differ from the scripted player's defaults of false and 0, so finding
        // them on the player proves they came from the record.
        Record().isHoverBoardPermaUnlocked = true;
        Record().selectedChar = 2;
    }
    // A negative value leaves the record's own level id alone. Set it before booting, as
    // BeforeInitialise reads it once.
    int savedLevel = -1;
    bool noLevels = false;
};

TEST_F(LevelControllerTest, CustomersComeInEveryLookAtTheOriginFacingBack) {
    BootLevel();
    std::set<std::string> looks;
    // With five equally likely looks, the chance of missing a given one in 200 draws is 0.8 to the
    // power 200, about 4e-20, so the random pick cannot realistically fail the count below.
    for (int i = 0; i < 200; ++i) {
        GameObject* visitor = LevelController::SpawnVisitor();
        ASSERT_NE(visitor, nullptr);
        // Visitors are switched off at the end of each pass, so from the second pass on this also
        // covers reused objects being switched on again.
        EXPECT_TRUE(visitor->activeSelf());
        EXPECT_EQ(visitor->transform().position(), Vector3(0.0f));
        EXPECT_NEAR(visitor->transform().eulerAngles().y, 180.0f, 0.01f);
        looks.insert(visitor->name());
        visitor->SetActive(false);  // back to the pool
    }
    EXPECT_EQ(looks.size(), 5u) << "every model of weight 1 shows up";
    EXPECT_EQ(LevelController::SpawnVIP(), nullptr) << "no VIP models, no VIP";
}

TEST_F(LevelControllerTest, SpawnersPlaceWhatTheirPoolHoldsAndGiveNothingWithoutATemplate) {
    BootLevel();
    GameObject* gift = LevelController::SpawnSkipIt({3.0f, 0.0f, 4.0f});
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->transform().position(), Vector3(3.0f, 0.0f, 4.0f));
    // The fixture sets a SkipIt template but none for the unicycle, so this spawner has nothing to
    // copy and must return null.
    EXPECT_EQ(LevelController::SpawnUnicyclePowerup({0.0f, 0.0f, 0.0f}), nullptr);
    // The fixture fills two worker templates, so index 1 is the last valid one and index 2 is one
    // past the end.
    EXPECT_EQ(LevelController::SpawnNurse({0.0f, 0.0f, 0.0f}, 2), nullptr) << "only two zones have workers";
    GameObject* worker = LevelController::SpawnNurse({1.0f, 0.0f, 1.0f}, 1);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->transform().position(), Vector3(1.0f, 0.0f, 1.0f));
    PurchaseAreaBehaviour* pad = LevelController::CreateTablePurchaseZone();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->gameObject().activeSelf());
}

TEST_F(LevelControllerTest, ThePlayerStartsFromTheRecordAtTheSpawnPointAndItsValuesAreWrittenBack) {
    BootLevel();
    EXPECT_TRUE(player->hoverBoard);
    EXPECT_EQ(player->character, 2);
    // The test layout has a single spawn point, at z -25.
    EXPECT_EQ(player->transform().position(), Vector3(0.0f, 0.0f, -25.0f));
    GameObject* stand = LevelController::CharSelectionObject();
    ASSERT_NE(stand, nullptr);
    EXPECT_FALSE(stand->activeSelf()) << "the stand waits hidden at its spot";
    EXPECT_EQ(stand->transform().position(), level->GetCharacterSelectionPoint()->position());
    player->character = 1;
    // Flush is what pulls the live player's values into the record; without it the record would
    // still hold the 2 it was booted with.
    Record().Flush();
    EXPECT_EQ(Record().selectedChar, 1);

    engine().Destroy(player->gameObject());
    // Gives the engine a tick to finish the destruction before the controller's pointer is
    // checked.
    Frames(1);
    EXPECT_EQ(LevelController::Player(), nullptr) << "a freed player is forgotten";
    // With no player to read from, this flush must keep the 1 stored earlier and not fall back to
    // a default.
    Record().Flush();
    EXPECT_EQ(Record().selectedChar, 1) << "the last values stay in the record";
}

TEST_F(LevelControllerTest, ALevelIdOutsideTheListLoadsALevelOfTheList) {
    // The list holds one level, with id 0. Loading falls back to the list while the record keeps
    // 7, so the saved progress is not overwritten.
    savedLevel = 7;
    BootLevel();
    EXPECT_NE(LevelController::CurrentLevel(), nullptr);
    EXPECT_EQ(Record().CurrentLevelID, 7);
}

TEST_F(LevelControllerTest, AGameWithoutLevelsLogsItAndLoadsNothing) {
    noLevels = true;
    // Boot is used here because BootLevel asserts that a level loads within 120 frames. The ten
    // frames that follow give an unwanted load the time to show itself.
    Boot();
    Frames(10);
    EXPECT_TRUE(platform::Log::Contains("[LevelController]: the level list is empty"));
    EXPECT_EQ(LevelController::CurrentLevel(), nullptr);
    EXPECT_EQ(LevelController::Player(), nullptr);
}

TEST_F(LevelFixture, UpgradesSetTheProfitMultiplierAndEachZonesWorkerStatsAtOnce) {
    // Stage 0 of each list holds the starting values and stage 1 those after one upgrade. The text
    // must be set before booting, since Boot writes it to a file and creates the upgrades
    // controller when it is not empty.
    upgradesJson = R"({"upgrades": [
        {"upgradeType": "ProfitUp", "title": "Profit", "upgrades": [{"profitMultiplier": 1}, {"profitMultiplier": 1.5}]},
        {"upgradeType": "NurseSpeed", "title": "Speed", "upgrades": [
            {"nurseMovementSpeed": 8, "nurseAngularSpeed": 300, "nurseAcceleration": 20, "nurseBlendTreeMultiplier": 1},
            {"nurseMovementSpeed": 10, "nurseAngularSpeed": 360, "nurseAcceleration": 25, "nurseBlendTreeMultiplier": 1.2}]},
        {"upgradeType": "NurseStrength", "title": "Strength", "upgrades": [{"nurseStrength": 2}, {"nurseStrength": 3}]}
    ]})";
    BootLevel();
    using Velmora::Upgrades::UpgradeType;
    EXPECT_FLOAT_EQ(LevelController::ProfitMultiplier(), 1.0f);
    EXPECT_EQ(ZoneAt(0).NurseStrength(), 2);
    EXPECT_FLOAT_EQ(ZoneAt(1).NurseMovementSpeed(), 8.0f);

    // The save passed in decides whose level rises. Zone 1 moves from strength 2 to 3 while zone
    // 0, with its own save, stays at 2.
    UpgradesController::GetUpgradeByType(UpgradeType::NurseStrength)->UpgradeStage(&ZoneAt(1)._NupgradeSave);
    EXPECT_EQ(ZoneAt(1).NurseStrength(), 3);
    EXPECT_EQ(ZoneAt(0).NurseStrength(), 2) << "worker levels are per zone";
    EXPECT_FLOAT_EQ(LevelController::ProfitMultiplier(), 1.0f) << "other kinds leave the multiplier alone";
    UpgradesController::GetUpgradeByType(UpgradeType::NurseSpeed)->UpgradeStage(&ZoneAt(1)._NupgradeSave);
    EXPECT_FLOAT_EQ(ZoneAt(1).NurseMovementSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(ZoneAt(1).NurseAcceleration(), 25.0f);
    // Profit takes no zone save: the multiplier goes from 1 to 1.5 for the whole level.
    UpgradesController::GetUpgradeByType(UpgradeType::ProfitUp)->UpgradeStage(nullptr);
    EXPECT_FLOAT_EQ(LevelController::ProfitMultiplier(), 1.5f);

    // Flush copies the zones' live worker levels into the record. One strength and one speed
    // upgrade in zone 1 give 1 and 1, and zone 0 stays at 0.
    Record().Flush();
    EXPECT_EQ(Record().ZoneSaves[1]._workerLevelSave.StrengthUpgradeLevel, 1);
    EXPECT_EQ(Record().ZoneSaves[1]._workerLevelSave.SpeedUpgradeLevel, 1);
    EXPECT_EQ(Record().ZoneSaves[0]._workerLevelSave.StrengthUpgradeLevel, 0);
}

TEST(LevelDataTest, LevelsAndLayoutsAreReadFromDataWithTheBadValueNamed) {
    testing_support::TempDir dir;
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before LoadDataFile opens it.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name)) << text;
    };
    write("levels.json", R"({"levels": [{"id": 0, "levelName": "Level_0"}]})");
    const LevelsDatabase database = LevelsDatabase::FromData(LoadDataFile(dir.path(), "levels.json"));
    ASSERT_EQ(database.levels.size(), 1u);
    EXPECT_EQ(database.GetLevelByIndex(0)->levelName, "Level_0");

    write("level_0.json", R"({"spawnPoints": [[0, 0, -5]], "zones": [
        {"id": 0, "name": "Shop", "price": 0, "purchaseCases": [{"position": [0, 0, -8], "linkedZone": 0},
                                                              {"position": [20, 0, -8], "linkedZone": 1}],
         "closedColor": "#808080", "openedColor": "#FFFFFF", "nursePrices": [100, 200, 300]},
        {"id": 1, "name": "Food Court", "currency": "Money", "price": 250}]})");
    const LevelLayout layout = LevelLayout::FromData(LoadDataFile(dir.path(), "level_0.json"));
    ASSERT_EQ(layout.zones.size(), 2u);
    EXPECT_EQ(layout.zones[0].purchaseCases[1].linkedZone, 1);
    EXPECT_EQ(layout.zones[0].nursePrices, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(layout.zones[1].price, 250);

    // Pairs a faulty layout with the piece of text its error message must contain.
    struct Bad {
        const char* text;
        const char* fragment;
    };
    // The fragment pins down the place as well as the failure: id 1 in the first slot is reported
    // as zones[0].id, and a point with two numbers as spawnPoints[0].
    for (const Bad bad :
         {Bad{R"({"spawnPoints": [[0,0,0]], "zones": [{"id": 1}]})", "zones[0].id"},
          Bad{R"({"spawnPoints": [[0,0,0]], "zones": [{"id": 0, "purchaseCases":
                                 [{"position": [0,0,0], "linkedZone": 0}, {"position": [0,0,0], "linkedZone": 3}]}]})",
              "linkedZone"},
          Bad{R"({"spawnPoints": [[0,0,0]], "zones": [{"id": 0, "purchaseCases":
                                 [{"position": [0,0,0], "linkedZone": 0}]}]})",
              "own case first"},
          Bad{R"({"spawnPoints": [[0,0]], "zones": [{"id": 0}]})", "spawnPoints[0]"},
          Bad{R"({"spawnPoints": [[0,0,0]], "zones": [{"id": 0, "currency": "Gold"}]})", "currency"},
          Bad{R"({"spawnPoints": [[0,0,0]], "zones": [{"id": 0, "price": -4}]})", "price"}}) {
        write("bad.json", bad.text);
        try {
            LevelLayout::FromData(LoadDataFile(dir.path(), "bad.json"));
            // Reached when the parser did not throw. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "accepted " << bad.text;
        } catch (const DataError& error) {
            // The message must name the file as well as the value, so that a faulty entry can be
            // found among several data files.
            EXPECT_NE(std::string(error.what()).find("bad.json"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.fragment), std::string::npos) << error.what();
        }
    }
}

// The ad break the level runs for its whole life: after the first-ad delay, then every 45 s after the
// previous break ended, each break paying 20 money with a short, bounded stream of money bursts.
class LevelAdBreakTest : public test::AdsFixture {
protected:
    // Builds the least the ad reward needs: tweens, saves, a wallet with money alone, and a burst
    // hook that just counts. The controller comes last so that the others are ready when it
    // initialises. No level or template is set up.
    void StartLevelController() {
        engine->CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        Velmora::SaveController::Initialise(0.0f, false, false);
        auto database = std::make_shared<CurrenciesDatabase>();
        database->currencies.push_back(std::make_shared<Currency>(Currency::Type::Money, "money", true));
        auto& currencies = engine->CreateGameObject("Currencies").AddComponent<CurrenciesController>();
        currencies.currenciesDatabase = database;
        currencies.Initialise();
        MoneyBurst::SetPlayerBurst([this] { ++bursts; });
        controller = &engine->CreateGameObject("LevelController").AddComponent<LevelController>();
        controller->Initialise();
    }
    LevelController* controller = nullptr;
    int bursts = 0;
};

TEST_F(LevelAdBreakTest, EveryAdBreakPaysTwentyWithABoundedBurstStreamAndStartsTheNextWait) {
    // Boot comes first so that the ad components exist when the controller starts; the next test
    // leaves it out and gets no payout.
    Boot();
    StartLevelController();
    EXPECT_EQ(Velmora::AdsManager::adTimer, dravix->maxWaitToShowFirstAd);
    const float start = platform::Time::time();
    // Stops one second short of the first break, when nothing may have been paid yet.
    Run(static_cast<float>(dravix->maxWaitToShowFirstAd) - 1.0f);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 0);

    // One second of this is the rest of the wait, which leaves six for the break itself.
    Run(7.0f);  // countdown, interstitial, reward
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), LevelController::AD_BREAK_REWARD);
    // The timer has been reloaded with the repeat wait, no longer the first-ad wait.
    EXPECT_EQ(Velmora::AdsManager::adTimer, dravix->maxWaitToShowAdBreak);
    EXPECT_GT(bursts, 0);
    EXPECT_LE(bursts, MoneyBurst::MAX_STREAM_BURSTS) << "the reward never floods the scheduler";

    // The limit counts from start, so time spent in the first break is included: both waits plus
    // 12 s of room. A total of exactly two rewards shows that neither break paid twice.
    while (platform::Time::time() - start <
           static_cast<float>(dravix->maxWaitToShowFirstAd + 4 + dravix->maxWaitToShowAdBreak) + 8.0f)
        Frame();
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 2 * LevelController::AD_BREAK_REWARD);
}

TEST_F(LevelAdBreakTest, WithoutTheMonetisationComponentTheTimerStops) {
    StartLevelController();
    // Long enough for a break to have come if the timer alone could trigger a payout.
    Run(200.0f);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 0);
}

}  // namespace

namespace {

// The shipped game: no ad break interrupts the tutorial, and the first one comes the first-ad wait after
// its end, the wait the remote configuration sets included (it arrives after the level has started).
TEST(ShippedAdBreaks, NoneDuringTheTutorialAndTheFirstTheConfiguredWaitAfterIt) {
    platform::Log::SetEcho(false);
    struct Case {
        const char* remoteConfig;
        float wait;
    };
    for (const Case c : {Case{"", 90.0f}, Case{R"({"Corvani_MaxWaitToShowFirstAd": 300})", 300.0f}}) {
        SCOPED_TRACE(c.wait);
        testing_support::TempDir dir;
        // Written before the session starts, because Start is where the folder is handed over.
        if (*c.remoteConfig) std::ofstream(dir.File("remote_config.json")) << c.remoteConfig;
        SessionOptions options;
        options.dataDir = dir.path();
        options.newGame = true;
        std::string error;
        std::unique_ptr<GameSession> session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
        std::vector<float> breaks;
        bool shown = false;
        // Ticks at a fixed 60 frames per second and notes the time when the panel goes from hidden
        // to shown, so a panel open for many frames counts as one break. The shown flag lives
        // outside, so a break spanning two calls is not counted twice.
        auto step = [&](float seconds) {
            for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
                session->engine().Tick(1.0f / 60.0f);
                const bool active = Velmora::AdsManager::AdBreakPanel().active;
                if (active && !shown) breaks.push_back(platform::Time::time());
                shown = active;
            }
        };
        // Runs a minute past the wait, to 150 s or 360 s, so a wait counted from the start of the
        // game would be caught.
        step(c.wait + 60.0f);
        // Without this guard, a tutorial that had ended by itself would make the next check
        // meaningless.
        ASSERT_NE(TutorialController::CurrentTutorialStage(), TutorialStage::Done);
        // The message is built on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(breaks.empty()) << "an ad break came at " << breaks.front() << " s, inside the tutorial";
        TutorialController::EnableTutorial(TutorialStage::Done);
        // Taken right after the tutorial ends, as the zero point of the wait.
        const float end = platform::Time::time();
        step(c.wait + 10.0f);
        ASSERT_FALSE(breaks.empty()) << "no ad break after the tutorial";
        // For a 90 s wait, a break between 88.5 s and 91.5 s after the tutorial passes.
        EXPECT_NEAR(breaks.front() - end, c.wait, 1.5f);
    }
}

}  // namespace
