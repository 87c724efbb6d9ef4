// Hired workers in the shipped first level: hired at the HR desk's panel for the zone's price, they
// fetch toys from the dispensers for the racks that ask for them, cycle back to the idle area when there
// is nothing to do, and come back after a restart as the zone's hired count.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/save/save_controller.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "staff/nurse_behaviour.h"
#include "staff/nurse_state_behaviour.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "support/shipped_level_fixture.h"
#include "ui/game_canvas_builder.h"
#include "ui/office_panel.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using platform::Vector3;

class NurseTest : public testing_support::ShippedLevelFixture {
protected:
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(player, nullptr);
        StopCustomers();
    }

    /// No customers come: only the worker touches the racks' stock.
    void StopCustomers() {
        for (Zone* zone : level->zones)
            if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone))
                for (VisitorSpawner* spawner : links->visitorSpawners)
                    if (spawner) spawner->gameObject().SetActive(false);
    }

    Zone& ZoneAt(int index) { return *level->zones.at(static_cast<std::size_t>(index)); }
    static NurseBehaviour* Worker(Zone& zone, std::size_t index) {
        if (index >= zone.activeNurseBehaviours.size()) return nullptr;
        return zone.activeNurseBehaviours[index]->GetComponent<NurseBehaviour>();
    }
    static platform::Transform* Hud(const std::string& path) {
        return UIController::Instance()->transform().Find(std::string(GameCanvasBuilder::GAME_PAGE) + "/" +
                                                          GameCanvasBuilder::SAFE_AREA + "/" + path);
    }
    static platform::Button* HudButton(const std::string& path) {
        platform::Transform* node = Hud(path);
        return node ? node->gameObject().GetComponent<platform::Button>() : nullptr;
    }
    static int Money() { return CurrenciesController::Get(Currency::Type::Money); }

    /// Steps until `done` holds or `seconds` pass; true when it held.
    template <typename F>
    bool StepUntil(float seconds, F done) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            session->engine().Tick(1.0f / 60.0f);
        }
        return done();
    }

    /// Zone 0's first rack and its dispenser, open, the dispenser stocked, with a customer's request.
    StoreStallBehaviour& StockedFirstRack() {
        StoreStallBehaviour& rack = *ZoneAt(0).storeStallBehaviours.at(0);
        EXPECT_TRUE(rack.IsOpened());
        EXPECT_TRUE(rack.dispenser && rack.dispenser->IsOpened());
        EXPECT_TRUE(StepUntil(20.0f, [&] { return !rack.dispenser->CupsAvailable().empty(); }));
        rack.currentRequiredOrder = rack.dispenser->ItemType();
        return rack;
    }

    /// A game quit and started again on the same data folder, up to the built level.
    void Restart() {
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
        session.reset();
        SessionOptions options;
        options.dataDir = dir.path();
        std::string error;
        session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
        ASSERT_TRUE(StepUntil(10.0f, [] {
            return LevelController::CurrentLevel() &&
                   Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated();
        }));
        level = LevelController::CurrentLevel();
        player = PlayerBehavior::GetBehavior();
    }
};

TEST_F(NurseTest, HiringAtTheDeskChargesTheOffersPriceSpawnsTheWorkerAndSurvivesARestart) {
    Zone& zone = ZoneAt(0);
    auto* desk = dynamic_cast<SecretaryBehaviour*>(zone.secretaryBehaviours.at(0));
    ASSERT_NE(desk, nullptr);
    CurrenciesController::Add(Currency::Type::Money, desk->PriceAmount());
    MoveTo(desk->GetPurchaseAreaBehaviour()->transform().position());
    ASSERT_TRUE(StepUntil(15.0f, [&] { return desk->IsOpened(); }));
    MoveTo({0.0f, 0.0f, -18.0f});
    Step(1.0f);

    // The desk opens on the upgrades; the hiring half is the other tab.
    MoveTo(desk->secretaryInteractionZone->transform().position());
    ASSERT_TRUE(Hud(OfficePanel::OBJECT)->gameObject().activeSelf());
    ASSERT_TRUE(Hud("OfficePanel/Tabs")->gameObject().activeSelf());
    EXPECT_TRUE(Hud("OfficePanel/Manager")->gameObject().activeSelf());
    platform::Button* hireTab = HudButton("OfficePanel/Tabs/HireTab");
    ASSERT_NE(hireTab, nullptr);
    hireTab->Press();
    EXPECT_TRUE(Hud("OfficePanel/Staff")->gameObject().activeSelf());
    EXPECT_FALSE(Hud("OfficePanel/Manager")->gameObject().activeSelf());

    const int price = zone.nurseZoneSettings.nurseSettings.at(0).price;
    platform::Button* buy = HudButton("OfficePanel/Staff/Hire/BuyButton");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(
        Hud("OfficePanel/Staff/Hire/BuyButton/Price")->gameObject().GetComponent<platform::Text>()->text,
        std::to_string(price));
    const int before = Money();
    if (before >= price) CurrenciesController::Substract(Currency::Type::Money, before - price + 1);
    buy->Press();
    EXPECT_EQ(zone.nurseZoneSettings.openedNurses, 0) << "short of the price, nobody is hired";

    CurrenciesController::Add(Currency::Type::Money, price);
    const int wallet = Money();
    ASSERT_TRUE(buy->interactable);
    buy->Press();
    EXPECT_EQ(Money(), wallet - price);
    EXPECT_EQ(zone.nurseZoneSettings.openedNurses, 1);
    ASSERT_EQ(zone.activeNurseBehaviours.size(), 1u);
    NurseBehaviour* worker = Worker(zone, 0);
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(worker->gameObject().activeInHierarchy());
    EXPECT_EQ(worker->gameObject().tag(), "Worker");
    EXPECT_EQ(worker->GetZone(), &zone);
    EXPECT_EQ(worker->MAX_ITEMS_AMOUNT, zone.NurseStrength());
    EXPECT_EQ(UIController::GamePage()->workerCount->text, "1 / 3");
    EXPECT_EQ(
        Hud("OfficePanel/Staff/Hire/BuyButton/Price")->gameObject().GetComponent<platform::Text>()->text,
        std::to_string(zone.nurseZoneSettings.nurseSettings.at(1).price))
        << "the next offer is shown";
    Step(3.0f);
    EXPECT_NE(worker->CurrentState(), NurseState::Disabled);

    Restart();
    Zone& loaded = ZoneAt(0);
    EXPECT_EQ(loaded.nurseZoneSettings.openedNurses, 1);
    ASSERT_EQ(loaded.activeNurseBehaviours.size(), 1u) << "the hired worker is spawned again";
    NurseBehaviour* again = Worker(loaded, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetZone(), &loaded);
    EXPECT_GT(again->agent->speed, 0.0f) << "the zone's speed reaches a worker spawned at load";
    EXPECT_EQ(again->MAX_ITEMS_AMOUNT, loaded.NurseStrength());
}

TEST_F(NurseTest, AWorkerFetchesTheAskedToyFromTheDispenserAndStocksTheRack) {
    StoreStallBehaviour& rack = StockedFirstRack();
    Zone& zone = ZoneAt(0);
    const int strength = zone.NurseStrength();
    ASSERT_GE(strength, 2);
    zone.UnlockNurse();
    NurseBehaviour* worker = Worker(zone, 0);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->CurrentState(), NurseState::Waiting);

    std::set<NurseState> seen;
    int mostCarried = 0;
    const bool stocked = StepUntil(40.0f, [&] {
        seen.insert(worker->CurrentState());
        mostCarried = std::max(mostCarried, worker->carryingItemsAmount);
        return rack.itemCount > 0 && worker->carryingItemsAmount == 0;
    });
    ASSERT_TRUE(stocked) << "the rack got nothing; worker in state "
                         << static_cast<int>(worker->CurrentState());
    EXPECT_TRUE(seen.count(NurseState::PickingItem));
    EXPECT_TRUE(seen.count(NurseState::DeliveringItem));
    EXPECT_GE(mostCarried, 2) << "the worker loads more than one toy when the dispenser has them";
    EXPECT_LE(mostCarried, strength);
    Step(1.0f);
    EXPECT_EQ(rack.itemCount, mostCarried) << "everything carried went onto the shelf";
    EXPECT_EQ(rack.storageContainer->childCount(), mostCarried);
    EXPECT_FALSE(worker->hasFoodItems);
    EXPECT_EQ(rack.dispenser->workerPlacing, nullptr) << "the dispenser's loading slot is free again";
    EXPECT_EQ(rack.workerPlacing, nullptr) << "the rack's unloading slot is free again";

    // A rack holding more than two thirds of its slots asks no more: the worker idles without loading.
    rack.itemCount = rack.Capacity();
    const int stock = static_cast<int>(rack.dispenser->CupsAvailable().size());
    Step(8.0f);
    EXPECT_EQ(worker->carryingItemsAmount, 0);
    EXPECT_GE(static_cast<int>(rack.dispenser->CupsAvailable().size()), stock);
}

TEST_F(NurseTest, WithRoomForTwoAndOneToyReadyTheWorkerLeavesWithOne) {
    StoreStallBehaviour& rack = StockedFirstRack();
    DispenserBuilding& dispenser = *rack.dispenser;
    // Right after a refill the next one is at least 13 s away.
    ASSERT_TRUE(StepUntil(
        20.0f, [&] { return dispenser.CupsAvailable().size() == dispenser.cupSpawnPositions.size(); }));
    while (dispenser.CupsAvailable().size() > 1)
        if (platform::GameObject* item = dispenser.RemoveCup()) item->SetActive(false);
    Zone& zone = ZoneAt(0);
    zone.nurseStrength = 2;
    zone.UnlockNurse();
    NurseBehaviour* worker = Worker(zone, 0);
    ASSERT_NE(worker, nullptr);
    ASSERT_EQ(worker->MAX_ITEMS_AMOUNT, 2);

    ASSERT_TRUE(StepUntil(12.0f, [&] { return worker->CurrentState() == NurseState::DeliveringItem; }));
    EXPECT_EQ(worker->carryingItemsAmount, 1);
    EXPECT_TRUE(dispenser.CupsAvailable().empty());
    EXPECT_EQ(dispenser.workerPlacing, nullptr);
    EXPECT_EQ(worker->GetItem(), dispenser.ItemType());
}

TEST_F(NurseTest, TwoWorkersTakeTurnsAtOneDispenserAndALoaderThatGivesUpFreesIt) {
    StoreStallBehaviour& rack = StockedFirstRack();
    DispenserBuilding& dispenser = *rack.dispenser;
    Zone& zone = ZoneAt(0);
    zone.UnlockNurse();
    zone.UnlockNurse();
    NurseBehaviour* first = Worker(zone, 0);
    NurseBehaviour* second = Worker(zone, 1);
    ASSERT_TRUE(first && second);

    int loaded[2] = {0, 0};
    bool bothLoadingAtOnce = false;
    StepUntil(60.0f, [&] {
        rack.itemCount = 0;  // the rack keeps asking
        NurseBehaviour* workers[2] = {first, second};
        for (int i = 0; i < 2; ++i)
            if (workers[i]->CurrentState() == NurseState::DeliveringItem)
                loaded[i] = std::max(loaded[i], workers[i]->carryingItemsAmount);
        bothLoadingAtOnce = bothLoadingAtOnce || (first->HasItemsInFlight() && second->HasItemsInFlight());
        return loaded[0] > 0 && loaded[1] > 0;
    });
    EXPECT_GT(loaded[0], 0);
    EXPECT_GT(loaded[1], 0) << "the second worker gets its turn";
    EXPECT_FALSE(bothLoadingAtOnce) << "one worker loads at a time";

    // A worker that gives its trip up while it holds the loading slot lets the next one in.
    ASSERT_TRUE(StepUntil(60.0f, [&] {
        rack.itemCount = 0;
        return dispenser.workerPlacing != nullptr;
    }));
    NurseBehaviour* loader = dispenser.workerPlacing == first ? first : second;
    loader->nurseStateMachineController->SetState(NurseState::ReturnToWaiting);
    EXPECT_EQ(dispenser.workerPlacing, nullptr);
}

// A toy still flying into the hands when they are emptied (the worker's trip ended in the idle area)
// used to land afterwards in hands meant for no rack: full with it, the worker was sent delivering by
// the next dispenser, no rack took the toy, and the worker stood at the rack for good.
TEST_F(NurseTest, AToyInTheAirWhenTheHandsAreEmptiedIsDroppedAndTheWorkerGoesOnStocking) {
    StoreStallBehaviour& rack = StockedFirstRack();
    Zone& zone = ZoneAt(0);
    zone.nurseStrength = 1;  // one toy fills the hands
    zone.UnlockNurse();
    NurseBehaviour* worker = Worker(zone, 0);
    ASSERT_NE(worker, nullptr);
    ASSERT_EQ(worker->MAX_ITEMS_AMOUNT, 1);
    ASSERT_TRUE(StepUntil(20.0f, [&] { return worker->HasItemsInFlight(); }));
    ASSERT_EQ(worker->carryingItemsAmount, 0);

    worker->nurseStateMachineController->SetState(NurseState::Waiting);
    Step(NurseBehaviour::ITEM_FLIGHT_TIME + 0.1f);
    EXPECT_EQ(worker->carryingItemsAmount, 0) << "the toy landed in emptied hands";
    EXPECT_TRUE(worker->carryingItemsList.empty());
    EXPECT_FALSE(worker->HasItemsInFlight());
    EXPECT_FALSE(worker->hasFoodItems);

    const bool stocked =
        StepUntil(40.0f, [&] { return rack.itemCount > 0 && worker->carryingItemsAmount == 0; });
    EXPECT_TRUE(stocked) << "the worker stopped in state " << static_cast<int>(worker->CurrentState())
                         << " holding " << worker->carryingItemsAmount;
}

// A trip given up with toys in the hands keeps them for the next one. Keeping its load the worker
// stands where it was, so its agent's destination is still the dispenser's: that was taken for the
// idle area, the worker went waiting and the load was thrown away.
TEST_F(NurseTest, AWorkerGivingItsTripUpWithToysKeepsThemAndStocksTheRackNextTrip) {
    StoreStallBehaviour& rack = StockedFirstRack();
    DispenserBuilding& dispenser = *rack.dispenser;
    ASSERT_TRUE(StepUntil(
        20.0f, [&] { return dispenser.CupsAvailable().size() == dispenser.cupSpawnPositions.size(); }));
    ASSERT_GE(dispenser.cupSpawnPositions.size(), 3u);
    Zone& zone = ZoneAt(0);
    // Room for every toy: the worker stays loading at the dispenser long enough to come to a stand.
    zone.nurseStrength = static_cast<int>(dispenser.cupSpawnPositions.size());
    zone.UnlockNurse();
    NurseBehaviour* worker = Worker(zone, 0);
    ASSERT_NE(worker, nullptr);
    ASSERT_TRUE(StepUntil(20.0f, [&] {
        const Vector3 v = worker->agent->velocity();
        return worker->CurrentState() == NurseState::PickingItem && worker->carryingItemsAmount >= 2 &&
               glm::dot(v, v) < 0.01f;
    }));

    // Pressed against the dispenser the agent stops short of its destination; counted as standing
    // there (where a dispenser leaves room to get that close), as the time limit gives the trip up.
    const int held =
        std::min(rack.Capacity(), worker->carryingItemsAmount + (worker->HasItemsInFlight() ? 1 : 0));
    const float stopping = worker->agent->stoppingDistance;
    worker->agent->stoppingDistance = worker->agent->remainingDistance() + 0.1f;
    worker->nurseStateMachineController->SetState(NurseState::ReturnToWaiting);
    Step(1.0f / 60.0f);
    worker->agent->stoppingDistance = stopping;
    bool waited = worker->CurrentState() == NurseState::Waiting;
    const bool stocked = StepUntil(40.0f, [&] {
        waited = waited || worker->CurrentState() == NurseState::Waiting;
        return rack.itemCount >= held && worker->carryingItemsAmount == 0;
    });
    EXPECT_FALSE(waited) << "the worker went to the idle area and dropped its load";
    EXPECT_TRUE(stocked) << "the rack got " << rack.itemCount << " of " << held;
}

TEST_F(NurseTest, AWorkerWhoseKeptLoadNoRackAsksForTakesItBackToTheIdleAreaAndGoesOnWorking) {
    StoreStallBehaviour& rack = StockedFirstRack();
    DispenserBuilding& dispenser = *rack.dispenser;
    Zone& zone = ZoneAt(0);
    zone.UnlockNurse();
    NurseBehaviour* worker = Worker(zone, 0);
    ASSERT_NE(worker, nullptr);
    ASSERT_TRUE(StepUntil(20.0f, [&] {
        return worker->CurrentState() == NurseState::PickingItem && worker->carryingItemsAmount >= 1;
    }));
    EXPECT_EQ(worker->LoadType(), dispenser.ItemType());

    // The trip is given up with toys in hand just as the rack stops asking for them (another worker
    // filled it): kept, they would hold the worker where it stands for as long as nobody wants them.
    const Item::Type wanted = rack.currentRequiredOrder;
    rack.currentRequiredOrder = Item::Type::None;
    worker->nurseStateMachineController->SetState(NurseState::ReturnToWaiting);
    ASSERT_TRUE(StepUntil(20.0f, [&] { return worker->CurrentState() == NurseState::Waiting; }))
        << "the worker stood holding a load no rack wanted";
    EXPECT_EQ(worker->carryingItemsAmount, 0);
    EXPECT_EQ(worker->LoadType(), Item::Type::None);

    // Asked again, the rack is stocked by the same worker: it was not left stuck.
    const int before = rack.itemCount;
    rack.currentRequiredOrder = wanted;
    EXPECT_TRUE(StepUntil(40.0f, [&] { return rack.itemCount > before; }));
}

TEST_F(NurseTest, AZoneWhoseFirstDispenserIsLockedKeepsItsWorkerCyclingWithoutLoading) {
    // The play-land is not bought in a new game: none of its dispensers is open.
    Zone& zone = ZoneAt(1);
    ASSERT_FALSE(zone.dispensers.empty());
    ASSERT_FALSE(zone.dispensers.front()->IsOpened());
    zone.SpawnNurse();
    NurseBehaviour* worker = Worker(zone, 0);
    ASSERT_NE(worker, nullptr);

    // Every look for work fails at once (no draw can hit an open dispenser), so the worker is seen
    // walking back to the idle area again and again, never loading.
    auto* returning = worker->nurseStateMachineController->GetState<ReturnToWaitingStateBehaviour>(
        NurseState::ReturnToWaiting);
    ASSERT_NE(returning, nullptr);
    int returns = 0;
    float lastActionTime = returning->actionTime;
    std::set<NurseState> seen;
    StepUntil(20.0f, [&] {
        seen.insert(worker->CurrentState());
        // Each walk back sets a new action time.
        if (returning->actionTime != lastActionTime) ++returns;
        lastActionTime = returning->actionTime;
        EXPECT_EQ(worker->targetDispenser, nullptr);
        return false;
    });
    EXPECT_GE(returns, 10) << "the worker keeps looking for work about every second";
    EXPECT_FALSE(seen.count(NurseState::DeliveringItem));
    EXPECT_EQ(worker->carryingItemsAmount, 0);
}

TEST_F(NurseTest, WorkersShowTheModelVariantsInTurnAcrossZones) {
    std::vector<int> shown;
    std::vector<NurseBehaviour*> workers;
    for (int i = 0; i < 4; ++i) {
        Zone& zone = ZoneAt(i < 3 ? 0 : 1);
        if (i < 3)
            zone.UnlockNurse();
        else
            zone.SpawnNurse();
        NurseBehaviour* worker = Worker(zone, zone.activeNurseBehaviours.size() - 1);
        ASSERT_NE(worker, nullptr);
        ASSERT_EQ(worker->helpers.size(), 3u);
        workers.push_back(worker);
        shown.push_back(worker->helperShown);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    for (NurseBehaviour* worker : workers)
        for (std::size_t v = 0; v < worker->helpers.size(); ++v)
            EXPECT_EQ(worker->helpers[v]->activeSelf(), static_cast<int>(v) == worker->helperShown);
}

}  // namespace
