/*
 * Runs the tutorial controller against a real save store and checks stage changes, notifications,
 * pooled arrows and the camera focus. Boot builds a game whose controller is not yet initialised,
 * and the tests call Initialise themselves, because what happens before that call matters to
 * several of them. Stage announcements are collected as (new, previous) pairs in a list shared
 * with the fixture. Tests about persistence go through a save, a restart and a second Initialise,
 * in that order.
 */
#include "tutorial/tutorial_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/camera_rig_builder.h"
#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "platform/camera/virtual_camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "player/camera_controller.h"
#include "player/floating_joystick.h"
#include "support/engine_fixture.h"
#include "tutorial/tutorial_save.h"
#include "ui/game_canvas_builder.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using Stages = std::pair<TutorialStage, TutorialStage>;

namespace {

// The game scene's share the tutorial needs: the scheduler, the save store and the controller.
class TutorialControllerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Boot();
    }
    // Serves both the first start and each restart, so it replaces the controller pointer and
    // empties the recorded stages. Initialise is left to the test, which can first set the default
    // stage or look at the state before start-up.
    void Boot() {
        engine().CreateGameObject("Initialiser").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        Velmora::SaveController::Initialise(0.0f, false, false);
        controller = &engine().CreateGameObject("TutorialController").AddComponent<TutorialController>();
        heard.clear();
        // Added again on each boot. The restart tests expect exactly one entry afterwards, so they
        // also show that a listener from the previous run is no longer heard.
        TutorialController::OnTutorialStageCompleted.Add(
            [this](TutorialStage stage, TutorialStage previous) { heard.emplace_back(stage, previous); });
    }
    // Pending writes must finish first, or the new run could load an older record. Pointers to
    // objects of the previous run must not be used afterwards; the controller pointer is renewed
    // by Boot.
    void RestartGame() {
        Velmora::SaveController::WaitForWrites();
        Restart();
        Boot();
    }
    // Returns only after the write has been waited for, so a restart straight after it finds the
    // stage on disk.
    void SaveNow() {
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
    }
    TutorialStage StoredStage() {
        // Reads the record in the save store rather than the controller's current stage, because
        // the two differ between boot and Initialise.
        return Velmora::SaveController::GetSaveObject<TutorialSave>("tutorial")->TutorialStage;
    }

    TutorialController* controller = nullptr;
    std::vector<Stages> heard;
};

TEST_F(TutorialControllerTest, FreshGameStartsAtItsDefaultStageWithoutTheRestoreLine) {
    struct Row {
        bool setInEditor;
        TutorialStage expected;
    };
    for (const Row row :
         {Row{false, TutorialStage::PickStartingMoney}, Row{true, TutorialStage::OpenTeaShop}}) {
        SCOPED_TRACE(TutorialStageName(row.expected));
        // Each row a fresh game: quitting saved the row before.
        Velmora::SaveController::WaitForWrites();
        // The old game has to end before the files are removed, since quitting saves and would put
        // them back. Boot comes last so that the store loads with neither file present.
        Restart();
        std::filesystem::remove(dataDir() + "/save");
        std::filesystem::remove(dataDir() + "/save.1");
        Boot();
        // Must be set between Boot and Initialise, since Initialise is where the starting stage is
        // chosen and announced.
        if (row.setInEditor) controller->defaultTutorialStage = TutorialStage::OpenTeaShop;
        controller->Initialise();
        EXPECT_EQ(TutorialController::CurrentTutorialStage(), row.expected);
        EXPECT_EQ(heard, (std::vector<Stages>{{row.expected, TutorialStage::None}}));
        EXPECT_TRUE(Velmora::SaveController::IsSaveRequired());
        // This line marks a restored stage, so a game starting from its default must not log it.
        // The next test expects it after a restart.
        EXPECT_FALSE(platform::Log::Contains("Tutorial Controller Tutorial Stage:"));
    }
}

TEST_F(TutorialControllerTest, SavedStageIsRestoredAtTheNextStartAndLogged) {
    controller->Initialise();
    TutorialController::EnableTutorial(TutorialStage::ServeOrder);
    SaveNow();
    RestartGame();
    controller->Initialise();
    EXPECT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::ServeOrder);
    EXPECT_EQ(heard, (std::vector<Stages>{{TutorialStage::ServeOrder, TutorialStage::None}}));
    EXPECT_TRUE(platform::Log::Contains("Tutorial Controller Tutorial Stage: ServeOrder"));
}

TEST_F(TutorialControllerTest, ASaveBeforeTheControllerStartsNeverStoresNone) {
    controller->Initialise();
    TutorialController::FinishTutorial();
    SaveNow();
    RestartGame();
    // The start-up reads the record and may save before the controller has a stage.
    ASSERT_EQ(StoredStage(), TutorialStage::Done);
    ASSERT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::None);
    // Saves while the record says Done and the controller still says None. If the controller's
    // stage were written here, the finished tutorial would be lost, which the next restart would
    // reveal.
    SaveNow();
    RestartGame();
    EXPECT_EQ(StoredStage(), TutorialStage::Done);
    controller->Initialise();
    EXPECT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::Done);
}

TEST_F(TutorialControllerTest, EveryCallAnnouncesTheStageEvenWhenItDoesNotChange) {
    controller->Initialise();
    // Drops the announcement made by Initialise, so that the list holds just the three calls
    // below.
    heard.clear();
    TutorialController::EnableTutorial(TutorialStage::PickStartingMoney);
    TutorialController::FinishTutorial();
    TutorialController::EnableTutorial(TutorialStage::PickMoney);  // Done may be left again
    EXPECT_EQ(heard,
              (std::vector<Stages>{{TutorialStage::PickStartingMoney, TutorialStage::PickStartingMoney},
                                   {TutorialStage::Done, TutorialStage::PickStartingMoney},
                                   {TutorialStage::PickMoney, TutorialStage::Done}}));
    EXPECT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::PickMoney);
}

TEST_F(TutorialControllerTest, EachNotificationReachesItsListenerWithItsArguments) {
    // Stand-ins for the objects: only their addresses travel through the events.
    alignas(8) char objects[4][8] = {};
    // These pointers are compared and never dereferenced, as no real object lies behind them. Each
    // address is different, so an argument passed in the wrong place shows up as "wrong".
    Zone* zone = reinterpret_cast<Zone*>(objects[0]);
    VisitorBehaviour* visitor = reinterpret_cast<VisitorBehaviour*>(objects[1]);
    TableBehaviour* table = reinterpret_cast<TableBehaviour*>(objects[2]);
    DispenserBuilding* dispenser = reinterpret_cast<DispenserBuilding*>(objects[3]);
    Item* item = reinterpret_cast<Item*>(objects[3] + 4);
    std::vector<std::string> got;
    auto note = [&got](std::string what) { got.push_back(std::move(what)); };
    auto same = [](const void* a, const void* b) { return a == b ? "ok" : "wrong"; };
    struct Row {
        const char* name;
        std::function<void()> raise;
    };
    // The listeners capture this test's locals by reference, so the events may be raised only
    // while the test body is running. The controller is not initialised here: the notifications
    // have to work without it.
    TutorialController::OnZoneOpenedEvent.Add([&](Zone* z) { note(std::string("zone ") + same(z, zone)); });
    TutorialController::OnCustomerSeatedEvent.Add([&](VisitorBehaviour* v, TableBehaviour* t) {
        note(std::string("seated ") + same(v, visitor) + same(t, table));
    });
    TutorialController::OnCustomerLeavingEvent.Add(
        [&](VisitorBehaviour* v) { note(std::string("leaving ") + same(v, visitor)); });
    TutorialController::OnItemPickedEvent.Add([&](Item* i) { note(std::string("item ") + same(i, item)); });
    TutorialController::OnMoneyPickedEvent.Add([&] { note("money"); });
    TutorialController::OnTableUnlockedEvent.Add(
        [&](TableBehaviour* t) { note(std::string("table ") + same(t, table)); });
    TutorialController::OnNurseHiredEvent.Add([&] { note("hired"); });
    TutorialController::OnObjectUnlockedEvent.Add(
        [&](Zone* z) { note(std::string("object ") + same(z, zone)); });
    TutorialController::OnMoneyForWorkerCollectedEvent.Add([&] { note("worker money"); });
    TutorialController::OnFirstDispenserOpenedEvent.Add(
        [&](DispenserBuilding* d) { note(std::string("dispenser ") + same(d, dispenser)); });
    TutorialController::OnFirstItemDeliveredEvent.Add(
        [&](Item::Type t) { note("delivered " + std::to_string(static_cast<int>(t))); });

    // Each name is also the exact text expected: "seated okok" means that both the visitor and the
    // table arrived in the right position. "delivered 5" depends on the numeric value of DuckToy,
    // so renumbering the item types changes it.
    const Row rows[] = {
        {"zone ok", [&] { TutorialController::OnZoneOpened(zone); }},
        {"seated okok", [&] { TutorialController::OnCustomerSeated(visitor, table); }},
        {"leaving ok", [&] { TutorialController::OnCustomerLeaving(visitor); }},
        {"item ok", [&] { TutorialController::OnItemPicked(item); }},
        {"money", [] { TutorialController::OnMoneyPicked(); }},
        {"table ok", [&] { TutorialController::OnTableUnlocked(table); }},
        {"hired", [] { TutorialController::OnNurseHired(); }},
        {"object ok", [&] { TutorialController::OnObjectUnlocked(zone); }},
        {"worker money", [] { TutorialController::OnMoneyForWorkerCollected(); }},
        {"dispenser ok", [&] { TutorialController::OnFirstDispenserOpened(dispenser); }},
        {"delivered 5", [] { TutorialController::OnItemDelivered(Item::Type::DuckToy); }},
    };
    for (const Row& row : rows) {
        // Clearing before each call and comparing the whole list proves that a notification raises
        // its own event once and none of the others listened to here.
        got.clear();
        row.raise();
        EXPECT_EQ(got, (std::vector<std::string>{row.name}));
    }
}

TEST_F(TutorialControllerTest, ArrowsPopInAndThePoolGrowsForASecondOne) {
    controller->Initialise();
    TutorialArrowBehaviour* first = TutorialController::CreateTutorialArrow({4, 0, 2});
    // Requested before any frame has run and while the first arrow is still out, so the pool has
    // to supply another object.
    TutorialArrowBehaviour* second = TutorialController::CreateTutorialArrow({-4, 0, 8});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "two arrows out at once";
    EXPECT_EQ(second->transform().position(), platform::Vector3(-4, 0, 8));
    EXPECT_EQ(second->transform().localScale(), platform::Vector3(0.0f));

    float largest = 0.0f;
    // The overshoot lies between the start and the end of the growth, so the scale is sampled on
    // every frame. Looking only at the end would show 1 and miss the peak.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        largest = std::max(largest, first->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.05f) << "the back-out ease overshoots";
    EXPECT_FLOAT_EQ(first->transform().localScale().x, 1.0f);

    first->Disable();
    EXPECT_FALSE(first->gameObject().activeSelf());
    // The second arrow is still out, so getting the first one back shows that Disable alone
    // returned it to the pool.
    EXPECT_EQ(TutorialController::CreateTutorialArrow({0, 0, 0}), first)
        << "a disabled arrow is back in the pool";
}

TEST_F(TutorialControllerTest, FocusOnObjectCutsToTheTutorialCameraAndBack) {
    BuildCameraRig();
    UIController& ui = GameCanvasBuilder::Build();
    ui.Initialise();
    ui.InitialisePages();
    controller->Initialise();
    // Makes Main the active camera beforehand, so that the cut to the tutorial camera and the
    // return are both visible changes.
    CameraController::EnableCamera(CameraType::Main);
    // Looked up after the pages are initialised. The focus hides this joystick and shows it again
    // when the camera returns.
    platform::GameObject* stick = &UIController::GamePage()->Joystick()->gameObject();
    platform::VirtualCamera* tutorialCamera =
        CameraController::GetCamera(CameraType::Tutorial).VirtualCamera();
    platform::Transform& table = engine().CreateGameObject("Table").transform();
    platform::Transform& vip = engine().CreateGameObject("VIP").transform();

    TutorialController::FocusOnObject(tutorialCamera, &table, 2.0f);
    EXPECT_EQ(tutorialCamera->Follow(), &table);
    EXPECT_EQ(tutorialCamera->LookAt(), &table);
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Tutorial);
    EXPECT_FALSE(stick->activeSelf());

    Step(1.0f);
    TutorialController::FocusOnObject(tutorialCamera, &vip, 2.0f);  // retargets; the first timer still runs
    EXPECT_EQ(tutorialCamera->Follow(), &vip);
    // Brings the clock to 2.1 s. The first call's timer ran out at 2.0 s, while the second,
    // started at 1.0 s, would last until 3.0 s. Main being active now therefore shows that a
    // second call does not extend the focus.
    Step(1.1f);
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Main)
        << "first call's timer";
    EXPECT_TRUE(stick->activeSelf());
}

}  // namespace
