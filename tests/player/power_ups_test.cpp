/*
 * Walks the player onto the offers lying on the level's floor, presses the HUD's buttons and
 * checks what was paid, granted and logged. Most tests follow one path: wait for the HUD to place
 * an area, stand on it to open its popup, claim with a skip-it or a video, then let time run. The
 * skip-it balance has to be set before stepping on an area, since it decides which way of paying
 * is offered, and the ending of videos has to be scripted before the press. Wallet and preferences
 * are shared state, so tests set or read them first. The last test drives a single area without
 * the level, to time its disappearance.
 */
#include <gtest/gtest.h>

#include "core/tween/tween.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/skip_it_area_behaviour.h"
#include "power_ups_fixture.h"
#include "support/engine_fixture.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace power_ups_test {
namespace {

using platform::Vector3;

TEST_F(PowerUpsFixture, ABoardAndABriefcaseLieInViewOfANewGameAndAreTriggersOnly) {
    SpeedPowerupAreaBehaviour* board = WaitForArea(0);
    SpeedPowerupAreaBehaviour* briefcase = WaitForArea(1);
    ASSERT_NE(board, nullptr) << "the search places a board where the player can see it";
    ASSERT_NE(briefcase, nullptr);
    Step(0.5f);
    EXPECT_TRUE(board->PWname == "Unicycle" || board->PWname == "Skateboard") << board->PWname;
    // Ties the name to the index that selects model, icon and timer picture: the unicycle is 0 and
    // the skateboard is 1.
    EXPECT_EQ(board->powerUpIndex, board->PWname == "Skateboard" ? 1 : 0);
    EXPECT_EQ(briefcase->PWname, "Briefcase");
    for (const SpeedPowerupAreaBehaviour* area : {board, briefcase}) {
        EXPECT_TRUE(area->PUInView());
        for (const platform::Collider* collider : area->gameObject().GetComponents<platform::Collider>())
            EXPECT_TRUE(collider->isTrigger) << "nothing on the floor stops a walker";
    }
    // Only the drawn board's model shows.
    ASSERT_EQ(board->_powerUpModels.size(), 2u);
    // With two models, 1 - index is always the other one. The size check above keeps both lookups
    // in range.
    EXPECT_TRUE(board->_powerUpModels[static_cast<std::size_t>(board->powerUpIndex)]->activeSelf());
    EXPECT_FALSE(board->_powerUpModels[static_cast<std::size_t>(1 - board->powerUpIndex)]->activeSelf());
    // Twice the ten seconds after which an unseen area goes away, so staying is due to being in
    // view and not to a short wait.
    Step(20.0f);
    EXPECT_EQ(Hud()->ActiveArea(0), board) << "an area in view stays where it is";
}

// A briefcase lying on a pad would pay its money straight into the pad the player stands on.
TEST_F(PowerUpsFixture, NoPowerUpSpotOfANewGameLiesOnAPurchasePad) {
    // Pad and player touch when both the x and z distances are below 3.0 + 0.9 = 3.9. A spot 3 off
    // in x and 5 off in z passes, while one 3 off in both fails.
    constexpr float PAD_HALF = 3.0f, PLAYER_RADIUS = 0.9f;
    int spots = 0;
    for (const Zone* zone : level->Zones())
        for (const platform::Transform* point : zone->PowerUpSpawnPoints())
            for (const platform::Transform* spot : point->children()) {
                // The spots are the children of a zone's spawn points, not the points themselves.
                // They are counted so that the check after the loops fails if there was nothing to
                // test.
                ++spots;
                for (const PurchaseAreaBehaviour* pad :
                     session->engine().FindObjectsOfType<PurchaseAreaBehaviour>()) {
                    const Vector3 d = pad->transform().position() - spot->position();
                    // Standing in the middle of the area must not touch the pad.
                    EXPECT_FALSE(std::abs(d.x) < PAD_HALF + PLAYER_RADIUS &&
                                 std::abs(d.z) < PAD_HALF + PLAYER_RADIUS)
                        << spot->gameObject().name() << " of zone " << zone->id << " at ("
                        << spot->position().x << ", " << spot->position().z << ") is on "
                        << pad->gameObject().name();
                }
            }
    EXPECT_GT(spots, 0);
}

TEST_F(PowerUpsFixture, ABoardForASkipItRunsAtThirtyForAMinuteAndAnotherComesLater) {
    SpeedPowerupAreaBehaviour* board = WaitForArea(0);
    ASSERT_NE(board, nullptr);
    // Read before the claim, to compare with once the minute is over. It must lie below the
    // power-up speed, or the speed checks could not tell the two apart.
    const float upgradeSpeed = player->MaxSpeed();
    ASSERT_LT(upgradeSpeed, PlayerBehavior::POWER_UP_SPEED);
    CurrenciesController::Set(Currency::Type::SkipIt, 1);
    StandOn(*board);
    ASSERT_TRUE(Shown(Hud()->speedPowerupPopup));
    EXPECT_TRUE(Shown(Hud()->speedPowerupSkipItBtn)) << "a skip-it held: the skip-it button";
    EXPECT_FALSE(Shown(Hud()->speedPowerupWatchAdBtn));
    EXPECT_EQ(Hud()->speedPowerupIcon->sprite, board->curPowSprite);
    // Name and index are copied because the area is deactivated after the claim, while the log and
    // icon checks still need what was claimed.
    const std::string name = board->PWname;
    const int index = board->powerUpIndex;

    // The claim takes effect within the press: balance, speed and timer are checked before any
    // time passes, which is why the clock still reads a full 01:00.
    Hud()->speedPowerupSkipItBtn->Press();
    EXPECT_EQ(SkipIts(), 0);
    EXPECT_TRUE(Hud()->PowerUpActive());
    EXPECT_TRUE(UIController::GamePage()->PowerUpActive());
    EXPECT_FLOAT_EQ(player->MaxSpeed(), PlayerBehavior::POWER_UP_SPEED);
    EXPECT_TRUE(Logged(name + "_PowerUp_Claimed_Skipit"));
    EXPECT_EQ(Hud()->speedPowerupTimer->text, "01:00");
    EXPECT_TRUE(Shown(Hud()->speedPowerupStatus));
    for (std::size_t i = 0; i < Hud()->speedPUTimerIcon.size(); ++i)
        EXPECT_EQ(Hud()->speedPUTimerIcon[i]->activeSelf(), static_cast<int>(i) == index);
    Step(1.0f);
    EXPECT_FALSE(board->gameObject().activeSelf()) << "the claimed area went away";
    EXPECT_FALSE(Shown(Hud()->speedPowerupPopup));

    Hud()->speedPowerupSkipItBtn->Press();
    EXPECT_EQ(SkipIts(), 0) << "a claimed offer takes nothing more";

    // With the second stepped above, 30.5 s have passed and 29.5 s remain, which is expected to
    // show as 00:30.
    Step(29.5f);
    EXPECT_EQ(Hud()->speedPowerupTimer->text, "00:30");
    EXPECT_FLOAT_EQ(player->MaxSpeed(), PlayerBehavior::POWER_UP_SPEED);
    // Brings the total to 60.5 s, just past the minute, so the end of the boost is checked with
    // half a second to spare.
    Step(30.0f);
    EXPECT_FALSE(Hud()->PowerUpActive());
    EXPECT_FALSE(Shown(Hud()->speedPowerupStatus));
    EXPECT_FLOAT_EQ(player->MaxSpeed(), upgradeSpeed) << "the upgrade's speed is back";
    EXPECT_GT(Hud()->LastPowerupTime(), 25.0);
    // The wait for the next board was still above 25 s a moment ago, so the limit of 40 s leaves
    // room for the countdown and the placing.
    ASSERT_TRUE(StepUntil([&] { return Hud()->ActiveArea(0) != nullptr; }, 40.0f)) << "a new board is placed";
}

TEST_F(PowerUpsFixture, AVideoThatRewardsGrantsTheBoardAndTheBriefcase) {
    CurrenciesController::Set(Currency::Type::SkipIt, 0);
    SpeedPowerupAreaBehaviour* board = WaitForArea(0);
    SpeedPowerupAreaBehaviour* briefcase = WaitForArea(1);
    ASSERT_TRUE(board && briefcase);
    // Scripts the ending on both networks, so the result does not depend on which one serves the
    // video. It also waits until one is loaded, as pressing earlier could find none.
    RewardedVideos(platform::AdEnding::Rewarded);

    StandOn(*board);
    ASSERT_TRUE(Shown(Hud()->speedPowerupWatchAdBtn)) << "no skip-it: the video button";
    EXPECT_FALSE(Shown(Hud()->speedPowerupSkipItBtn));
    const std::string name = board->PWname;
    Hud()->speedPowerupWatchAdBtn->Press();
    EXPECT_FALSE(Hud()->PowerUpActive()) << "nothing before the video has played";
    WatchVideo();

    EXPECT_TRUE(Hud()->PowerUpActive());
    EXPECT_FLOAT_EQ(player->MaxSpeed(), PlayerBehavior::POWER_UP_SPEED);
    EXPECT_TRUE(Logged(name + "_PowerUp_Claimed_Rewarded"));
    EXPECT_FALSE(board->gameObject().activeSelf());

    // Read after the board's video and just before the briefcase, so the difference is the
    // briefcase's payment alone.
    const int money = Money();
    StandOn(*briefcase);
    ASSERT_TRUE(Shown(Hud()->BriefcasePanel));
    // One button serves both ways of paying, so its sprite is what tells a video from a skip-it.
    EXPECT_EQ(Hud()->case_Claim->GetComponent<platform::Image>()->sprite, Hud()->case_videoSprite);
    Hud()->case_Claim->Press();
    WatchVideo();

    EXPECT_EQ(Money(), money + Hud()->settings.briefcaseMoney);
    EXPECT_TRUE(Logged("Briefcase_Claimed_Rewarded"));
    EXPECT_FALSE(Shown(Hud()->BriefcasePanel));
    EXPECT_FALSE(briefcase->gameObject().activeSelf());
    // Pressed again although the panel is hidden, with a full video's time allowed, so a late
    // second payment would be caught too.
    Hud()->case_Claim->Press();
    WatchVideo();
    EXPECT_EQ(Money(), money + Hud()->settings.briefcaseMoney) << "one briefcase pays once";
}

TEST_F(PowerUpsFixture, AVideoClosedEarlyOrNeverReadyGrantsNothingAndTheOfferStays) {
    CurrenciesController::Set(Currency::Type::SkipIt, 0);
    SpeedPowerupAreaBehaviour* board = WaitForArea(0);
    SpeedPowerupAreaBehaviour* briefcase = WaitForArea(1);
    ASSERT_TRUE(board && briefcase);
    // The first case shows a video that is broken off. The second would end in a reward but never
    // gets on screen, so a grant there would mean that the ending was trusted without a showing.
    struct Case {
        const char* name;
        platform::AdEnding ending;
        bool showFails;
    } cases[] = {{"closed early", platform::AdEnding::ClosedEarly, false},
                 {"fails to show", platform::AdEnding::Rewarded, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardedVideos(c.ending, c.showFails);
        const int money = Money();
        StandOn(*board);
        Hud()->speedPowerupWatchAdBtn->Press();
        WatchVideo();
        EXPECT_FALSE(Hud()->PowerUpActive());
        EXPECT_LT(player->MaxSpeed(), PlayerBehavior::POWER_UP_SPEED);
        // An unclaimed area must stay active and unused, also because the second case stands on
        // the same two areas again.
        EXPECT_TRUE(board->gameObject().activeSelf() && !board->Used()) << "the board is still offered";
        EXPECT_TRUE(Shown(Hud()->speedPowerupPopup));
        StandOn(*briefcase);
        Hud()->case_Claim->Press();
        WatchVideo();
        EXPECT_EQ(Money(), money);
        EXPECT_TRUE(briefcase->gameObject().activeSelf() && !briefcase->Used());
        EXPECT_TRUE(Shown(Hud()->BriefcasePanel));
        // Ends the visit, so that the next case begins with the player off the briefcase and its
        // panel closed.
        StepOff();
        Step(0.5f);
        EXPECT_FALSE(Shown(Hud()->BriefcasePanel)) << "walking away hides the offer";
    }
    EXPECT_FALSE(Logged(board->PWname + "_PowerUp_Claimed_Rewarded"));
    EXPECT_FALSE(Logged("Briefcase_Claimed_Rewarded"));
}

TEST_F(PowerUpsFixture, TheBriefcaseForASkipItPaysFiveHundredAndComesBackHalfAMinuteLater) {
    SpeedPowerupAreaBehaviour* briefcase = WaitForArea(1);
    ASSERT_NE(briefcase, nullptr);
    // Two are held so that the double press below has something to take twice: 1 left means one
    // payment, 0 would mean two.
    CurrenciesController::Set(Currency::Type::SkipIt, 2);
    const int money = Money();
    StandOn(*briefcase);
    ASSERT_TRUE(Shown(Hud()->BriefcasePanel));
    EXPECT_EQ(Hud()->case_Claim->GetComponent<platform::Image>()->sprite, Hud()->case_skipItSprite);
    Hud()->case_Claim->Press();
    Hud()->case_Claim->Press();
    EXPECT_EQ(SkipIts(), 1) << "exactly one skip-it, however often the claim is pressed";
    EXPECT_EQ(Money(), money + 500);
    EXPECT_TRUE(Logged("Briefcase_Claimed_SkipIt"));
    Step(1.0f);
    EXPECT_FALSE(briefcase->gameObject().activeSelf());
    EXPECT_FALSE(Shown(Hud()->BriefcasePanel));
    EXPECT_EQ(Hud()->ActiveArea(1), nullptr);
    // One second after the claim about 29 s are left, so the countdown to the next briefcase
    // starts near 30.
    EXPECT_NEAR(Hud()->LastBriefcaseTime(), 29.0, 1.0);
    // Covers up to about 26 s after the claim, short of the delay. The next line allows 20 s more,
    // within which the new briefcase has to appear.
    EXPECT_FALSE(StepUntil([&] { return Hud()->ActiveArea(1) != nullptr; }, 25.0f)) << "not before its delay";
    EXPECT_TRUE(StepUntil([&] { return Hud()->ActiveArea(1) != nullptr; }, 20.0f)) << "then a new one";
}

TEST_F(PowerUpsFixture, TheSkipItTicketIsHandedOutOncePerInstallation) {
    // The picked mark lives in the preferences, so one left from earlier would make the first
    // ticket be ignored as well.
    platform::Prefs::DeleteKey(SkipItAreaBehaviour::SKIPIT_PICKED_ID);
    const Vector3 at = PlayerBehavior::Position() + Vector3(4.0f, 0.0f, 0.0f);
    // EXPECT is used because ASSERT cannot return from a lambda that yields a value. A failed
    // spawn comes back as null and is caught by the caller's ASSERT.
    auto spawn = [&] {
        platform::GameObject* object = LevelController::SpawnSkipIt(at);
        EXPECT_NE(object, nullptr);
        auto* area = object ? object->GetComponent<SkipItAreaBehaviour>() : nullptr;
        if (area) area->EnableWithAnimation();
        Step(0.5f);
        return area;
    };
    SkipItAreaBehaviour* area = spawn();
    ASSERT_NE(area, nullptr);
    const int skipIts = SkipIts();
    StandOn(*area);
    ASSERT_TRUE(Shown(Hud()->ticketPanel));
    Step(1.0f);
    EXPECT_FALSE(area->gameObject().activeSelf()) << "the ticket went from the floor";
    // The ticket leaves the floor on contact, but the skip-it is granted by this call. Calling it
    // twice must still add just one.
    UIController::GamePage()->IncreaseSkipIt();
    UIController::GamePage()->IncreaseSkipIt();
    EXPECT_EQ(SkipIts(), skipIts + 1);
    EXPECT_TRUE(SkipItAreaBehaviour::IsPicked());
    EXPECT_TRUE(UIGame::SkipItIsPicked());
    Step(0.5f);
    EXPECT_FALSE(Shown(Hud()->ticketPanel));

    // The second ticket is spawned at the same fixed spot where the player now stands, so the
    // player moves off first and then enters it anew.
    StepOff();
    area = spawn();
    ASSERT_NE(area, nullptr);
    StandOn(*area);
    EXPECT_FALSE(Shown(Hud()->ticketPanel)) << "a second ticket is ignored";
    // Unlike the first ticket, the ignored one stays on the floor, and the balance does not
    // change.
    EXPECT_TRUE(area->gameObject().activeSelf());
    EXPECT_EQ(SkipIts(), skipIts + 1);
}

// The area's own clock, without a HUD: a camera that looks at it or away.
class AreaViewTest : public testing_support::EngineFixture {};

TEST_F(AreaViewTest, AnAreaOutOfViewGoesAfterTenSecondsAndOneInViewStays) {
    engine().CreateGameObject("Tween").AddComponent<Velmora::Tween>();
    // Tween is created and initialised by hand, ahead of the area's animated appearance, as there
    // is no level here to do it.
    Velmora::Tween::Init(300, 30, 0, false);
    platform::GameObject& cameraObject = engine().CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<platform::Camera>();
    // Looks down at the origin, where the area lies because its position is never set.
    cameraObject.transform().SetPosition({0.0f, 20.0f, -20.0f});
    cameraObject.transform().LookAt(Vector3(0.0f));
    platform::GameObject& object = engine().CreateGameObject("Area");
    auto& area = object.AddComponent<SpeedPowerupAreaBehaviour>();
    area.PWname = "Briefcase";
    area.EnableWithAnimation();
    Step(15.0f);
    EXPECT_TRUE(area.PUInView());
    EXPECT_TRUE(object.activeSelf());
    // After 15 s in view the clock still holds its full ten seconds, so it runs down only while
    // the area is unseen.
    EXPECT_FLOAT_EQ(area.LastPowerUpTime(), 10.0f);

    // From (0, 20, -20) this is a level look along negative z, straight away from the area at the
    // origin.
    cameraObject.transform().LookAt(Vector3(0.0f, 20.0f, -60.0f));
    // Half a second short of the limit. The next steps bring the unseen time to 10.2 s, when the
    // area is on its way out, and to 10.8 s, when it is inactive.
    Step(9.5f);
    EXPECT_FALSE(area.PUInView());
    EXPECT_TRUE(object.activeSelf()) << "not yet";
    Step(0.7f);
    EXPECT_TRUE(area.Spawned()) << "it asked for its replacement and is going";
    Step(0.6f);
    EXPECT_FALSE(object.activeSelf()) << "unseen for ten seconds: it went to be placed elsewhere";
    EXPECT_FALSE(area.Spawned()) << "a deactivated area is ready to be placed again";
    // The clock is full again after deactivation, so an area placed a second time gets its whole
    // ten seconds.
    EXPECT_FLOAT_EQ(area.LastPowerUpTime(), 10.0f);
}

}  // namespace
}  // namespace power_ups_test
