// A small headless shop played through the HUD's stick alone: fingers on the screen move the player,
// nothing places it. It loads toys at a dispenser, stocks the rack a customer asks from, mans the
// cash desk while that customer pays into the desk's pile, collects the pile and buys the next object.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/camera_rig_builder.h"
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
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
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
using platform::Vector2;
using platform::Vector3;

platform::BoxCollider& AddTrigger(GameObject& object, float size) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {size, size, size};
    return box;
}

// Drops the height and scales the rest to length 1: (3, 5, 4) becomes (0.6, 0, 0.8). A vector with
// next to no ground length comes back as zero instead of being divided by almost nothing.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    const float length = platform::Magnitude(v);
    return length <= 0.00001f ? Vector3(0.0f) : v / length;
}

/// A customer as the desk and the rack see it: takes its toy off the rack once one is shelved, queues at
/// the desk, and pays its bill 1.5 s after the till is manned.
class ScriptedCustomer : public platform::Component {
public:
    // The test must set both pointers before Begin(), because Visit() uses them without a null
    // check.
    StoreStallBehaviour* rack = nullptr;
    TakeawayCounterBehaviour* desk = nullptr;
    Vector3 queueSpot{0.0f};
    // More than the bench's price of 30, so the 10 left over shows that the pad took its price and
    // not the whole wallet.
    int bill = 40;
    platform::GameObject* toy = nullptr;
    bool paid = false;

    void Begin() { StartRoutine(Visit()); }

private:
    // Runs as a routine beside the player's moves, so the test never steps the customer itself; it
    // only watches `toy` and `paid` to see how far the visit has come.
    platform::Routine Visit() {
        co_await platform::WaitUntil{
            [this] { return rack->ItemCount() > 0 && rack->HasRequiredOrder(Item::Type::DuckToy); }};
        toy = rack->GetItem(Item::Type::DuckToy);
        // Moves the toy out of the shelf's children, which is why the test later counts two
        // children there and not three.
        toy->transform().SetParent(&transform(), true);
        rack->OnItemTaken();
        transform().SetPosition(queueSpot);
        float manned = 0.0f;
        while (manned < 1.5f) {
            co_await platform::NextFrame{};
            // One frame without anyone at the till sets the count back to zero, so the 1.5 s must
            // be unbroken: 1 s at the post, a step away and a return still need the full 1.5 s.
            manned = desk->IsTillManned() ? manned + platform::Time::deltaTime() : 0.0f;
        }
        desk->PayBill(bill, 1.0f);
        // Set as soon as the bill is handed to the desk, not when the money lies on the pile; the
        // test therefore waits for the pile separately.
        paid = true;
    }
};

// Builds the parts the run shares: the HUD with its stick, the camera, the walkable floor and the
// player. The test body adds the furniture and drives it all through RunTo() and WaitFor().
class ShopFloorThroughTheStickTest : public shop_testing::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        TutorialController::EnableTutorial(TutorialStage::Done);
        auto& upgrades = engine().CreateGameObject("Upgrades").AddComponent<UpgradesController>();
        upgrades.upgradesDatabase = Velmora::Upgrades::UpgradesDatabase::Load(TOYSHOP_DEFAULT_ASSETS);
        upgrades.Initialise();
        UIController& ui = GameCanvasBuilder::Build();
        ui.Initialise();
        ui.InitialisePages();
        BuildCameraRig();

        GameObject& level = engine().CreateGameObject("Level");
        surface = &level.AddComponent<platform::NavMeshSurface>();
        GameObject& floor = engine().CreateGameObject("Floor", &level.transform());
        // Half a unit down with a height of 1 puts the floor's top at y = 0, the height at which
        // the player and the furniture are placed.
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.transform().SetLocalScale({60.0f, 1.0f, 60.0f});
        floor.AddComponent<platform::NavMeshWalkable>();

        GameObject& object = engine().CreateGameObject("Player");
        object.SetTag("Player");
        object.transform().SetPosition({0.0f, 0.0f, -20.0f});
        object.AddComponent<platform::SphereCollider>().radius = 0.5f;
        // Kinematic, so forces do not move the body and the player's own movement code decides
        // where it goes.
        object.AddComponent<platform::Rigidbody>().isKinematic = true;
        auto& agent = object.AddComponent<platform::NavMeshAgent>();
        agent.radius = 0.9f;
        player = &object.AddComponent<PlayerBehavior>();
        player->agent = &agent;
        player->Initialise(false, 0);
        // The toy counts below rest on this limit: of the 6 toys in the dispenser, 3 go into the
        // hands and 3 stay.
        player->maxItemsAmount = 3;
        CameraController::SetMainTarget(player->CameraTarget());

        Velmora::LevelSystem::NavMeshController::Initialise(surface);
        Velmora::LevelSystem::NavMeshController::CalculateNavMesh();
        // Gives the agent time to come alive on the new mesh. If it does not, the fatal check
        // below ends SetUp() and the test body is not run.
        Step(0.5f);
        ASSERT_TRUE(agent.enabled()) << "the player's agent waits for the walkable mesh";
    }

    /// Holds the stick towards `target` until the player stands within `within` of it, then lets go;
    /// false when it does not get there in `seconds`.
    bool RunTo(const Vector3& target, float within, float seconds = 10.0f) {
        FloatingJoystick* stick = UIController::GamePage()->Joystick();
        const Vector2 centre = stick->background()->GetScreenPosition();
        const float scale = stick->canvas() ? stick->canvas()->scaleFactor() : 1.0f;
        // The reach is in screen pixels, like the centre: a background 200 wide on a canvas scaled
        // by 1.5 gives 200 * 0.25 * 1.5 = 75.
        const float radius = stick->background()->size().x * 0.25f * scale;
        // The finger goes down once and stays down for the whole run; the loop only moves it. Both
        // arrival and timeout leave through the PointerUp below, so the next run starts with no
        // finger on the screen.
        platform::Input::PointerDown(centre.x, centre.y);
        bool arrived = false;
        for (float t = 0.0f; t < seconds && !arrived; t += 1.0f / 60.0f) {
            Vector3 to = target - player->transform().position();
            // Only the ground distance counts, so a target whose origin lies higher or lower than
            // the player can still be reached.
            to.y = 0.0f;
            if (platform::Magnitude(to) <= within) {
                arrived = true;
                break;
            }
            // The player runs along the camera's ground axes: the stick's up is the camera's flat forward.
            platform::Camera* camera = CameraController::MainCamera();
            // Flattened and brought back to length 1, since a camera that looks down has a short
            // ground part, which would weaken the forward share against the sideways one.
            const Vector3 forward = Flat(camera->transform().forward());
            const Vector3 right = Flat(camera->transform().right());
            const Vector3 wanted = Flat(to);
            // Splits the world direction into stick axes. With the camera facing +x, a target
            // towards +x gives (0, 1), which is straight up on the stick. The axes are read anew
            // in each pass, so the stick stays right if the camera turns.
            Vector2 input{glm::dot(wanted, right), glm::dot(wanted, forward)};
            // Back to length 1, so that `push` alone sets how far the finger goes. The lower bound
            // keeps a zero direction at zero instead of dividing by it.
            input /= std::max(glm::length(input), 1e-6f);
            // Short of the target the finger eases off, so the last frame does not overshoot.
            const float push = std::clamp(platform::Magnitude(to) / 2.0f, 0.6f, 0.9f);
            // At 10 units the push is 5, cut to 0.9; at 1.5 it is 0.75; at 1 it is 0.5, raised to
            // 0.6, so the player does not crawl at the end.
            platform::Input::PointerMove(centre.x + input.x * radius * push,
                                         centre.y + input.y * radius * push);
            Frames(1);
        }
        platform::Input::PointerUp(centre.x, centre.y);
        // Lets the game see the release before the caller checks anything.
        Frames(1);
        return arrived;
    }
    // Plays on with the stick released and asks before each frame, then once more after the last,
    // so a condition met in the final frame still counts. One that already holds costs no frame.
    template <typename F>
    bool WaitFor(F done, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static int Money() { return CurrenciesController::Get(Currency::Type::Money); }

    platform::NavMeshSurface* surface = nullptr;
    PlayerBehavior* player = nullptr;
    // The dispenser, the rack, the desk and the bench are tied to this one zone, so it is a member
    // and not a local of some helper.
    table_testing::StandInZone zone;
};

// Each leg needs the result of the one before: no toy on the rack means no customer at the desk,
// no bill and no money for the bench. The legs that cannot be skipped use ASSERT, the amounts in
// between mostly EXPECT.
TEST_F(ShopFloorThroughTheStickTest, ToysFromTheDispenserReachTheRackTheTillPaysThePileAndThePileBuysThePad) {
    DispenserBuilding& dispenser = CreateDispenser({15.0f, 0.0f, 15.0f}, 6);
    dispenser.Initialise(&zone, false);

    GameObject& rackObject = engine().CreateGameObject("Rack");
    rackObject.transform().SetPosition({-15.0f, 0.0f, 15.0f});
    AddTrigger(rackObject, 4.0f);
    auto& rack = rackObject.AddComponent<StoreStallBehaviour>();
    rack.storageContainer = rack.storageContainerTea =
        &engine().CreateGameObject("Shelf", &rackObject.transform()).transform();
    // Four slots, one more than the player can carry, so a full load finds room even before the
    // customer takes a toy.
    for (int i = 0; i < 4; ++i)
        rack.positions.push_back(&engine().CreateGameObject("Slot", &rackObject.transform()).transform());
    rack.isPermanentOpened = true;
    rack.Initialise(&zone, false);
    // Must be the type that the customer asks for in Visit(), whose wait checks the rack's order
    // as well as its stock.
    rack.SetCurrentRequiredOrder(Item::Type::DuckToy);

    // The cash desk: its pile beside it, the cashier post in front, a cashier nobody hires.
    GameObject& deskObject = engine().CreateGameObject("CashDesk");
    deskObject.transform().SetPosition({15.0f, 0.0f, -6.0f});
    auto& desk = deskObject.AddComponent<TakeawayCounterBehaviour>();
    desk.storageContainerTea = &engine().CreateGameObject("Shelf", &deskObject.transform()).transform();
    desk.isPermanentOpened = true;
    GameObject& pileObject = engine().CreateGameObject("Pile");
    // Nearly 10 units from the cashier post, well outside this 3 unit trigger, so manning the till
    // cannot collect the pile by accident and the wallet can be checked at 0 first.
    pileObject.transform().SetPosition({24.0f, 0.0f, -14.0f});
    AddTrigger(pileObject, 3.0f);
    MoneyStackBehaviour& pile = pileObject.AddComponent<MoneyStackBehaviour>();
    pile.moneyPrefab = platform::Prefab("Bill", [](GameObject&) {});
    for (int i = 0; i < 8; ++i) {
        GameObject& holder = engine().CreateGameObject("Holder", &pileObject.transform());
        holder.transform().SetLocalPosition({0.0f, 0.2f * static_cast<float>(i), 0.0f});
        pile.stackElementsHolders.push_back(&holder.transform());
    }
    desk.moneyStackBehaviour = &pile;
    GameObject& postObject = engine().CreateGameObject("CashierPost");
    postObject.transform().SetPosition({15.0f, 0.0f, -10.0f});
    AddTrigger(postObject, 2.0f);
    Cashier& post = postObject.AddComponent<Cashier>();
    GameObject& hire = engine().CreateGameObject("CashierWorker");
    hire.transform().SetPosition({15.0f, 0.0f, 4.0f});
    auto& cashier = hire.AddComponent<CashierWorkerBehaviour>();
    cashier.graphicsObject = &engine().CreateGameObject("Model", &hire.transform());
    // Far above the 40 that this shop ever earns, so the till is manned by the player or by
    // nobody.
    cashier.priceAmount = 100000;
    post.cashierWorker = &cashier;
    desk.cashier = &post;
    desk.cashierWorker = &cashier;
    desk.Initialise(&zone, false);

    // The next object on sale: a bench whose pad lies on the floor in front of it.
    TableBehaviour& bench = CreateTable("Bench", {-15.0f, 0.0f, -11.0f}, 30);
    bench.purchaseZonePosition = {0.0f, 0.0f, -4.0f};
    // The bench has its pad position and its place in the list before the tables are initialised;
    // the run to the pad later relies on the purchase area existing.
    zone.tableBehave.push_back(&bench);
    zone.InitialiseTables();

    auto& customer = engine().CreateGameObject("Customer").AddComponent<ScriptedCustomer>();
    customer.gameObject().SetTag("Visitor");
    customer.rack = &rack;
    customer.desk = &desk;
    customer.queueSpot = {15.0f, 0.0f, -2.0f};
    customer.Begin();
    Step(2.5f);  // the dispenser fills up, the pad has popped in
    ASSERT_EQ(dispenser.CupsAvailable().size(), 6u);
    ASSERT_EQ(Money(), 0);

    ASSERT_TRUE(RunTo(dispenser.interactableZoneBehaviour->transform().position(), 1.0f));
    EXPECT_TRUE(WaitFor([&] { return player->CarryingItemsAmount() == 3; }, 2.0f))
        << "three toys, one after another";
    EXPECT_EQ(dispenser.CupsAvailable().size(), 3u);

    ASSERT_TRUE(RunTo(rack.transform().position(), 1.0f));
    EXPECT_TRUE(WaitFor([&] { return customer.toy != nullptr; }, 2.0f))
        << "the customer takes the first toy shelved";
    EXPECT_TRUE(WaitFor([&] { return player->CarryingItemsAmount() == 0; }, 2.0f));
    // Three toys shelved less the one taken leaves 2.
    EXPECT_TRUE(WaitFor([&] { return rack.itemCount == 2; }, 0.5f))
        << "each shelved toy counts 0.1 s after it left the hands";
    EXPECT_EQ(rack.storageContainerTea->childCount(), 2);
    EXPECT_EQ(ShopLinks::TypeOf(*customer.toy), Item::Type::DuckToy);
    EXPECT_FALSE(customer.paid) << "nobody at the till yet";

    // Closer than at the other stops, because the post's trigger reaches only 1 unit from its
    // centre. The till must be manned on arrival, with no further wait.
    ASSERT_TRUE(RunTo(postObject.transform().position(), 0.5f));
    EXPECT_TRUE(desk.IsTillManned());
    // Leaves room for the customer's 1.5 s at a manned till, which start only now.
    EXPECT_TRUE(WaitFor([&] { return customer.paid; }, 3.0f));
    EXPECT_TRUE(WaitFor([&] { return pile.CollectedMoney() == 40; }, 1.0f))
        << "the bill lies on the desk's pile";
    EXPECT_EQ(desk.MoneyStackAmount(), 40);
    EXPECT_EQ(Money(), 0) << "a pile is the player's only once collected";

    ASSERT_TRUE(RunTo(pileObject.transform().position(), 0.8f));
    EXPECT_TRUE(WaitFor([&] { return Money() == 40; }, 2.0f));
    EXPECT_EQ(pile.CollectedMoney(), 0);

    ASSERT_NE(bench.GetPurchaseAreaBehaviour(), nullptr);
    ASSERT_TRUE(RunTo(bench.GetPurchaseAreaBehaviour()->transform().position(), 0.8f));
    EXPECT_TRUE(WaitFor([&] { return bench.IsOpened(); }, 3.0f))
        << "paid in rising steps until the price is reached";
    // The 40 collected less the price of 30.
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(bench.PlacedCurrencyAmount(), 30);
    EXPECT_EQ(player->ActivePurchaseObject(), nullptr);
}

}  // namespace
