// The autopilot on a small hand-built shop: a floor, a dispenser, a rack whose customer asks for its
// toy, a cash desk, a pile with money and a pad — it plays them all through the HUD's stick alone.

#include "bot/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/camera_rig_builder.h"
#include "customers/queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "economy/money_stack_behaviour.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_database.h"
#include "level/nav_mesh_controller.h"
#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "player/camera_controller.h"
#include "player/floating_joystick.h"
#include "player/player_behavior.h"
#include "shop/shop_fixture.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/game_canvas_builder.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// Gives the object a cube-shaped trigger with edges of `size`. Being a trigger, it reports the
// player stepping in without blocking the way, so a station can be walked into.
platform::BoxCollider& AddTrigger(GameObject& object, float size) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {size, size, size};
    return box;
}

/// Counts what reached the input module, to prove the autopilot only ever used it.
struct InputTally {
    // Counts each input event that is not a key press or release, so a touch's down, move and up
    // would all add to it.
    int pointer = 0;
    // Key presses and releases; a run that steers by the stick alone must leave this at 0.
    int keys = 0;
};

// Builds the shared world: tutorial at its last stage, upgrades, HUD, camera, walled floor and a
// player on a baked nav mesh. A test then places its stations and attaches an Autopilot. Simulated
// time moves only through Step, Frames and PlayUntil, so the limits in seconds are game time and
// not wall-clock time.
class AutopilotTest : public shop_testing::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The stage is set to Done before the HUD and the player exist, so the tests start past
        // the tutorial's lessons.
        TutorialController::EnableTutorial(TutorialStage::Done);
        auto& upgrades = engine().CreateGameObject("Upgrades").AddComponent<UpgradesController>();
        upgrades.upgradesDatabase = Velmora::Upgrades::UpgradesDatabase::Load(TOYSHOP_DEFAULT_ASSETS);
        upgrades.Initialise();
        UIController& ui = GameCanvasBuilder::Build();
        ui.Initialise();
        ui.InitialisePages();
        // The rig has to exist before the player is made the camera's main target below, and the
        // stick test reads its main camera.
        BuildCameraRig();

        // A 60 × 60 floor with a wall across its middle that leaves a gap at one end, so the way from
        // the start to the stations bends.
        GameObject& level = engine().CreateGameObject("Level");
        surface = &level.AddComponent<platform::NavMeshSurface>();
        GameObject& floor = engine().CreateGameObject("Floor", &level.transform());
        // The floor is 1 high and centred at -0.5, which puts its top at y = 0, the height at
        // which the player and the stations are placed.
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.transform().SetLocalScale({60.0f, 1.0f, 60.0f});
        floor.AddComponent<platform::NavMeshWalkable>();
        GameObject& wall = engine().CreateGameObject("Wall", &level.transform());
        // Centred at x = -8 and 44 wide, the wall spans x from -30 to 14. The floor ends at x =
        // 30, so the only way between the two halves is the gap from x = 14 to 30.
        wall.transform().SetPosition({-8.0f, 1.0f, 0.0f});
        auto& wallBox = wall.AddComponent<platform::BoxCollider>();
        wallBox.size = {44.0f, 2.0f, 1.0f};
        wallBox.carvesNavMesh = true;

        GameObject& object = engine().CreateGameObject("Player");
        object.SetTag("Player");
        // The start lies on the negative z side. Stations at positive z are behind the wall and
        // need the detour through the gap; a pile at z = -15 does not.
        object.transform().SetPosition({-15.0f, 0.0f, -15.0f});
        object.AddComponent<platform::SphereCollider>().radius = 0.5f;
        object.AddComponent<platform::Rigidbody>().isKinematic = true;
        auto& agent = object.AddComponent<platform::NavMeshAgent>();
        agent.speed = 12.0f;
        agent.acceleration = 60.0f;
        agent.radius = 0.9f;
        player = &object.AddComponent<PlayerBehavior>();
        player->agent = &agent;
        player->maxItemsAmount = 3;
        player->Initialise(false, 0);
        // Set again after Initialise so that the limit is 3 during the tests, whatever Initialise
        // does to the field.
        player->maxItemsAmount = 3;
        CameraController::SetMainTarget(player->CameraTarget());

        // The mesh is calculated from the level as it stands, so the floor and the wall must be in
        // place first. A test that adds carving walls later has to ask for a recalculation itself.
        Velmora::LevelSystem::NavMeshController::Initialise(surface);
        Velmora::LevelSystem::NavMeshController::CalculateNavMesh();
        Step(0.5f);

        auto& in = platform::Input::Current();
        // Subscribed at the end of the set-up, so that input applied while the world is being
        // built is not counted. The callback captures this fixture, and its handle is kept as a
        // member of the same fixture.
        tallyHandle = in.OnEventApplied.Subscribe([this](const platform::InputEvent& e) {
            if (e.kind == platform::InputEvent::Kind::KeyDown || e.kind == platform::InputEvent::Kind::KeyUp)
                ++tally.keys;
            else
                ++tally.pointer;
        });
    }

    /// A rack at `at` with four slots whose first customer asks for DuckToy, owning `dispenser`.
    StoreStallBehaviour& CreateRack(const Vector3& at, DispenserBuilding* dispenser) {
        GameObject& object = engine().CreateGameObject("Rack");
        object.transform().SetPosition(at);
        AddTrigger(object, 4.0f);
        GameObject& shelf = engine().CreateGameObject("Shelf", &object.transform());
        auto& rack = object.AddComponent<StoreStallBehaviour>();
        // Both container fields point at the same shelf, so items are found there whichever of the
        // two is read.
        rack.storageContainer = rack.storageContainerTea = &shelf.transform();
        for (int i = 0; i < 4; ++i)
            rack.positions.push_back(&engine().CreateGameObject("Slot", &object.transform()).transform());
        // Open from the start, so the rack has no price to be paid before it can be stocked.
        rack.isPermanentOpened = true;
        rack.dispenser = dispenser;
        rack.Initialise(&zone, false);
        // The order is given after Initialise, once the rack is set up. It stands in for a
        // customer: no visitor object is created, so nobody takes the delivered toys away again.
        rack.SetCurrentRequiredOrder(Item::Type::DuckToy);
        return rack;
    }

    // Makes a pile holding `money`, ready to be walked into. CollectedMoney() is what still lies
    // in it, which is why the tests wait for it to reach 0 as the sign that the player picked it
    // up.
    MoneyStackBehaviour& CreatePile(const Vector3& at, int money) {
        GameObject& object = engine().CreateGameObject("Pile");
        object.transform().SetPosition(at);
        AddTrigger(object, 3.0f);
        auto& pile = object.AddComponent<MoneyStackBehaviour>();
        // The bills are empty objects, as the tests look at amounts and not at models.
        pile.moneyPrefab = platform::Prefab("Bill", [](GameObject&) {});
        // Eight holders stacked 0.2 apart, from height 0 to 1.4.
        for (int i = 0; i < 8; ++i) {
            GameObject& holder = engine().CreateGameObject("Holder", &object.transform());
            holder.transform().SetLocalPosition({0.0f, 0.2f * static_cast<float>(i), 0.0f});
            pile.stackElementsHolders.push_back(&holder.transform());
        }
        // The holders and the prefab are filled in before Initialise, and money is added only
        // after it.
        pile.Initialise();
        pile.AddMoney(money);
        return pile;
    }

    /// An opened cash desk at `at` with its cashier post in front and a cashier nobody hired.
    TakeawayCounterBehaviour& CreateCashDesk(const Vector3& at) {
        GameObject& object = engine().CreateGameObject("CashDesk");
        object.transform().SetPosition(at);
        GameObject& shelf = engine().CreateGameObject("Shelf", &object.transform());
        auto& counter = object.AddComponent<TakeawayCounterBehaviour>();
        counter.storageContainerTea = &shelf.transform();
        counter.isPermanentOpened = true;
        GameObject& post = engine().CreateGameObject("CashierPost");
        // The post is an object of its own, 3 units in front of the desk, with a trigger 2 wide.
        // Standing there is what mans the till, not standing at the desk.
        post.transform().SetPosition(at + Vector3(0.0f, 0.0f, -3.0f));
        AddTrigger(post, 2.0f);
        Cashier& cashier = post.AddComponent<Cashier>();
        GameObject& hire = engine().CreateGameObject("CashierWorker");
        hire.transform().SetPosition(at + Vector3(0.0f, 0.0f, 6.0f));
        auto& worker = hire.AddComponent<CashierWorkerBehaviour>();
        worker.graphicsObject = &engine().CreateGameObject("Model", &hire.transform());
        // Far beyond the few coins these tests hand out, so the autopilot cannot hire the cashier
        // and has to serve the till itself.
        worker.priceAmount = 100000;
        // The post and the desk must name the same worker, and the desk must know its post, or the
        // two would disagree on whether somebody is hired.
        cashier.cashierWorker = &worker;
        counter.cashier = &cashier;
        counter.cashierWorker = &worker;
        return counter;
    }

    /// Runs until `done` or `seconds` pass; true when done.
    template <typename F>
    bool PlayUntil(F done, float seconds) {
        // Runs a frame first and checks afterwards, so a condition that already holds still costs
        // one frame. At 60 frames a second, a limit of 20 seconds gives about 1200 checks.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    static int Money() { return CurrenciesController::Get(Currency::Type::Money); }

    platform::NavMeshSurface* surface = nullptr;
    PlayerBehavior* player = nullptr;
    // Stands in for the level's zone; the stations are initialised against it, and the bench is
    // bought through its table list.
    table_testing::StandInZone zone;
    InputTally tally;
    platform::Subscription tallyHandle;
};

// Checks StickFor by going the other way: the stick is turned back into a ground direction with
// the camera's axes and compared with the wanted one.
TEST_F(AutopilotTest, StickInputRunsThePlayerWhereTheCameraShowsTheTarget) {
    platform::Camera* camera = CameraController::MainCamera();
    ASSERT_NE(camera, nullptr);
    Vector3 forward = camera->transform().forward();
    // The camera may look down at the floor, so its forward is flattened and brought back to
    // length 1; otherwise the tilt would shorten one axis and bend the result.
    forward.y = 0.0f;
    forward = glm::normalize(forward);
    const Vector3 right =
        glm::normalize(Vector3(camera->transform().right().x, 0.0f, camera->transform().right().z));
    const Vector3 from = player->transform().position();
    for (const Vector3 wanted :
         {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(-1, 0, 1), Vector3(0.3f, 0, -1)}) {
        const platform::Vector2 stick = StickDriver::StickFor(camera, from, wanted);
        // What the player makes of that stick (its own camera-relative rule).
        const Vector3 runs = glm::normalize(forward * stick.y + right * stick.x);
        const Vector3 expected = glm::normalize(wanted);
        // A dot product of 0.999 between unit vectors is an angle of about 2.6 degrees.
        EXPECT_GT(glm::dot(runs, expected), 0.999f) << wanted.x << "," << wanted.z;
        // The stick is pushed fully whatever the length of the wanted vector: (-1, 0, 1) is about
        // 1.41 long and still has to give 1.
        EXPECT_NEAR(std::hypot(stick.x, stick.y), 1.0f, 1e-4f);
    }
}

TEST_F(AutopilotTest, CollectsThePileStocksTheRackAndBuysThePadThroughTheStickOnly) {
    // The dispenser, the rack and the pile stand in the three corners the player does not start
    // in, so each goal needs a real walk.
    DispenserBuilding& dispenser = CreateDispenser({15.0f, 0.0f, 15.0f}, 6);
    dispenser.Initialise(&zone, false);
    StoreStallBehaviour& rack = CreateRack({-15.0f, 0.0f, 15.0f}, &dispenser);
    MoneyStackBehaviour& pile = CreatePile({15.0f, 0.0f, -15.0f}, 40);
    TableBehaviour& bench = CreateTable("Bench", {0.0f, 0.0f, 22.0f}, 30);
    bench.purchaseZonePosition = {0.0f, 0.0f, -4.0f};
    // The bench has to be in the zone's list before InitialiseTables goes through it.
    zone.tableBehave.push_back(&bench);
    zone.InitialiseTables();
    Step(2.5f);  // the dispenser fills up, the pile finishes growing
    // With an empty wallet the bench, at 30, is out of reach until the pile has been collected,
    // which fixes the order of those two goals.
    ASSERT_EQ(Money(), 0);
    // Three items are one full load for a player who carries at most 3.
    ASSERT_GE(dispenser.CupsAvailable().size(), 3u);
    const Vector3 start = player->transform().position();

    Autopilot& autopilot = Autopilot::Attach(engine());
    // The waiting customer comes first (fetch, deliver), then the pile, then the bench it can afford.
    EXPECT_TRUE(PlayUntil(
        [&] { return rack.itemCount >= 3 && pile.CollectedMoney() == 0 && bench.IsOpened(); }, 60.0f))
        << autopilot.Describe() << " rack " << rack.itemCount << " pile " << pile.CollectedMoney();
    // Stocking the shelf does not use up the order; it stays until a customer is served.
    EXPECT_TRUE(rack.HasRequiredOrder(Item::Type::DuckToy));
    EXPECT_EQ(player->CarryingItemsAmount(), 0);
    EXPECT_EQ(Money(), 10) << "the bench's price was paid from the pile's 40";

    EXPECT_GT(tally.pointer, 0);
    EXPECT_EQ(tally.keys, 0);
    EXPECT_GT(glm::distance(player->transform().position(), start), 1.0f);
    EXPECT_EQ(autopilot.stats().setAside, 0) << "nothing here should have stumped it";
}

TEST_F(AutopilotTest, AtAHumanPaceItStandsAMomentBeforeEachGoalAndStillGetsThere) {
    MoneyStackBehaviour& pile = CreatePile({15.0f, 0.0f, -15.0f}, 40);
    Step(2.5f);
    const Vector3 start = player->transform().position();
    Autopilot& autopilot = Autopilot::Attach(engine());
    autopilot.SetPace(Autopilot::Pace::Human, 7);
    float still = 0.0f;
    // Measures how long the player stands still, counting a move of 0.05 units as setting off. The
    // 5 second cap keeps the loop from running forever if it never moves.
    while (glm::distance(player->transform().position(), start) < 0.05f && still < 5.0f) {
        Step(1.0f / 60.0f);
        still += 1.0f / 60.0f;
    }
    EXPECT_GE(still, Autopilot::HESITATION_MIN) << "it set off at once";
    // Beyond the longest hesitation this allows one planning interval, for the goal to be chosen,
    // and 0.1 s for whole frames and the first bit of movement.
    EXPECT_LE(still, Autopilot::HESITATION_MAX + Autopilot::PLAN_INTERVAL + 0.1f) << "it never set off";
    EXPECT_TRUE(PlayUntil([&] { return pile.CollectedMoney() == 0; }, 30.0f)) << autopilot.Describe();
    EXPECT_EQ(Money(), 40);
    // Equal counts mean that no goal was started without its pause and that none paused twice.
    EXPECT_EQ(autopilot.stats().hesitations, autopilot.stats().goalsStarted);
}

TEST_F(AutopilotTest, ClosesTheCardOverTheStickAndPlaysOn) {
    // A full-screen card over the HUD, as the not-enough-money offer is: the thumb lands on it, not on
    // the stick, until it is closed.
    UIGame* hud = UIController::GamePage();
    ASSERT_NE(hud, nullptr);
    platform::RectTransform& root = platform::UIFactory::CreateStretched("NotEnoughMoney", hud->transform());
    platform::Image& dim =
        platform::UIFactory::CreateImage("UnlockPanel", root.transform(), "", platform::Color(0, 0, 0, 0.6f));
    // Stretched over the whole HUD, so it covers the stick wherever the thumb goes down.
    dim.rectTransform()->Stretch();
    platform::Button& close =
        platform::UIFactory::CreateButton("CloseButton", dim.transform(), "button_close_red", "");
    GameObject* card = &dim.gameObject();
    // Closing hides the dimmed panel with its button, while the empty root above it stays active.
    close.onClick.Add([card] { card->SetActive(false); });
    MoneyStackBehaviour& pile = CreatePile({15.0f, 0.0f, -15.0f}, 40);
    Step(2.5f);

    Autopilot& autopilot = Autopilot::Attach(engine());
    // The pile can be reached only once the card is gone, so an emptied pile also shows that the
    // stick worked again afterwards.
    EXPECT_TRUE(PlayUntil([&] { return pile.CollectedMoney() == 0; }, 30.0f)) << autopilot.Describe();
    EXPECT_FALSE(card->activeSelf());
    // Exactly one: the closed card must not be counted or pressed again.
    EXPECT_EQ(autopilot.stats().cardsClosed, 1);
    EXPECT_EQ(Money(), 40);
}

TEST_F(AutopilotTest, MansTheTillWhileCustomersWaitAndNobodyIsHired) {
    TakeawayCounterBehaviour& desk = CreateCashDesk({10.0f, 0.0f, 15.0f});
    desk.Initialise(&zone, false);
    Step(0.5f);
    // A customer heading for the shelves is on the desk's list but does not need the till yet.
    GameObject& shopper = engine().CreateGameObject("Shopper");
    // Put on the desk's visitor list but in no queue, which is the difference the first half of
    // the test rests on.
    desk.visitors.push_back(&shopper);
    GameObject& line = engine().CreateGameObject("CashQueue");
    line.transform().SetPosition({10.0f, 0.0f, 8.0f});
    auto& queue = line.AddComponent<QueueManager>();
    Autopilot& autopilot = Autopilot::Attach(engine());
    // Long enough to plan and set off, so that having no goal afterwards is a decision and not a
    // lack of time.
    Step(3.0f);
    EXPECT_EQ(autopilot.goal().kind, Autopilot::GoalKind::None) << "a shopper does not call it to the till";
    GameObject& customer = engine().CreateGameObject("Customer");
    customer.transform().SetPosition({10.0f, 0.0f, 8.0f});
    // Placed straight into the queue, so the test does not depend on a visitor walking there.
    queue.customersInQueue.push_back(&customer.AddComponent<VisitorBehaviour>());
    // Makes sure the till is empty first; otherwise the wait below would pass without the
    // autopilot doing anything.
    ASSERT_FALSE(desk.IsTillManned());
    EXPECT_TRUE(PlayUntil([&] { return desk.IsTillManned(); }, 20.0f)) << autopilot.Describe();
    Step(3.0f);
    EXPECT_TRUE(desk.IsTillManned()) << "it stays while the customer waits";
    EXPECT_EQ(autopilot.goal().kind, Autopilot::GoalKind::ManTill);

    // The shopper is still on the desk's list here, so this also shows that the empty queue alone
    // releases the till.
    queue.customersInQueue.clear();
    Step(1.0f);
    EXPECT_EQ(autopilot.goal().kind, Autopilot::GoalKind::None) << "nothing left to do once served";
}

TEST_F(AutopilotTest, GivesUpOnAGoalItCannotReachAndPlaysOn) {
    // A pile inside a closed box of walls: the way there does not exist.
    for (const auto& [centre, size] : {std::pair{Vector3(10, 1, -19), Vector3(8, 2, 1)},
                                       {Vector3(10, 1, -11), Vector3(8, 2, 1)},
                                       {Vector3(6, 1, -15), Vector3(1, 2, 8)},
                                       {Vector3(14, 1, -15), Vector3(1, 2, 8)}}) {
        // The four walls overlap at the corners and leave a 7 by 7 room around (10, -15). The
        // pile's trigger reaches 1.5 from its centre and the outer faces are 4.5 away, so it
        // cannot be touched from outside.
        GameObject& wall = engine().CreateGameObject("Box wall");
        wall.transform().SetPosition(centre);
        auto& box = wall.AddComponent<platform::BoxCollider>();
        box.size = size;
        box.carvesNavMesh = true;
    }
    bool rebuilt = false;
    // The rebuild reports back through the callback, possibly frames later. Going on before that
    // could leave the old mesh in use, with a path straight through the new walls.
    Velmora::LevelSystem::NavMeshController::RecalculateNavMesh([&rebuilt] { rebuilt = true; });
    ASSERT_TRUE(PlayUntil([&] { return rebuilt; }, 2.0f));
    // The boxed pile is nearer to the start and worth more than the open one, so it is a tempting
    // goal that has to be dropped.
    MoneyStackBehaviour& boxed = CreatePile({10.0f, 0.0f, -15.0f}, 25);
    MoneyStackBehaviour& open = CreatePile({-15.0f, 0.0f, 15.0f}, 10);
    Step(1.0f);

    Autopilot& autopilot = Autopilot::Attach(engine());
    // The way to the open pile through the gap is at least 65 units, about 6 seconds at speed 12.
    // The rest of the minute is for trying the boxed pile and giving up on it.
    EXPECT_TRUE(PlayUntil([&] { return open.CollectedMoney() == 0; }, 60.0f)) << autopilot.Describe();
    EXPECT_EQ(boxed.CollectedMoney(), 25);
    // At least one and not exactly one, as the same goal may be tried and set aside again before
    // the run ends.
    EXPECT_GE(autopilot.stats().setAside, 1);
}

}  // namespace
