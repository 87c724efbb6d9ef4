/*
 * Plays the shipped level to check the progress bar, the level-up card, its reward and what
 * survives a restart. A task raises the count, reaching the threshold raises the level and opens
 * the card, and claiming pays the reward and starts the guidance, which the fixture counts in
 * unlocks. Level and task count live in the preferences, so tests write those before Initialise or
 * Restart to choose a starting state. Tests with small numbers replace the shipped thresholds
 * through Tune, and a restart loads the shipped ones again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/dravix.h"
#include "ads/rewarded_interstitial_ad_manager.h"
#include "ads/rewarded_video_ad_manager.h"
#include "content/game_session.h"
#include "customers/customer_activity_behaviour.h"
#include "economy/currencies_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/services/ad_network.h"
#include "platform/services/outside_services_module.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/floating_joystick.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/player_progress_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using platform::Prefs;

/// The shipped game past its tutorial, with the HUD's progress at hand and helpers to quit and start
/// again on the same data folder.
class PlayerProgressTest : public testing_support::ShippedLevelFixture {
protected:
    // The listener is added after the base fixture has started the game. Outside the tutorial each
    // raised event stands for one start of the guidance.
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        ASSERT_NE(Progress(), nullptr);
        unlocks = 0;
        TutorialController::OnObjectUnlockedEvent.Add([this](Zone*) { ++unlocks; });
    }

    // Looked up on each call, so it stays right after a restart has replaced the HUD.
    static PlayerProgressController* Progress() { return PlayerProgressController::Hud(); }
    static int Tasks() { return PlayerProgressController::CompletedTaskCount(); }
    static int Money() { return CurrenciesController::Get(Currency::Type::Money); }
    // A null object counts as not shown. Checking the hierarchy also covers a card hidden by one
    // of its parents.
    static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
    std::string BarText() const { return Progress()->progressText->text; }
    std::string LevelText() const { return Progress()->currentLvlText->text; }
    Zone* FirstZone() const { return level->Zones().front(); }

    /// Small thresholds and rewards, starting from no tasks at level 1.
    void Tune(std::vector<float> tasks, std::vector<int> rewards) {
        Progress()->Apply({std::move(tasks), std::move(rewards)});
        // Both values are written before Initialise, which shows the saved level and count. This
        // is also what lets a test call Tune repeatedly and begin again at level 1 with "0/" on
        // the bar.
        Prefs::SetInt(PlayerProgressController::LEVEL_KEY, 1);
        Prefs::SetInt(PlayerProgressController::TASKS_KEY, 0);
        Progress()->Initialise();
        Step(2.0f);
    }
    /// Counts tasks one by one, each with time for its stars and the bar.
    void CountTasks(int count) {
        for (int i = 0; i < count; ++i) {
            Progress()->UpdateTaskCount(FirstZone());
            // Leaves time between tasks. The test of two tasks in the same moment calls
            // UpdateTaskCount directly to avoid this pause.
            Step(2.0f);
        }
    }

    /// Quits and starts the game again on the same data folder, up to a built walkable mesh.
    void Restart() {
        // The old session must be gone before a new one boots on the same data. The log is cleared
        // in between, so later checks see lines from the new start alone.
        session.reset();
        platform::Log::Clear();
        SessionOptions options;
        options.skipTutorial = true;
        Boot(options);
        ASSERT_NE(Progress(), nullptr);
        // The new session needs the listener again. The unlocks count itself is kept, so tests
        // that restart compare differences or do not use it.
        TutorialController::OnObjectUnlockedEvent.Add([this](Zone*) { ++unlocks; });
        Step(2.0f);
    }

    // Checks the condition before each step of a sixtieth of a second, and once more at the end,
    // so a condition met on the last step still counts. The limit is game time in seconds.
    bool StepUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0.0f; t < limit; t += 1.0f / 60.0f) {
            if (done()) return true;
            Step(1.0f / 60.0f);
        }
        return done();
    }
    /// How every rewarded video and rewarded interstitial ends from now on, on both networks.
    static void Ads(platform::AdEnding ending, bool showFails, bool fill = true) {
        // Both networks are set, so the outcome does not depend on which one serves the ad.
        for (platform::AdNetwork* network : {&platform::OutsideServicesModule::Get().Primary(),
                                             &platform::OutsideServicesModule::Get().Secondary()})
            for (platform::AdFormat format :
                 {platform::AdFormat::RewardedVideo, platform::AdFormat::RewardedInterstitial}) {
                // Works on a copy of the current settings and writes it back, so the fields not
                // named here keep their values.
                platform::AdFormatBehaviour behaviour = network->Settings().Format(format);
                behaviour.ending = ending;
                behaviour.showFails = showFails;
                behaviour.fill = fill;
                network->SetFormat(format, behaviour);
            }
    }
    // Waits up to 30 s of game time for a loaded rewarded video with no ad on screen. The instance
    // is tested first because the other conditions read through it.
    bool VideoReady() {
        return StepUntil(
            [] {
                return Dravix::instance && Dravix::instance->AdsSDKInitialized &&
                       Dravix::instance->RewardedVideo().IsLoaded() &&
                       !Dravix::instance->AdShowingAtTheMoment;
            },
            30.0f);
    }
    /// Plays out whatever rewarded ads are loaded, with no fill for new ones, so none is left to show.
    void UseUpAds() {
        // Fill is switched off first. Otherwise a new ad could load as soon as one had been shown,
        // and the loop would not run dry.
        Ads(platform::AdEnding::Rewarded, false, false);
        for (int i = 0; i < 4 && Dravix::instance; ++i) {
            if (Dravix::instance->RewardedVideo().IsLoaded())
                Velmora::AdsManager::ShowRewardBasedVideo([](bool) {});
            else if (Dravix::instance->isRewardedInterestitialAvailble())
                Velmora::AdsManager::ShowRewardIntersVideo(nullptr, [](bool) {});
            // Gives the ad time to play and close before the next pass looks for another one.
            Step(8.0f);
        }
    }

    int unlocks = 0;
};

// ---- tasks -------------------------------------------------------------------------------------

TEST_F(PlayerProgressTest, AFreshGameShowsLevelOneAndItsFirstThreshold) {
    Tune({3, 8}, {0, 100});
    EXPECT_EQ(LevelText(), "1");
    EXPECT_EQ(BarText(), "0/3");
    EXPECT_FLOAT_EQ(Progress()->progressFill->fillAmount(), 0.0f);
    EXPECT_FALSE(Shown(Progress()->lvlUpgradePanel));
}

TEST_F(PlayerProgressTest, EveryKindOfOpenedObjectIsOneTaskAndNoneCountsAgainAfterARestart) {
    // The first threshold of 100 is far above the few tasks counted here, so no level-up gets in
    // the way and each task should raise the unlock event once.
    Tune({100, 200}, {0, 0});
    struct Kind {
        const char* name;
        std::function<bool(TableBehaviour*)> match;
        int tasks;
    };
    // A rack opens its own dispenser, which is part of the same task.
    const std::vector<Kind> kinds = {
        {"store rack (with its dispenser)",
         [](TableBehaviour* t) { return dynamic_cast<StoreStallBehaviour*>(t); }, 1},
        {"takeaway counter", [](TableBehaviour* t) { return dynamic_cast<TakeawayCounterBehaviour*>(t); }, 1},
        {"customer activity", [](TableBehaviour* t) { return dynamic_cast<CustomerActivityBehaviour*>(t); },
         1},
        {"table",
         [](TableBehaviour* t) {
             // The other kinds are table behaviours too, so a plain table is recognised by being
             // none of them.
             return !dynamic_cast<StoreStallBehaviour*>(t) && !dynamic_cast<TakeawayCounterBehaviour*>(t) &&
                    !dynamic_cast<CustomerActivityBehaviour*>(t) && !dynamic_cast<DispenserBuilding*>(t);
         },
         1},
    };
    // Every zone open, so each kind has an object waiting; a zone of its own is no task.
    for (Zone* zone : level->Zones())
        if (zone && !zone->IsOpened() && !zone->IsPermanentOpened()) zone->OnPurchaseCompleted();
    // Opening zones must leave the count at 0, which gives the loop below a clean start.
    Step(3.0f);
    EXPECT_EQ(Tasks(), 0);
    // Taken once, after the zones are open. The isOpened check in the loop still sees the current
    // state as objects are bought.
    const std::vector<TableBehaviour*> all = session->engine().FindObjectsOfType<TableBehaviour>(true);
    int expected = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TableBehaviour* object = nullptr;
        for (TableBehaviour* t : all)
            if (t && !t->isOpened && t->zone && kind.match(t)) {
                object = t;
                break;
            }
        ASSERT_NE(object, nullptr) << "the shipped level has an unopened one";
        const int before = Tasks();
        const int unlocksBefore = unlocks;
        // Goes through the purchase itself and not through UpdateTaskCount, so the link from the
        // opened object to the task count is tested as well.
        object->OnPurchaseCompleted();
        Step(3.0f);
        EXPECT_EQ(Tasks(), before + kind.tasks);
        expected += kind.tasks;
        if (kind.tasks > 0) {
            EXPECT_EQ(unlocks, unlocksBefore + 1) << "no level-up: the guidance to the next table";
        }
    }
    EXPECT_EQ(BarText(), std::to_string(expected) + "/100");

    Restart();
    // The restart brought back the shipped thresholds, so the small ones are applied again to make
    // the "/100" text comparable. Tune would be wrong here: it sets the saved task count to 0, the
    // very value under test.
    Progress()->Apply({{100, 200}, {0, 0}});
    Progress()->Initialise();
    Step(5.0f);
    EXPECT_EQ(Tasks(), expected) << "objects opened before the restart are not counted again";
    EXPECT_EQ(BarText(), std::to_string(expected) + "/100");
}

TEST_F(PlayerProgressTest, ACashierCountsWhileTheTutorialRunsOnly) {
    Tune({100, 200}, {0, 0});
    std::vector<CashierWorkerBehaviour*> cashiers;
    // Gathers the cashiers still for hire. One is bought during the tutorial and, if there is a
    // second, another after it.
    for (CashierWorkerBehaviour* c : session->engine().FindObjectsOfType<CashierWorkerBehaviour>(true))
        if (c && !c->isOpened) cashiers.push_back(c);
    ASSERT_FALSE(cashiers.empty());
    const int before = Tasks();
    TutorialController::EnableTutorial(TutorialStage::HireCashier);
    cashiers.front()->OnPurchaseCompleted();
    Step(3.0f);
    EXPECT_EQ(Tasks(), before + 1);
    TutorialController::EnableTutorial(TutorialStage::Done);
    // A level with a single cashier has nobody left to hire, so the second half is skipped.
    if (cashiers.size() > 1) {
        cashiers[1]->OnPurchaseCompleted();
        Step(3.0f);
        EXPECT_EQ(Tasks(), before + 1) << "a cashier hired after the tutorial is no task";
    }
}

// ---- levels ------------------------------------------------------------------------------------

TEST_F(PlayerProgressTest, TheLevelRisesAtItsThresholdAndTheBarStartsOverOnTheNext) {
    // Reaching 3 tasks ends level 1. The count is not reset at the new level: the bar goes from
    // "2/3" to "3/8", and its fill from 2/3 to 3/8.
    Tune({3, 8}, {0, 100});
    CountTasks(2);
    EXPECT_EQ(BarText(), "2/3");
    EXPECT_EQ(LevelText(), "1");
    EXPECT_NEAR(Progress()->progressFill->fillAmount(), 2.0f / 3.0f, 1e-4f);
    EXPECT_EQ(unlocks, 2) << "each task without a level-up starts the guidance";
    EXPECT_FALSE(Shown(Progress()->lvlUpgradePanel));

    CountTasks(1);
    EXPECT_EQ(PlayerProgressController::CurrentLevel(), 2);
    EXPECT_EQ(LevelText(), "2");
    EXPECT_EQ(BarText(), "3/8");
    EXPECT_NEAR(Progress()->progressFill->fillAmount(), 3.0f / 8.0f, 1e-4f);
    EXPECT_TRUE(Shown(Progress()->lvlUpgradePanel));
    EXPECT_TRUE(Progress()->RewardPending());
    EXPECT_EQ(Progress()->levelUpPanel.rewardTxt->text, "100");
    // The number images are indexed from 0, so level 2 is at index 1, and the image of level 1
    // must be hidden.
    EXPECT_TRUE(Shown(&Progress()->levelUpPanel.levelNumber[1]->gameObject()));
    EXPECT_FALSE(Shown(&Progress()->levelUpPanel.levelNumber[0]->gameObject()));
    EXPECT_EQ(Progress()->levelUpPanel.newUnlockImg1->sprite, Progress()->levelUpPanel.spritesHolder.hrRoom);
    EXPECT_EQ(Progress()->levelUpPanel.newUnlockImg2->sprite, Progress()->levelUpPanel.spritesHolder.carRide);
    EXPECT_EQ(unlocks, 2) << "a level-up waits for its claim before the guidance";
    // A disabled agent would stop the player from walking while the card is open.
    EXPECT_TRUE(player->agent && player->agent->enabled()) << "the card leaves the player free to walk";
    // The card stands in the upper half, away from the stick's resting ring.
    const platform::Rect card =
        Progress()->lvlUpgradePanel->GetComponent<platform::RectTransform>()->GetScreenRect();
    EXPECT_GT(card.y, platform::Screen::height() / 2.0f);
    UIGame* hud = UIController::GamePage();
    ASSERT_TRUE(hud && hud->Joystick() && hud->Joystick()->backgroundImage);
    EXPECT_FALSE(card.Contains(hud->Joystick()->backgroundImage->rectTransform()->GetScreenPosition()));

    // The card is claimed first, so the check further down that no card is shown speaks about the
    // last level. Five more tasks then make 3 + 5 = 8.
    Progress()->claimButton->Press();
    CountTasks(5);
    EXPECT_EQ(BarText(), "8/8");
    EXPECT_EQ(LevelText(), "2") << "the last level does not rise";
    EXPECT_FALSE(Shown(Progress()->lvlUpgradePanel));
    CountTasks(1);
    EXPECT_EQ(BarText(), "9/8") << "tasks keep counting";
    // 9/8 would be more than a full bar, so the fill stops at 1 while the text goes on counting.
    EXPECT_FLOAT_EQ(Progress()->progressFill->fillAmount(), 1.0f);
}

TEST_F(PlayerProgressTest, TwoTasksInTheSameMomentAcrossTheThresholdStillRaiseTheLevel) {
    Tune({3, 8}, {0, 100});
    CountTasks(2);
    // No time passes between the two calls, so the count goes from 2 to 4 before the bar can show
    // 3. The level must still rise, and both tasks must be kept: "4/8".
    Progress()->UpdateTaskCount(FirstZone());
    Progress()->UpdateTaskCount(FirstZone());
    Step(2.0f);
    EXPECT_EQ(PlayerProgressController::CurrentLevel(), 2);
    EXPECT_EQ(BarText(), "4/8");
    EXPECT_TRUE(Progress()->RewardPending());
}

// ---- the reward ----------------------------------------------------------------------------------

TEST_F(PlayerProgressTest, TheRewardIsPaidOnceAndDoubledOnlyByACompletedAd) {
    // The paid column is a multiple of REWARD: 2 means 500 and 0 means nothing. An ad closed early
    // pays nothing and leaves the card up for another choice, while an ad that cannot be shown
    // falls back to the single reward.
    struct Case {
        const char* name;
        bool doubled;  // the 2X button, else the plain claim
        platform::AdEnding ending;
        bool showFails;
        bool noAds;
        int paid;  // in rewards
        bool panelStays;
    } cases[] = {
        {"plain claim", false, platform::AdEnding::Rewarded, false, false, 1, false},
        {"ad watched to its reward", true, platform::AdEnding::Rewarded, false, false, 2, false},
        {"ad closed early", true, platform::AdEnding::ClosedEarly, false, false, 0, true},
        {"ad fails to show", true, platform::AdEnding::Rewarded, true, false, 1, false},
        {"no ad to show", true, platform::AdEnding::Rewarded, false, true, 1, false},
    };
    constexpr int REWARD = 250;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the level and tasks for each case. With a threshold of 1, the single task below
        // reaches level 2, whose reward is the second entry.
        Tune({1, 2}, {0, REWARD});
        if (c.noAds) {
            // Used for the case without ads. The asserts make sure that neither kind is left, as a
            // loaded one would turn this into an ordinary ad case.
            UseUpAds();
            ASSERT_FALSE(Dravix::instance->RewardedVideo().IsLoaded());
            ASSERT_FALSE(Dravix::instance->isRewardedInterestitialAvailble());
        } else {
            // Fill is on by default here, so a video can load again whatever the case before did.
            Ads(c.ending, c.showFails);
            ASSERT_TRUE(VideoReady());
        }
        CountTasks(1);
        ASSERT_TRUE(Progress()->RewardPending());
        const int money = Money();
        const int unlocksBefore = unlocks;
        (c.doubled ? Progress()->claim2XButton : Progress()->claimButton)->Press();
        // Long enough for an ad to play and report its ending before the money is compared.
        Step(8.0f);
        EXPECT_EQ(Money(), money + c.paid * REWARD);
        EXPECT_EQ(Shown(Progress()->lvlUpgradePanel), c.panelStays);
        EXPECT_EQ(Progress()->RewardPending(), c.panelStays);
        EXPECT_EQ(unlocks, unlocksBefore + (c.panelStays ? 0 : 1)) << "a claim starts the guidance";

        // Pressing again pays nothing more (or, with the panel still up, the single reward once).
        const int after = Money();
        // With the card still up, the first press pays 250 and closes the offer, and the other two
        // must add nothing. With the card already closed, all three must add nothing.
        Progress()->claimButton->Press();
        Progress()->claimButton->Press();
        Progress()->claim2XButton->Press();
        Step(8.0f);
        EXPECT_EQ(Money(), after + (c.panelStays ? REWARD : 0));
        EXPECT_FALSE(Progress()->RewardPending());
    }
}

TEST_F(PlayerProgressTest, DuringTheTutorialNeitherATaskNorAClaimStartsTheGuidance) {
    Tune({2, 8}, {0, 100});
    // Comes after Tune, so the whole count up to the threshold of 2 happens while the tutorial is
    // running. The reward of 100 is still paid; what must stay silent is the unlock event.
    TutorialController::EnableTutorial(TutorialStage::HireCashier);
    CountTasks(2);
    ASSERT_TRUE(Progress()->RewardPending());
    const int money = Money();
    Progress()->claimButton->Press();
    Step(1.0f);
    EXPECT_EQ(Money(), money + 100);
    EXPECT_EQ(unlocks, 0) << "the tutorial keeps its own instruction and arrow";
    TutorialController::EnableTutorial(TutorialStage::Done);
}

// ---- saved values --------------------------------------------------------------------------------

TEST_F(PlayerProgressTest, TheSavedLevelAndTasksAreShownAfterARestart) {
    // Writes the two preferences directly instead of earning the tasks, then lets a normal start
    // read them.
    Prefs::SetInt(PlayerProgressController::LEVEL_KEY, 2);
    Prefs::SetInt(PlayerProgressController::TASKS_KEY, 4);
    Restart();
    // Nothing is tuned in this test, so these are the shipped thresholds. Level 2 uses index 1,
    // both for the text and for the fill.
    const std::vector<float>& thresholds = Progress()->perLevelTasks;
    ASSERT_GE(thresholds.size(), 2u);
    EXPECT_EQ(LevelText(), "2");
    EXPECT_EQ(BarText(), "4/" + std::to_string(static_cast<int>(thresholds[1])));
    EXPECT_NEAR(Progress()->progressFill->fillAmount(), 4.0f / thresholds[1], 1e-4f);
    EXPECT_FALSE(Shown(Progress()->lvlUpgradePanel));
}

TEST_F(PlayerProgressTest, ARewardLeftUnclaimedAtQuittingIsOfferedAgainAndPaidOnce) {
    // Tunes the rewards to 0, but the restart loads the shipped ones. That is why the expected
    // amount is read from the card afterwards and not taken from here.
    Tune({1, 100}, {0, 0});
    CountTasks(1);
    ASSERT_TRUE(Progress()->RewardPending());
    Restart();
    EXPECT_EQ(LevelText(), "2");
    ASSERT_TRUE(Progress()->RewardPending());
    EXPECT_TRUE(Shown(Progress()->lvlUpgradePanel));
    // The reward for reaching level 2 is at index 1.
    const int reward = Progress()->levelUpPanel.cashRewardAmount[1];
    EXPECT_EQ(Progress()->levelUpPanel.rewardTxt->text, std::to_string(reward));
    const int money = Money();
    Progress()->claimButton->Press();
    Step(1.0f);
    EXPECT_EQ(Money(), money + reward);
    // Starts once more to show that the claim itself was saved: the card must not come back with a
    // second payment.
    Restart();
    EXPECT_FALSE(Progress()->RewardPending());
    EXPECT_FALSE(Shown(Progress()->lvlUpgradePanel));
}

TEST_F(PlayerProgressTest, ABadSavedValueIsLoggedOnceAndReplacedByTheNearestGoodOne) {
    // The key is quoted as it should appear in the log line. The level and tasks are the values
    // expected after the repair, so 999 becomes the last level, and -5 or 1.5 tasks become 0.
    struct Case {
        const char* name;
        std::function<void()> save;
        const char* key;
        int level;
        int tasks;
    };
    // Read before the cases begin, as the expected level for a saved value past the end.
    const int levels = static_cast<int>(Progress()->perLevelTasks.size());
    const std::vector<Case> cases = {
        {"level as text",
         [] {
             // Each case writes both keys, one bad and one good. Nothing is left over from the
             // case before, and exactly one log line can be expected.
             Prefs::SetString("cln", "three");
             Prefs::SetInt("cnt", 2);
         },
         "\"cln\"", 1, 2},
        {"level 0",
         [] {
             Prefs::SetInt("cln", 0);
             Prefs::SetInt("cnt", 2);
         },
         "\"cln\"", 1, 2},
        {"level past the last",
         [] {
             Prefs::SetInt("cln", 999);
             Prefs::SetInt("cnt", 2);
         },
         "\"cln\"", levels, 2},
        {"negative tasks",
         [] {
             Prefs::SetInt("cln", 2);
             Prefs::SetInt("cnt", -5);
         },
         "\"cnt\"", 2, 0},
        {"tasks as a fraction",
         [] {
             Prefs::SetInt("cln", 2);
             Prefs::SetFloat("cnt", 1.5f);
         },
         "\"cnt\"", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.save();
        Restart();
        // Restart cleared the log, so this counts the lines of the latest start.
        int lines = 0;
        for (const platform::LogLine& line : platform::Log::Lines())
            if (line.text.find("[Player Progress]") != std::string::npos) {
                ++lines;
                EXPECT_NE(line.text.find(c.key), std::string::npos) << line.text;
                EXPECT_NE(line.text.find("prefs.json"), std::string::npos) << line.text;
            }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(PlayerProgressController::CurrentLevel(), c.level);
        EXPECT_EQ(Tasks(), c.tasks);
        EXPECT_EQ(LevelText(), std::to_string(c.level));
        // Reads back the key that was damaged, to show that the repair was stored and not merely
        // used in memory. The fallback of -100 equals none of the expected values, so a missing
        // key fails. The comparison goes through std::string because comparing two char pointers
        // would compare addresses.
        EXPECT_EQ(Prefs::GetInt(c.key == std::string("\"cln\"") ? "cln" : "cnt", -100),
                  c.key == std::string("\"cln\"") ? c.level : c.tasks)
            << "the repaired value is kept";
    }
}

}  // namespace
