/*
 * Builds a small working shop for customer tests: real queues, spawner, nav mesh and tweens, with
 * fakes for the rack, the counter, the ride and the bubbles. SetUp wires the parts into the zone's
 * links and points the CustomerLinks hooks at the fixture, so item look-ups, bubbles and customers
 * requested by the game code come from here. A test then spawns customers, steps frames until a
 * condition holds, and reads what the fakes recorded. AddRide and AddHud are optional extras,
 * called after SetUp by the tests that need them.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "customers/claim_vip_behaviour.h"
#include "customers/customer_activity_behaviour.h"
#include "customers/customer_links.h"
#include "customers/expressions_handler.h"
#include "customers/queue_manager.h"
#include "customers/stall_queue_manager.h"
#include "customers/vip_target_indicator.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_spawner.h"
#include "customers/visitor_state_behaviour.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_database.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/sphere_collider.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shop/item.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "support/engine_fixture.h"
#include "tables/table_behaviour.h"
#include "ui/floating_text_behaviour.h"
#include "ui/floating_text_controller.h"

namespace customers_test {

/// A rack holding a count of items per type; each take hands over a fresh object.
class FakeRack : public ICustomerRack {
public:
    // Set by the test; a type that is not in the map counts as sold out.
    std::map<Item::Type, int> stock;
    // Independent of stock: taking an item does not lower it. It changes only through the
    // reference that ItemCount hands out.
    int itemCount = 0;
    Item::Type shown = Item::Type::None;
    bool IsRackOpened() const override { return true; }
    // Uses find rather than the index operator, so asking about an unknown type does not add an
    // entry to the map.
    bool HasRequiredOrder(Item::Type type) const override {
        auto it = stock.find(type);
        return it != stock.end() && it->second > 0;
    }
    platform::GameObject* GetItem(Item::Type type) override {
        // Refusing here keeps the count from going below zero, and means the decrement below
        // always finds an existing entry.
        if (!HasRequiredOrder(type)) return nullptr;
        --stock[type];
        return &platform::Engine::Current().CreateGameObject("Toy");
    }
    int& ItemCount() override { return itemCount; }
    void SetCurrentRequiredOrder(Item::Type type) override { shown = type; }
    void OnMoneyAdded(int) override {}
};

/// A counter that records what it was paid.
class RecordingCounter : public TableBehaviour {
public:
    // Amounts in the order they were paid, one entry per call, so a test can check the number of
    // payments as well as their sum.
    std::vector<int> payments;
    // Replaces the base handling without calling it: the amount is only noted here.
    void OnMoneyAdded(int amount) override { payments.push_back(amount); }
};

/// A bubble that remembers what it showed.
class FakeBubble : public ICustomerIndicator {
public:
    explicit FakeBubble(platform::GameObject& o) : object(&o) {}
    platform::GameObject* object;
    int quantity = 0;
    bool disabled = false;
    platform::GameObject& IndicatorObject() override { return *object; }
    void ChangeQuantity(int q) override { quantity = q; }
    // Switches the object off but keeps it, so a test can still inspect a bubble after the
    // customer has dismissed it.
    void Disable() override {
        disabled = true;
        object->SetActive(false);
    }
};

/// A ride that records what it is paid.
class RecordingRide : public CustomerActivityBehaviour {
public:
    std::vector<int> payments;
    void OnMoneyAdded(int amount) override { payments.push_back(amount); }
};

/// A zone on a walkable floor with one rack (Octopus, rack index 0) and its 3-slot queue, a manned
/// cash counter with a 3-slot queue, a spawner and a customer pool that reuses switched-off customers.
class CustomersFixture : public testing_support::EngineFixture {
protected:
    // The order matters: tweens and the nav mesh are ready before the zone is built, and each
    // component gets its settings before the call that initialises it.
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        platform::GameObject& floor = engine().CreateGameObject("Floor");
        // With a height of 1 and its centre at -0.5, a unit box has its top at height 0, the level
        // on which the queue slots stand.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.transform().SetLocalScale({120, 1, 120});
        floor.AddComponent<platform::NavMeshWalkable>();
        auto& surface = engine().CreateGameObject("Level").AddComponent<platform::NavMeshSurface>();
        Velmora::LevelSystem::NavMeshController::Initialise(&surface);
        Velmora::LevelSystem::NavMeshController::CalculateNavMesh();
        // The nav mesh may need some frames to finish, so this polls for up to 30 of them. If it
        // is still not ready, the assertion below ends SetUp and the test body is skipped.
        for (int i = 0; i < 30 && !Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated(); ++i)
            Frames(1);
        ASSERT_TRUE(Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated());

        zoneObject = &engine().CreateGameObject("Zone");
        zone = &zoneObject->AddComponent<Zone>();
        zone->id = 0;
        links = &zoneObject->AddComponent<ZoneVisitorLinks>();
        vipSpot = &engine().CreateGameObject("VipSpot").transform();
        vipSpot->SetPosition({-10, 0, 10});
        zone->vipCustPos = vipSpot;

        auto& rackQueueObject = engine().CreateGameObject("RackQueue");
        rackQueue = &rackQueueObject.AddComponent<StallQueueManager>();
        rackQueue->type = SpawnerType::Octopus;
        rackQueue->maxQueueSize = 3;
        // Four positions for a queue of three, spaced 4 apart along z: 10, 14, 18 and 22.
        for (int i = 0; i < 4; ++i) {
            auto& slot = engine().CreateGameObject("P" + std::to_string(i));
            slot.transform().SetPosition({0.0f, 0.0f, 10.0f + 4.0f * static_cast<float>(i)});
            rackQueue->queuePositions.push_back(&slot.transform());
        }
        // The rack and its queue are added as a pair, so both sit at index 0 of their lists. The
        // rack is a member of the fixture, so its address stays valid for the whole test.
        links->storeStallBehaviours.push_back(&rack);
        links->stallQueuePoints.push_back(rackQueue);

        auto& cashQueueObject = engine().CreateGameObject("CashQueue");
        cashQueueObject.transform().SetPosition({20, 0, 0});
        cashQueue = &cashQueueObject.AddComponent<QueueManager>();
        cashQueue->queueOffset = {0, 0, 4};
        cashQueue->maxQueueSize = 3;
        // Called after the offset and the size are set, since the positions are built from them.
        cashQueue->BuildQueuePositions();
        links->cashCounterQueuePoint = cashQueue;

        auto& counterObject = engine().CreateGameObject("Counter");
        counter = &counterObject.AddComponent<RecordingCounter>();
        auto& post = engine().CreateGameObject("Post");
        cashier = &post.AddComponent<Cashier>();
        worker = &post.AddComponent<CashierWorkerBehaviour>();
        // The till is manned from the start: the worker is open and is tied to the cashier that
        // the counter link below refers to.
        worker->isOpened = true;
        cashier->cashierWorker = worker;
        links->takeawayCounter.push_back(CashCounterLink{counter, cashier});

        auto& spawnerObject = engine().CreateGameObject("Spawner");
        spawnerObject.transform().SetPosition({-20, 0, -20});
        spawner = &spawnerObject.AddComponent<VisitorSpawner>();
        spawner->spawnPoint.push_back(&spawnerObject.transform());
        spawner->Initialise(zone);
        links->visitorSpawners.push_back(spawner);

        octopus = std::make_shared<Item>(Item::Type::OctopusToy, "octopus", platform::Prefab{}, 1.0f, 5);
        // Knows only the octopus toy; any other type gives null. The item is kept alive by the
        // fixture's shared pointer, so the raw pointer handed out stays good during the test.
        CustomerLinks::getItem = [this](Item::Type t) -> const Item* {
            return t == Item::Type::OctopusToy ? octopus.get() : nullptr;
        };
        // Each call makes a new bubble that the fixture owns. They are held through unique_ptr, so
        // the pointers returned earlier stay valid when the vector grows. The object's name tells
        // a no-seat bubble from an ordinary one.
        CustomerLinks::spawnIndicator = [this](const platform::Vector3& p, Item::Type, int q, bool noSeat) {
            auto& o = engine().CreateGameObject(noSeat ? "NoSeat" : "Bubble");
            o.transform().SetPosition(p);
            bubbles.push_back(std::make_unique<FakeBubble>(o));
            bubbles.back()->quantity = q;
            return bubbles.back().get();
        };
        CustomerLinks::spawnCustomer = [this](bool vip) { return TakeCustomer(vip); };
    }

    // Waits for pending save writes and drops the bubbles, which point at engine objects, before
    // the base class takes its own part down.
    void TearDown() override {
        Velmora::SaveController::WaitForWrites();
        bubbles.clear();
        EngineFixture::TearDown();
    }

    /// An opened car ride beside the zone with a 2-slot queue; the spawner sends riders to it.
    void AddRide() {
        platform::GameObject& rideObject = engine().CreateGameObject("CarRide");
        rideObject.transform().SetPosition({25, 0, 20});
        ride = &rideObject.AddComponent<RecordingRide>();
        ride->visitorPos = &engine().CreateGameObject("Seat", &rideObject.transform()).transform();
        // Local to the ride at (25, 0, 20), so the seat is at (25, 2, 20). The exit below is
        // placed the same way, at (19, 0, 16).
        ride->visitorPos->SetLocalPosition({0, 2, 0});
        ride->afterRidePos = &engine().CreateGameObject("Exit", &rideObject.transform()).transform();
        ride->afterRidePos->SetLocalPosition({-6, 0, -4});
        ride->isOpened = true;
        links->customerActivity.push_back(ride);
        rideQueue = &engine().CreateGameObject("RideQueue").AddComponent<StallQueueManager>();
        rideQueue->type = SpawnerType::CarRide;
        rideQueue->maxQueueSize = 2;
        // Three positions for a queue of two, running away from the ride along x: 20, 16 and 12.
        for (int i = 0; i < 3; ++i) {
            auto& slot = engine().CreateGameObject("R" + std::to_string(i));
            slot.transform().SetPosition({20.0f - 4.0f * static_cast<float>(i), 0.0f, 14.0f});
            rideQueue->queuePositions.push_back(&slot.transform());
        }
        links->activityQueuePoints.push_back(rideQueue);
    }

    /// What the HUD and the player give VIPs: both currencies, money texts, the collection panel, the
    /// zone's pointer and a player to walk into a VIP's trigger.
    void AddHud() {
        // Saving is started before the currencies are initialised further down.
        Velmora::SaveController::Initialise(0.0f, false, false);
        auto database = std::make_shared<CurrenciesDatabase>();
        database->currencies.push_back(std::make_shared<Currency>(Currency::Type::Money, "money", true));
        database->currencies.push_back(std::make_shared<Currency>(Currency::Type::SkipIt, "skipit", false));
        auto& currencies = engine().CreateGameObject("Currencies").AddComponent<CurrenciesController>();
        currencies.currenciesDatabase = database;
        currencies.Initialise();

        auto& texts = engine().CreateGameObject("FloatingTexts").AddComponent<FloatingTextController>();
        // The style is registered before the controller is initialised. Its prefab is a function
        // that builds the text object from nothing, so no asset is needed.
        texts.floatingTextCases.emplace_back(
            FloatingTextStyle::Money, platform::Prefab("MoneyText", [](platform::GameObject& root) {
                auto& behaviour = root.AddComponent<FloatingTextBehaviour>();
                behaviour.floatingText = &root.AddComponent<platform::Text>();
            }));
        texts.Inititalise();

        platform::GameObject& panelObject = engine().CreateGameObject("ClaimVIPPanel");
        panel = &panelObject.AddComponent<ClaimVIPBehaviour>();
        panel->amount =
            &engine().CreateGameObject("Amount", &panelObject.transform()).AddComponent<platform::Text>();
        panel->rewardedAdBtn = &engine().CreateGameObject("Video", &panelObject.transform());
        panel->skipItBtn = &engine().CreateGameObject("SkipIt", &panelObject.transform());
        // Hidden until a VIP calls for it; its parts are assigned first.
        panel->Hide();
        CustomerLinks::claimVIPPanel = panel;

        platform::GameObject& pointerObject = engine().CreateGameObject("VIPPointer 0");
        engine().CreateGameObject("Arrow", &pointerObject.transform());
        pointer = &pointerObject.AddComponent<VIPTargetIndicator>();
        pointer->iconImage =
            &engine().CreateGameObject("Icon", &pointerObject.transform()).AddComponent<platform::Image>();
        // Starts switched off, so a test that finds it active knows that the game code turned it
        // on.
        pointerObject.SetActive(false);
        CustomerLinks::vipIndicatorPanels = {pointer};

        platform::GameObject& playerObject = engine().CreateGameObject("Player");
        playerObject.SetTag("Player");
        player = &playerObject.AddComponent<platform::SphereCollider>();
        player->isTrigger = true;
    }

    /// The player steps into a waiting VIP's trigger.
    void PlayerMeets(VisitorBehaviour* vip) {
        // Calls the active state's contact handler directly instead of moving the player through
        // physics. The VIP must already have a state machine with an active state, as neither is
        // checked here.
        vip->GetVisitorStateMachineController()->ActiveStateBehaviour()->OnContactEnter(*player);
    }

    // Looks for a switched-off customer with the right tag before making a new one, so VIPs and
    // ordinary visitors are never swapped.
    platform::GameObject* TakeCustomer(bool vip) {
        for (platform::GameObject* c : pool)
            if (!c->activeSelf() && c->CompareTag(vip ? "VIP" : "Visitor")) {
                // The scale is put back to 1 before the customer is switched on, so a change from
                // its last life does not carry over.
                c->transform().SetLocalScale(platform::Vector3{1.0f});
                c->SetActive(true);
                return c;
            }
        auto& c = engine().CreateGameObject(vip ? "VIP" : "Visitor");
        c.SetTag(vip ? "VIP" : "Visitor");
        auto& agent = c.AddComponent<platform::NavMeshAgent>();
        // Fast walking keeps the number of frames a test has to step low.
        agent.speed = 20.0f;
        agent.acceleration = 100.0f;
        agent.stoppingDistance = 1.0f;
        c.AddComponent<ExpressionsHandler>();
        auto& visitor = c.AddComponent<VisitorBehaviour>();
        for (int i = 0; i < 2; ++i) {
            auto& look = engine().CreateGameObject("Look" + std::to_string(i), &c.transform());
            visitor.simpleVisitor.push_back(&look);
        }
        // Counts new objects only. If a visitor is made, switched off and asked for again, the
        // same object comes back and this stays at 1.
        ++created;
        pool.push_back(&c);
        return &c;
    }

    /// A shopper of the spawner sent to the rack queue.
    VisitorBehaviour* Shopper() {
        spawner->MyStall();
        return spawner->SpawnRandomVisitorSelfService();
    }

    /// Steps until `done` holds, at most `seconds`; true when it held.
    template <typename Pred>
    bool StepUntil(Pred done, float seconds) {
        // Asks before each step, so a condition that already holds costs no frame. With 0.04 s it
        // steps three frames, and the check after the loop covers the last one.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    static VisitorState StateOf(const VisitorBehaviour* v) {
        // A visitor without a state machine reads as Disabled, so tests can compare states without
        // a null check of their own. The visitor pointer itself must not be null.
        return v->GetVisitorStateMachineController() ? v->GetVisitorStateMachineController()->CurrentState()
                                                     : VisitorState::Disabled;
    }

    // The raw pointers from here on refer to objects and components that the engine owns. The
    // rack, the item and the bubbles belong to the fixture.
    platform::GameObject* zoneObject = nullptr;
    Zone* zone = nullptr;
    ZoneVisitorLinks* links = nullptr;
    platform::Transform* vipSpot = nullptr;
    StallQueueManager* rackQueue = nullptr;
    QueueManager* cashQueue = nullptr;
    RecordingCounter* counter = nullptr;
    Cashier* cashier = nullptr;
    CashierWorkerBehaviour* worker = nullptr;
    VisitorSpawner* spawner = nullptr;
    FakeRack rack;
    std::shared_ptr<Item> octopus;
    std::vector<std::unique_ptr<FakeBubble>> bubbles;
    // Every customer made so far, active or not; entries are never removed, and reuse goes by the
    // active flag.
    std::vector<platform::GameObject*> pool;
    int created = 0;
    // Null until AddRide has run, as is its queue.
    RecordingRide* ride = nullptr;
    StallQueueManager* rideQueue = nullptr;
    // Null until AddHud has run, as are the pointer and the player.
    ClaimVIPBehaviour* panel = nullptr;
    VIPTargetIndicator* pointer = nullptr;
    platform::SphereCollider* player = nullptr;
};

}  // namespace customers_test
