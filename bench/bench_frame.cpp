// Frame budget: one frame of the shipped level fully built — every zone and object bought, every cashier
// hired — with 150 customers, at most 1 ms of CPU, and the game's own share (everything but DetourCrowd's
// update) at most a third of DetourCrowd's update.
//
// The shop is kept busy the way a played one is: racks are restocked through the workers' unloading path
// as they run low, so customers take their toys, queue at the tills, pay and leave, and the spawners send
// new ones; whenever fewer than 150 are about, the spawners send more at once. That upkeep runs between
// measured frames. dtCrowd::update is timed on its own by wrapping it at link time (bench/CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "budget.h"
#include "content/game_session.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "scratch_folder.h"
#include "shop/dispenser_building.h"
#include "shop/shop_links.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"

class dtCrowd;
struct dtCrowdAgentDebugInfo;

namespace {
double crowdCpuSeconds = 0.0;
long long crowdUpdates = 0;
}  // namespace

// The linker sends the navigation step's call of dtCrowd::update(float, dtCrowdAgentDebugInfo*) here
// (--wrap); the member's `this` comes first, as in the C++ calling convention.
extern "C" void __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd* self, float dt,
                                                                    dtCrowdAgentDebugInfo* debug);
extern "C" void __wrap__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd* self, float dt,
                                                                    dtCrowdAgentDebugInfo* debug) {
    const double start = bench_budget::ThreadCpuSeconds();
    __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(self, dt, debug);
    crowdCpuSeconds += bench_budget::ThreadCpuSeconds() - start;
    ++crowdUpdates;
}

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int CUSTOMERS = 150;
constexpr double FRAME_TARGET_MS = 1.0;
constexpr double GAME_TO_CROWD_TARGET = 1.0 / 3.0;
constexpr int MEASURED_FRAMES = 1800;     // 30 simulated seconds
constexpr float WARM_UP_SECONDS = 20.0f;  // long enough for the first customers to be served and leave
constexpr int UPKEEP_EVERY = 30;          // frames

// A rack's restocker: carries toys from the rack's item pool and unloads them through the rack's own
// worker path, one every 0.1 s, like a hired worker standing at the shelf.
class ShelfFiller : public ShopWorker {
public:
    ShelfFiller(StoreStallBehaviour& rack, platform::GameObject& body) : rack_(rack), body_(body) {}

    /// Loads a shelf's worth of toys and starts unloading when the rack runs low and nothing is on the way.
    void Restock() {
        if (!carried_.empty() || !rack_.NeedItems() || !rack_.dispenser) return;
        const Item::Type type = rack_.dispenser->ItemType();
        for (int i = rack_.ItemCount(); i < rack_.Capacity(); ++i)
            if (platform::GameObject* item = ShopLinks::TakeItem(type)) carried_.push_back({type, item});
        if (!carried_.empty()) rack_.PlaceOrderWorker(this);
    }

    platform::Transform& CarrierTransform() override { return body_.transform(); }
    bool HasItem(Item::Type type) const override {
        for (const CarriedItem& item : carried_)
            if (item.type == type) return true;
        return false;
    }
    std::shared_ptr<ItemStorageCase> AddItem(Item::Type, DispenserBuilding*, platform::GameObject*) override {
        return nullptr;
    }
    void RemoveItem(Item::Type type) override {
        for (auto it = carried_.rbegin(); it != carried_.rend(); ++it)
            if (it->type == type) {
                carried_.erase(std::next(it).base());
                return;
            }
    }
    bool HasFreeSpace() const override { return false; }
    bool IsCarryingTrash() const override { return false; }
    std::vector<CarriedItem> CarriedItems() const override { return carried_; }
    void StopMoving() override {}
    void SwitchToDelivering() override {}
    void ClearFoodItems() override {}

private:
    StoreStallBehaviour& rack_;
    platform::GameObject& body_;
    std::vector<CarriedItem> carried_;
};

// The shipped level with everything bought and a full, moving shop.
class BusyShop {
public:
    /// Boots the game, buys everything and fills the shop; empty `error` when it worked.
    std::string Build(const std::string& dataDir) {
        SessionOptions options;
        options.dataDir = dataDir;
        options.newGame = true;
        std::string error;
        session_ = GameSession::Start(options, error);
        if (!session_) return error;
        for (int i = 0; i < 600 && !(LevelController::CurrentLevel() &&
                                     Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated());
             ++i)
            Step(FRAME);
        level_ = LevelController::CurrentLevel();
        if (!level_ || !Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated())
            return "the level never came up with its walkable mesh";
        BuyEverything();
        if (const std::string missing = Unbought(); !missing.empty()) return missing + " could not be bought";
        platform::GameObject& body = engine().CreateGameObject("Shelf Filler");
        for (Zone* zone : level_->zones)
            if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone))
                for (ICustomerRack* customerRack : links->storeStallBehaviours)
                    if (auto* rack = dynamic_cast<StoreStallBehaviour*>(customerRack))
                        fillers_.push_back(std::make_unique<ShelfFiller>(*rack, body));
        for (float t = 0.0f; t < WARM_UP_SECONDS; t += FRAME * UPKEEP_EVERY) {
            Upkeep();
            for (int i = 0; i < UPKEEP_EVERY; ++i) Step(FRAME);
        }
        return {};
    }

    /// Restocks low racks and tops the customers up to 150.
    void Upkeep() {
        for (const auto& filler : fillers_) filler->Restock();
        for (int round = 0; round < CUSTOMERS && Customers() < CUSTOMERS; ++round) {
            bool spawned = false;
            for (Zone* zone : level_->zones) {
                ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone);
                if (!links || links->stallQueuePoints.empty() || Customers() >= CUSTOMERS) continue;
                for (VisitorSpawner* spawner : links->visitorSpawners)
                    if (spawner && spawner->MyStall())
                        spawned = spawner->SpawnRandomVisitorSelfService() || spawned;
            }
            if (!spawned) break;
        }
    }

    int Customers() const {
        return static_cast<int>(session_->engine().FindObjectsOfType<VisitorBehaviour>().size());
    }
    int WalkingCustomers() const {
        int walking = 0;
        for (VisitorBehaviour* visitor : session_->engine().FindObjectsOfType<VisitorBehaviour>())
            if (platform::NavMeshAgent* agent = visitor->Agent())
                if (agent->enabled() && glm::length(agent->velocity()) > 0.5f) ++walking;
        return walking;
    }
    int Zones() const { return static_cast<int>(level_->zones.size()); }
    platform::Engine& engine() { return session_->engine(); }
    void Step(float dt) { session_->engine().Tick(dt); }
    void Close() { session_.reset(); }

private:
    void BuyEverything() {
        for (Zone* zone : level_->zones) {
            if (!zone->IsOpened()) zone->OnPurchaseCompleted();
            StepSeconds(3.0f);  // the opening look, the barriers going and the walkable mesh rebuilt
            for (TableBehaviour* table : zone->tableBehave)
                if (table && !table->IsOpened()) {
                    table->OnPurchaseCompleted();
                    StepSeconds(0.5f);
                }
            for (TableBehaviour* table : zone->tableBehave)
                if (auto* counter = dynamic_cast<TakeawayCounterBehaviour*>(table))
                    if (counter->cashierWorker && !counter->cashierWorker->IsOpened())
                        counter->cashierWorker->OnPurchaseCompleted();
            while (zone->GetNextNurseSettings()) zone->UnlockNurse();
        }
        StepSeconds(3.0f);
    }
    /// The first object still closed, or nothing.
    std::string Unbought() const {
        for (Zone* zone : level_->zones) {
            if (!zone->IsOpened()) return "zone " + std::to_string(zone->id);
            for (TableBehaviour* table : zone->tableBehave)
                if (table && !table->IsOpened()) return table->gameObject().name();
        }
        return {};
    }
    void StepSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) Step(FRAME);
    }

    std::unique_ptr<GameSession> session_;
    Level* level_ = nullptr;
    std::vector<std::unique_ptr<ShelfFiller>> fillers_;
};

void BM_FullLevelFrame150Customers(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const ScratchFolder folder("frame");
    if (folder.path().empty()) {
        state.SkipWithError("cannot create a data folder under /tmp");
        return;
    }
    BusyShop shop;
    if (const std::string error = shop.Build(folder.path()); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double frameCpu = 0.0;
    long long customers = 0, walking = 0, frames = 0;
    crowdCpuSeconds = 0.0;
    crowdUpdates = 0;
    long long served = 0;
    const auto servedHandle =
        TutorialController::OnCustomerLeavingEvent.Add([&served](VisitorBehaviour*) { ++served; });
    for (auto _ : state) {
        const double start = bench_budget::ThreadCpuSeconds();
        shop.Step(FRAME);
        frameCpu += bench_budget::ThreadCpuSeconds() - start;
        if (++frames % UPKEEP_EVERY == 0) {
            state.PauseTiming();
            customers += shop.Customers();
            walking += shop.WalkingCustomers();
            shop.Upkeep();
            state.ResumeTiming();
        }
    }
    TutorialController::OnCustomerLeavingEvent.Remove(servedHandle);
    const double samples = static_cast<double>(frames / UPKEEP_EVERY);
    const double frameMs = frameCpu * 1e3 / static_cast<double>(frames);
    const double crowdMs = crowdCpuSeconds * 1e3 / static_cast<double>(frames);
    const double gameMs = frameMs - crowdMs;
    state.counters["frame_ms"] = frameMs;
    state.counters["crowd_ms"] = crowdMs;
    state.counters["game_ms"] = gameMs;
    state.counters["customers"] = samples > 0 ? static_cast<double>(customers) / samples : 0.0;
    state.counters["walking"] = samples > 0 ? static_cast<double>(walking) / samples : 0.0;
    state.counters["served_per_min"] = static_cast<double>(served) * 3600.0 / static_cast<double>(frames);
    state.counters["zones"] = shop.Zones();
    char note[160];
    std::snprintf(note, sizeof note,
                  "CPU per frame %.3f ms = DetourCrowd update %.3f ms + the game's own %.3f ms", frameMs,
                  crowdMs, gameMs);
    bench_budget::Report(
        state,
        bench_budget::Clause(frameMs, bench_budget::Bound::AtMost, FRAME_TARGET_MS, "ms") + "; " +
            bench_budget::Clause(crowdMs > 0.0 ? gameMs / crowdMs : 0.0, bench_budget::Bound::AtMost,
                                 GAME_TO_CROWD_TARGET, "game/crowd"),
        note);
    if (crowdUpdates != frames)
        state.SkipWithError("the crowd did not update once a frame: the wrap missed it");
    shop.Close();
}
BENCHMARK(BM_FullLevelFrame150Customers)->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);

}  // namespace

BENCHMARK_MAIN();
