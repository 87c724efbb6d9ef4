#pragma once
// The shipped level fully built — every zone and object bought, every cashier hired — and kept busy the way a
// played shop is: racks are restocked through the workers' unloading path as they run low, so customers take
// their toys, queue at the tills, pay and leave, and the spawners send new ones; whenever fewer than the
// count asked for are about, the spawners send more at once. The upkeep runs between measured frames, every
// UPKEEP_EVERY frames. Shared by the frame and the render benchmarks.

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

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
#include "platform/navigation/nav_mesh_agent.h"
#include "shop/dispenser_building.h"
#include "shop/shop_links.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"

namespace bench_shop {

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

// The shipped level with everything bought and a full, moving shop of `customers` customers.
class BusyShop {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    /// Long enough for the first customers to be served and leave.
    static constexpr float WARM_UP_SECONDS = 20.0f;
    /// Frames between two rounds of upkeep.
    static constexpr int UPKEEP_EVERY = 30;

    explicit BusyShop(int customers) : customers_(customers) {}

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
        RunSeconds(WARM_UP_SECONDS);
        return {};
    }

    /// Plays on for `seconds` with upkeep, unmeasured.
    void RunSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME * UPKEEP_EVERY) {
            Upkeep();
            for (int i = 0; i < UPKEEP_EVERY; ++i) Step(FRAME);
        }
    }

    /// The count of customers the upkeep keeps about from now on.
    void SetTarget(int customers) { customers_ = customers; }

    /// Restocks low racks and tops the customers up to the count asked for.
    void Upkeep() {
        for (const auto& filler : fillers_) filler->Restock();
        for (int round = 0; round < customers_ && Customers() < customers_; ++round) {
            bool spawned = false;
            for (Zone* zone : level_->zones) {
                ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone);
                if (!links || links->stallQueuePoints.empty() || Customers() >= customers_) continue;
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

    int customers_;
    std::unique_ptr<GameSession> session_;
    Level* level_ = nullptr;
    std::vector<std::unique_ptr<ShelfFiller>> fillers_;
};

}  // namespace bench_shop
