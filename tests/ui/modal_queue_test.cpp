/*
 * Exercises the queue that lets one modal be up at a time, first with bare Modal objects whose
 * show callbacks append to a list, then through the shipped HUD. The line is shared static state,
 * so the bare tests close or destroy what they opened before they end. The HUD test moves time on
 * with Step and reads the line through ModalQueue::Names(), where the modal that is up stands
 * ahead of those waiting.
 */
#include "ui/modal_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "support/shipped_level_fixture.h"
#include "ui/player_progress_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using Names = std::vector<std::string>;

TEST(ModalQueue, ShowsOneAtATimeInTheOrderAsked) {
    Names shown;
    auto make = [&shown](const std::string& name) {
        // The name is copied into the callback, which outlives this call's parameter. The list is
        // held by reference and declared before the modals, so it is still there when they are
        // destroyed.
        return std::make_unique<Modal>(name, [&shown, name] { shown.push_back(name); });
    };
    auto a = make("A"), b = make("B"), c = make("C");
    a->Open();
    b->Open();
    c->Open();
    a->Open();  // up already: no second show, no place in line
    EXPECT_EQ(shown, Names{"A"});
    EXPECT_EQ(ModalQueue::Names(), (Names{"A", "B", "C"}));

    b->Close();  // given up while waiting: never shown
    a->Close();
    EXPECT_EQ(shown, (Names{"A", "C"}));
    EXPECT_TRUE(c->IsShown());
    // Closing took B out of the line without using it up, so it can ask again and now waits behind
    // C.
    b->Open();
    EXPECT_TRUE(b->IsQueued());

    c.reset();  // destroyed while up: the next one's turn
    EXPECT_EQ(shown, (Names{"A", "C", "B"}));
    b->Close();
    EXPECT_EQ(ModalQueue::Current(), nullptr);
    EXPECT_TRUE(ModalQueue::Names().empty());
}

TEST(ModalQueue, AShowThatFindsNothingLeftToShowPassesTheTurnOn) {
    Names shown;
    Modal* selfClosing = nullptr;
    Modal stale("Stale", [&] {
        shown.push_back("Stale");
        selfClosing->Close();
    });
    // Set before the first Open(), so the callback does not meet the null it started with.
    selfClosing = &stale;
    Modal blocker("Blocker", [&] { shown.push_back("Blocker"); });
    Modal next("Next", [&] { shown.push_back("Next"); });
    blocker.Open();
    stale.Open();
    next.Open();
    // One Close() has to move the line twice: Stale comes up, closes itself inside its own show
    // callback, and Next must then be up by the time this call returns.
    blocker.Close();
    EXPECT_EQ(shown, (Names{"Blocker", "Stale", "Next"}));
    EXPECT_TRUE(next.IsShown());
    next.Close();
}

// The shipped HUD: the ad break's countdown never draws over another panel, and what asks during the break
// comes after it.
class ModalQueueGameTest : public testing_support::ShippedLevelFixture {
protected:
    static PlayerProgressController* Progress() { return PlayerProgressController::Hud(); }
    // A null object counts as not shown, so a missing panel would also satisfy EXPECT_FALSE. That
    // is why the test asserts first that the ad break's panel exists.
    static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
    platform::GameObject* AdBreakDim() const {
        platform::Transform* found =
            UIController::Instance()->transform().Find("UIGame/AdBreak/AdBreakPanel");
        return found ? &found->gameObject() : nullptr;
    }
    // Brings up the level-up card with a single task: the first threshold is 1, and the stored
    // level and task count are written before Initialise() so that the count starts from them.
    void LevelUp() {
        Progress()->Apply({{1.0f, 8.0f}, {0, 100}});
        platform::Prefs::SetInt(PlayerProgressController::LEVEL_KEY, 1);
        platform::Prefs::SetInt(PlayerProgressController::TASKS_KEY, 0);
        Progress()->Initialise();
        Step(1.0f);
        Progress()->UpdateTaskCount(level->Zones().front());
        Step(2.0f);
    }
};

TEST_F(ModalQueueGameTest, TheAdBreakWaitsForTheLevelUpCardAndTheSkinsWaitForTheBreak) {
    ASSERT_NE(AdBreakDim(), nullptr);
    LevelUp();
    ASSERT_TRUE(Shown(Progress()->lvlUpgradePanel));
    ASSERT_EQ(ModalQueue::Names(), Names{"LevelUp"});

    bool breakDone = false;
    ASSERT_TRUE(Velmora::AdsManager::StartAdBreak(*Progress(), [&breakDone](bool) { breakDone = true; }));
    // Longer than the 5.6 seconds in which the break later comes and goes, so it is the card that
    // holds it back and not a lack of time.
    Step(6.0f);
    // Held by reference, so the later checks read the live state.
    const auto& state = Velmora::AdsManager::AdBreakPanel();
    EXPECT_TRUE(state.waiting) << "the break waits while the card is up";
    EXPECT_FALSE(state.active);
    EXPECT_FALSE(Shown(AdBreakDim()));
    EXPECT_EQ(ModalQueue::Names(), (Names{"LevelUp", "AdBreak"}));

    Progress()->ClaimReward(1);
    Step(0.1f);
    EXPECT_TRUE(state.active) << "its turn comes as the card goes";
    EXPECT_TRUE(Shown(AdBreakDim()));
    EXPECT_FALSE(Shown(Progress()->lvlUpgradePanel));

    UIGame* hud = UIController::GamePage();
    ASSERT_NE(hud, nullptr);
    hud->EnableCharacterSelection();
    Step(0.5f);
    EXPECT_FALSE(Shown(hud->characterSelectionPanel)) << "the skins wait for the countdown";
    EXPECT_EQ(ModalQueue::Names(), (Names{"AdBreak", "Skins"}));

    Step(5.0f);
    EXPECT_FALSE(Shown(AdBreakDim()));
    EXPECT_TRUE(Shown(hud->characterSelectionPanel)) << "then the skins come up";
    EXPECT_EQ(ModalQueue::Names(), Names{"Skins"});
    // The callback need not have run when the countdown's panel goes; it has these further 20
    // seconds.
    Step(20.0f);
    EXPECT_TRUE(breakDone);
}

}  // namespace
