/*
 * Plays a game session in simulated time, one fixed tick per frame, and collects what happened
 * into a JSON report. Start loads a replay or opens a recording where asked and boots the session;
 * RunFrames feeds input from the replay or else the driver, ticks, and samples the game every 60
 * frames. Event subscriptions catch purchases, sales and money as they occur; the sampling finds
 * hires and other changes by comparing with the last look. A level change tears the session down
 * and boots it again while the frame count and totals carry on. Hashes need a live session.
 */
#include "sim/sim_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "core/pool/pool_manager.h"
#include "core/save/save_controller.h"
#include "customers/visitor_behaviour.h"
#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/currency.h"
#include "economy/i_purchase_object.h"
#include "economy/purchase_area_behaviour.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_events_handler.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/level_save.h"
#include "level/next_location_behaviour.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"
#include "tables/table_links.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_stage.h"
#include "ui/player_progress_controller.h"

namespace {

// FNV-1a, 64 bits: small, stable across builds and platforms, enough to tell states apart.
class Fnv {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 1099511628211ull;
        }
    }
    template <typename T>
    void Value(T v) {
        // Hashes the raw bytes of the value, so a struct with padding must not be passed here; Vec
        // and Quat go member by member for that reason. Floats count bit by bit, which makes 0.0
        // and -0.0 different.
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
        // differs from "a" then "bc". The fixed 64-bit type keeps the hash independent of the
        // width of size_t.
        Value<std::uint64_t>(s.size());
        Bytes(s.data(), s.size());
    }
    void Vec(const platform::Vector3& v) {
        Value(v.x);
        Value(v.y);
        Value(v.z);
    }
    void Quat(const platform::Quaternion& q) {
        Value(q.w);
        Value(q.x);
        Value(q.y);
        Value(q.z);
    }
    std::uint64_t value() const { return value_; }
    std::string Hex() const {
        // Sixteen hex digits and the terminating zero.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

std::string Hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The open purchasable objects of a zone, each once (desks and the machine may also be listed as tables).
std::vector<TableBehaviour*> ZoneObjects(const Zone& zone) {
    std::vector<TableBehaviour*> out;
    auto add = [&out](TableBehaviour* t) {
        // Keeps the first appearance and drops nulls and repeats; without this a desk listed twice
        // would be counted twice in tablesOpened.
        if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    };
    for (TableBehaviour* t : zone.tableBehave) add(t);
    for (TableBehaviour* t : zone.secretaryBehaviours) add(t);
    add(zone.AutoMachine);
    return out;
}

std::string TableName(const TableBehaviour& table) {
    const std::string name = table.ObjectName();
    return name.empty() ? table.gameObject().name() : name;
}

}  // namespace

// Error lines of the log, shared with the log sink. Up to LIMIT lines are kept and later ones only
// counted, so a run that logs errors every frame does not grow without bound. The mutex covers
// both members, as lines may be logged from more than one thread.
struct SimRun::ErrorLines {
    static constexpr std::size_t LIMIT = 200;
    std::mutex mutex;
    std::vector<std::string> lines;
    std::size_t dropped = 0;
};

SimRun::SimRun(SimOptions options) : options_(std::move(options)), errors_(std::make_shared<ErrorLines>()) {
    progressSink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // The sink holds its own shared_ptr instead of `this`, so the storage lives as long as the
    // sink does.
    platform::Log::SetSink([errors = errors_](const platform::LogLine& line) {
        if (line.level != platform::LogLevel::Error) return;
        std::lock_guard lock(errors->mutex);
        if (errors->lines.size() < ErrorLines::LIMIT)
            errors->lines.push_back(line.text);
        else
            ++errors->dropped;
    });
}

SimRun::~SimRun() {
    // The session ends before the sink is removed, so errors logged while it shuts down are still
    // collected.
    ShutDown();
    platform::Log::SetSink({});
}

bool SimRun::Start(std::string& error) {
    if (!options_.replayPath.empty()) {
        replay_ = std::make_unique<InputReplay>();
        if (!replay_->Load(options_.replayPath, error)) return false;
        // A recording only fits the game it was made in, so another seed is refused here instead
        // of drifting apart later.
        if (replay_->seed() != options_.session.seed) {
            error = options_.replayPath + " was recorded with seed " + std::to_string(replay_->seed()) +
                    ", not " + std::to_string(options_.session.seed) + "; pass --seed " +
                    std::to_string(replay_->seed());
            return false;
        }
    }
    if (!options_.recordPath.empty()) {
        // Opening empties the file, so it comes after the replay checks: a refused replay leaves
        // an earlier recording untouched.
        if (!recorder_.Open(options_.recordPath, options_.session.seed, error)) return false;
        recording_ = true;
    }
    return Boot(error);
}

// Shared by Start and Restart, so the recorder, the subscriptions and onStart are set up again for
// each new session. The session has to exist first, since engine() is taken from it.
bool SimRun::Boot(std::string& error) {
    session_ = GameSession::Start(options_.session, error);
    if (!session_) return false;
    if (recording_) recorder_.Attach(engine());
    Listen();
    if (onStart) onStart(engine());
    return true;
}

void SimRun::SetDriver(std::unique_ptr<SimDriver> driver) {
    driver_ = std::move(driver);
}

// These events belong to the game's classes and not to the session, so the handles are kept in
// subscriptions_ and dropped by Unlisten. Listening again without that would count each sale and
// purchase twice after a restart.
void SimRun::Listen() {
    subscriptions_.push_back(TutorialController::OnZoneOpenedEvent.Subscribe([this](Zone* zone) {
        if (!zone) return;
        unlocks_.push_back(
            {"zone", CurrentLevel(), zone->ID(), zone->ObjectName(), simSeconds(), zone->PriceAmount()});
    }));
    subscriptions_.push_back(TableLinks::OnTablePurchaseCompleted.Subscribe([this](TableBehaviour& table) {
        // Seen here at its exact second; the per-second look then knows it is open.
        objectsSeen_[table.gameObject().instanceId()].opened = true;
        unlocks_.push_back({"object", CurrentLevel(), table.zone ? table.zone->ZoneID() : -1,
                            TableName(table), simSeconds()});
    }));
    subscriptions_.push_back(
        TutorialController::OnCustomerLeavingEvent.Subscribe([this](VisitorBehaviour* customer) {
            ++customersServed_;
            if (customer && customer->IsVIP()) ++vipsServed_;
        }));
    subscriptions_.push_back(CurrenciesController::OnCurrencyAmountChanged.Subscribe(
        [this](Currency::Type type, int, int difference) {
            if (type != Currency::Type::Money) return;
            // A payment arrives as a negative difference: -50 is subtracted and raises moneySpent_
            // by 50. Both totals only grow, whatever the balance does.
            if (difference > 0)
                moneyEarned_ += difference;
            else
                moneySpent_ -= difference;
        }));
    subscriptions_.push_back(Velmora::Upgrades::UpgradesEventsHandler::OnUpgraded.Subscribe(
        [this](Velmora::Upgrades::UpgradeType, Velmora::Upgrades::BaseUpgrade* upgrade) {
            // Zone -1 stands for no zone, as these upgrades are not tied to one here.
            if (upgrade) unlocks_.push_back({"upgrade", CurrentLevel(), -1, upgrade->Title(), simSeconds()});
        }));
}

void SimRun::Unlisten() {
    subscriptions_.clear();
}

void SimRun::ShutDown() {
    // Makes a second call do nothing, which matters because both Restart and the destructor come
    // here.
    if (!session_) return;
    recorder_.Detach();
    if (replay_) replay_->Detach();
    Unlisten();
    // Quitting writes what was marked changed; counted here, while the store still knows its writes.
    if (Velmora::SaveController::IsSaveLoaded()) Velmora::SaveController::Save();
    // Waits before reading the counters, so writes still under way are included. The totals are
    // carried over: 12 writes in one session and 5 in the next are reported as 17.
    Velmora::SaveController::WaitForWrites();
    saveWritesBefore_ += Velmora::SaveController::WritesSucceeded();
    saveFailuresBefore_ += Velmora::SaveController::WritesFailed();
    // Last, because everything detached above points into this session's engine.
    session_.reset();
}

void SimRun::RunFrames(long long count) {
    if (!session_) return;
    const auto wallStart = std::chrono::steady_clock::now();
    // The engine is asked through the session, so the condition may only be evaluated while there
    // is one.
    for (long long i = 0; i < count && !engine().quitRequested(); ++i) {
        // Frames are numbered from 1 and run on across restarts; frame_ is the last one completed.
        // The replay, the driver, the hook and the recorder all get the number of the frame about
        // to run.
        const long long frame = frame_ + 1;
        if (replay_)
            replay_->BeforeFrame(engine(), frame);
        else if (driver_)
            driver_->BeforeFrame(engine(), frame);
        if (beforeEveryFrame) beforeEveryFrame(frame);
        recorder_.SetFrame(frame);
        // Only the tick is timed, so the cost of the driver and of sampling stays out of the tick
        // averages but is part of wallSeconds_.
        const auto t0 = std::chrono::steady_clock::now();
        engine().Tick(FRAME);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frame_ = frame;
        // What is fed between two frames takes effect in the next one.
        recorder_.SetFrame(frame + 1);
        totalTickMs_ += ms;
        maxTickMs_ = std::max(maxTickMs_, ms);
        // Sampling comes before the restart check, so a second that ends on the frame of a level
        // change is still read from the old session.
        if (frame_ % 60 == 0) EverySecond();
        if (options_.progress && frame_ % 3600 == 0) ProgressLine();
        // The game moved to another level: it starts again from the save it has just written.
        if (engine().restartRequested()) {
            const Level* left = LevelController::CurrentLevel();
            // Read before Restart, which destroys the level that holds this price.
            const int price = left && left->nextLocation ? left->nextLocation->PriceAmount() : 0;
            std::string error;
            if (!Restart(error)) {
                platform::Log::Error("[Sim]: the game could not start again: " + error);
                // Boot fails only when there is no session, so going round the loop again would
                // ask a missing engine.
                break;
            }
            const int reached = CurrentLevel();
            // Logged after the restart, when the save already names the new level. The name counts
            // from one: level ID 1 is listed as "level 2".
            unlocks_.push_back(
                {"level", reached, -1, "level " + std::to_string(reached + 1), simSeconds(), price});
        }
    }
    wallSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
}

bool SimRun::Restart(std::string& error) {
    if (!session_) {
        error = "the run has not started";
        return false;
    }
    if (Velmora::SaveController::IsSaveLoaded()) Velmora::SaveController::ForceSave();
    ShutDown();
    // What was remembered about objects of the old engine says nothing about those of the new one.
    // With empty maps the next sample takes hires, openings and upgrade levels as a new starting
    // point instead of listing what the save brought as purchases. The unlocks, money and customer
    // totals are kept.
    watchdog_.ForgetActors();
    livesSeen_.clear();
    cashierHired_.clear();
    nursesHired_.clear();
    objectsSeen_.clear();
    // The restart goes on from the save just written: a second new game would put it aside.
    options_.session.newGame = false;
    if (!Boot(error)) return false;
    // A replay already carries its input across the restart, so the driver is told only when it is
    // the one playing.
    if (driver_ && !replay_) driver_->OnRestart(engine());
    return true;
}

bool SimRun::Finish(std::string& error) {
    if (!session_) return true;
    // Describes the state after the last frame, before the save below is forced. The recorder
    // stores it as the hash a replay is compared with.
    const std::string hash = StateHash();
    if (Velmora::SaveController::IsSaveLoaded()) {
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
    }
    // A recording that fails to complete is the only error here; failed save writes show up in the
    // report as saveWritesFailed.
    if (recording_ && !recorder_.Finish(frame_, hash)) {
        error = "the input recording " + options_.recordPath + " could not be written completely";
        return false;
    }
    return true;
}

// Called once per 60 frames. The order matters at the end: hires and objects are looked at first,
// so the timeline row counts the unlocks found in this same second.
void SimRun::EverySecond() {
    const double second = simSeconds();
    // Customers: every life of a pooled customer is one arrival.
    int customersPresent = 0;
    for (VisitorBehaviour* c : engine().FindObjectsOfType<VisitorBehaviour>(true)) {
        unsigned& seen = livesSeen_[c->gameObject().instanceId()];
        // A customer last seen at life 1 and now at life 3 adds 2 arrivals, even if both began
        // since the last look. The comparison keeps the unsigned difference from wrapping when the
        // life is not higher.
        if (c->Life() > seen) customersSpawned_ += c->Life() - seen;
        seen = c->Life();
        customersPresent += c->gameObject().activeInHierarchy() ? 1 : 0;
    }
    watchdog_.Sales(customersServed_, customersPresent, second);
    // Hires: zone workers by the zone's hire count, cashiers by their post. The first sight of each is
    // what the save brought; only later rises are hires of this run.
    if (const Level* level = LevelController::CurrentLevel()) {
        for (const Zone* zone : level->Zones()) {
            if (!zone) continue;
            const int hired = zone->nurseZoneSettings.openedNurses;
            auto [it, added] = nursesHired_.try_emplace(zone->ID(), hired);
            // A rise from 2 to 4 within a second lists "worker 3" and "worker 4". When the zone
            // was only now added, the loop does not run.
            for (int n = it->second; !added && n < hired; ++n)
                unlocks_.push_back(
                    {"worker", CurrentLevel(), zone->ID(), "worker " + std::to_string(n + 1), second});
            it->second = hired;
        }
    }
    for (CashierWorkerBehaviour* cashier : engine().FindObjectsOfType<CashierWorkerBehaviour>(true)) {
        auto [it, added] = cashierHired_.try_emplace(cashier->gameObject().instanceId(), cashier->isOpened);
        if (!added && !it->second && cashier->isOpened)
            unlocks_.push_back(
                {"cashier", CurrentLevel(), cashier->zone ? cashier->zone->ZoneID() : -1,
                 cashier->objectName.empty() ? cashier->gameObject().name() : cashier->objectName, second,
                 cashier->PriceAmount()});
        it->second = cashier->isOpened;
    }
    SampleObjects(second);
    watchdog_.Sample(engine(), second);
    timeline_.Second(frame_ / 60, Offer(),
                     {moneyEarned_, moneySpent_, customersServed_, static_cast<long long>(unlocks_.size())});
}

void SimRun::SampleObjects(double second) {
    for (TableBehaviour* table : engine().FindObjectsOfType<TableBehaviour>(true)) {
        // Only the two kinds below have a level of their own; for other objects it stays 0 and no
        // upgrade is ever listed.
        int level = 0;
        if (const auto* rack = dynamic_cast<const StoreStallBehaviour*>(table))
            level = rack->upgradeLevel;
        else if (const auto* dispenser = dynamic_cast<const DispenserBuilding*>(table))
            level = dispenser->UpgradeLevel();
        auto [it, added] =
            objectsSeen_.try_emplace(table->gameObject().instanceId(), ObjectSeen{table->isOpened, level});
        ObjectSeen& seen = it->second;
        const int zone = table->zone ? table->zone->ZoneID() : -1;
        // Openings with a purchase event are already listed at their exact second; this catches any other.
        if (!added && !seen.opened && table->isOpened)
            unlocks_.push_back({"object", CurrentLevel(), zone, TableName(*table), second});
        // Lists each level gained since the last look: from 0 to 2 gives "level 1" and "level 2",
        // both at this second.
        for (int l = seen.upgradeLevel; !added && l < level; ++l)
            unlocks_.push_back({"upgrade", CurrentLevel(), zone,
                                TableName(*table) + " level " + std::to_string(l + 1), second});
        seen = {table->isOpened, level};
    }
}

// Gathers what the player could buy with money now: the number of offers and the lowest remaining
// price. A negative cheapestPad means that none has been found yet.
PadOffer SimRun::Offer() {
    PadOffer offer;
    offer.money = Money();
    for (const PurchaseAreaBehaviour* pad : engine().FindObjectsOfType<PurchaseAreaBehaviour>()) {
        const IPurchaseObject* target = pad->TargetPurchaseObject();
        if (!target || pad->IsBlocked() || pad->IsOpenedOnRewarded()) continue;
        if (pad->RequiredCurrencyType() != Currency::Type::Money) continue;
        // A pad kept out of reach (an upgrade pad before the tutorial ends) offers nothing yet.
        if (pad->triggerCollider && !pad->triggerCollider->enabled()) continue;
        // What is still to be paid, not the full price: 500 with 120 already placed leaves 380.
        // Upgrade pads use their own pair of amounts.
        const int remaining = pad->IsUpgrade()
                                  ? target->UpgradePriceAmount() - target->UpgradePlacedCurrencyAmount()
                                  : target->PriceAmount() - target->PlacedCurrencyAmount();
        if (remaining <= 0) continue;
        ++offer.openPads;
        if (offer.cheapestPad < 0 || remaining < offer.cheapestPad) offer.cheapestPad = remaining;
    }
    // An open office sells its zone's next worker and the next level of every upgrade at its zone's price.
    const Level* level = LevelController::CurrentLevel();
    for (const Zone* zone : level ? level->Zones() : std::vector<Zone*>{}) {
        // none_of is true for an empty list, so a zone without desks is skipped like one whose
        // desks are all closed.
        if (!zone || std::none_of(zone->secretaryBehaviours.begin(), zone->secretaryBehaviours.end(),
                                  [](const TableBehaviour* desk) { return desk && desk->IsOpened(); }))
            continue;
        auto consider = [&offer](int price) {
            if (price <= 0) return;
            ++offer.openPads;
            if (offer.cheapestPad < 0 || price < offer.cheapestPad) offer.cheapestPad = price;
        };
        if (const NurseSettings* hire = zone->GetNextNurseSettings()) consider(hire->price);
        for (const auto& upgrade : UpgradesController::ActiveUpgrades()) {
            if (!upgrade) continue;
            using Velmora::Upgrades::UpgradeType;
            const UpgradeType type = upgrade->UpgradeType();
            // Speed and strength levels are kept per zone, while the other upgrades have a single
            // level for the whole game.
            const int at = type == UpgradeType::NurseSpeed      ? zone->_NupgradeSave.SpeedUpgradeLevel
                           : type == UpgradeType::NurseStrength ? zone->_NupgradeSave.StrengthUpgradeLevel
                                                                : upgrade->UpgradeLevel();
            const auto& lists = upgrade->zoneUpgradePrices;
            if (zone->ID() < 0 || zone->ID() >= static_cast<int>(lists.size())) continue;
            const std::vector<int>& prices = lists[static_cast<std::size_t>(zone->ID())].price;
            // Prices are listed by zone and then by level. At level 1 of 3 the next index is 2 and
            // prices[2] is offered; at level 2 the index would be 3 and nothing is left to sell.
            // The price list may be shorter than the upgrade, so both lengths are checked.
            if (at + 1 < upgrade->UpgradesCount() && at + 1 < static_cast<int>(prices.size()))
                consider(prices[static_cast<std::size_t>(at + 1)]);
        }
    }
    return offer;
}

void SimRun::ProgressLine() {
    if (!progressSink) return;
    char line[160];
    std::snprintf(line, sizeof line, "[sim] minute %lld: money %d, unlocks %zu, customers served %lld",
                  frame_ / 3600, Money(), unlocks_.size(), customersServed_);
    progressSink(line);
}

int SimRun::CurrencyAmount(int type) const {
    // Read through the list: asking for a currency the data lacks would log an error every time.
    for (const auto& currency : CurrenciesController::Currencies())
        if (currency && static_cast<int>(currency->currencyType) == type) return currency->Amount();
    return 0;
}

int SimRun::CurrentLevel() {
    const LevelSave* save = LevelController::LevelSaveData();
    return save ? save->CurrentLevelID : 0;
}

int SimRun::Money() const {
    return CurrencyAmount(static_cast<int>(Currency::Type::Money));
}

std::string SimRun::SaveHash() {
    // Sixteen zeros mark a missing session. An empty set of records looks different, as it gives
    // the hash's starting value cbf29ce484222325.
    if (!session_) return Hex(0);
    auto records = Velmora::SaveController::RecordTexts();
    // The state is the set of records by key; the order entries happen to be in is not.
    std::sort(records.begin(), records.end());
    Fnv h;
    for (const auto& [key, text] : records) {
        h.Value(key);
        h.Text(text);
    }
    return h.Hex();
}

// Covers what the save does not hold: the player, the customers and the active workers with their
// places and rotations. Positions go in unrounded and objects in the order they are found, so the
// slightest drift or another order of creation changes the result.
std::string SimRun::ActorsHash() {
    if (!session_) return Hex(0);
    Fnv h;
    if (platform::GameObject* player = LevelController::PlayerObject()) {
        h.Text("player");
        h.Value(player->activeInHierarchy());
        h.Vec(player->transform().position());
        h.Quat(player->transform().rotation());
    }
    for (VisitorBehaviour* c : engine().FindObjectsOfType<VisitorBehaviour>()) {
        const auto* machine = c->GetVisitorStateMachineController();
        h.Text(c->gameObject().name());
        h.Value(machine ? static_cast<int>(machine->CurrentState()) : 0);
        h.Value(static_cast<int>(c->RequiredOrder()));
        h.Value(c->QuantityReceived());
        h.Vec(c->transform().position());
        h.Quat(c->transform().rotation());
    }
    if (const Level* level = LevelController::CurrentLevel())
        for (const Zone* zone : level->Zones()) {
            if (!zone) continue;
            for (const platform::GameObject* worker : zone->activeNurseBehaviours) {
                if (!worker || worker->destroyed() || !worker->activeInHierarchy()) continue;
                h.Text(worker->name());
                h.Vec(worker->transform().position());
                h.Quat(worker->transform().rotation());
            }
        }
    return h.Hex();
}

std::string SimRun::StateHash() {
    Fnv h;
    // Mixes the two hex texts, not the numbers. Report repeats these steps and has to stay in line
    // with them.
    h.Text(SaveHash());
    h.Text(ActorsHash());
    return h.Hex();
}

// Can also be called without a session; what depends on one is then reported as zero or left
// empty, while the totals kept in this object remain. Members appear in the order they are
// assigned here.
nlohmann::ordered_json SimRun::Report() {
    using nlohmann::ordered_json;
    ordered_json report;
    report["simSeconds"] = simSeconds();
    report["wallSeconds"] = wallSeconds_;
    report["seed"] = options_.session.seed;
    report["money"] = Money();
    report["skipIts"] = CurrencyAmount(static_cast<int>(Currency::Type::SkipIt));

    ordered_json zones = ordered_json::array();
    int tablesOpened = 0, workersHired = 0;
    if (const Level* level = session_ ? LevelController::CurrentLevel() : nullptr)
        for (const Zone* zone : level->Zones()) {
            if (!zone) continue;
            if (zone->IsOpened() || zone->IsPermanentOpened()) zones.push_back(zone->ID());
            // Counts the current level as it stands, including what the save brought; the unlocks
            // list only what changed during the run.
            for (const TableBehaviour* t : ZoneObjects(*zone)) tablesOpened += t->isOpened ? 1 : 0;
            workersHired += zone->nurseZoneSettings.openedNurses;
        }
    if (session_)
        for (const CashierWorkerBehaviour* cashier : engine().FindObjectsOfType<CashierWorkerBehaviour>(true))
            workersHired += cashier->isOpened ? 1 : 0;
    report["level"] = session_ ? CurrentLevel() : 0;
    report["zonesOpened"] = zones;
    report["tablesOpened"] = tablesOpened;
    report["customersSpawned"] = customersSpawned_;
    report["customersServed"] = customersServed_;
    report["vipsServed"] = vipsServed_;
    report["workersHired"] = workersHired;
    report["tutorialStage"] = std::string(TutorialStageName(TutorialController::CurrentTutorialStage()));
    // The player's level arrives with the player's progress; until then the game has none to report.
    report["playerLevel"] = session_ ? PlayerProgressController::CurrentLevel() : 0;
    // Writes that reached the disk, and apart from them those that failed (a full or read-only disk).
    if (session_) Velmora::SaveController::WaitForWrites();
    // Writes of ended sessions plus those of the running one. After ShutDown the running share is
    // already in the first term and must not be added again.
    report["saveWrites"] = saveWritesBefore_ + (session_ ? Velmora::SaveController::WritesSucceeded() : 0);
    report["saveWritesFailed"] =
        saveFailuresBefore_ + (session_ ? Velmora::SaveController::WritesFailed() : 0);
    report["avgTickMs"] = frame_ > 0 ? totalTickMs_ / static_cast<double>(frame_) : 0.0;
    report["maxTickMs"] = maxTickMs_;

    ordered_json pools = ordered_json::object();
    for (const Velmora::Pool* pool : Velmora::PoolManager::Pools())
        if (pool) pools[pool->Name()] = pool->ObjectsCount();
    report["pools"] = pools;

    ordered_json unlocks = ordered_json::array();
    for (const Unlock& u : unlocks_)
        unlocks.push_back(ordered_json{{"kind", u.kind},
                                       {"level", u.level},
                                       {"zone", u.zone},
                                       {"name", u.name},
                                       {"second", u.second},
                                       {"price", u.price}});
    report["unlocks"] = unlocks;
    report["timeline"] = timeline_.Rows();
    report["affordableSpans"] = timeline_.AffordableSpans();
    report["problems"] = watchdog_.Problems();

    {
        // Held while copying, as the sink may append at the same moment.
        std::lock_guard lock(errors_->mutex);
        ordered_json errors = errors_->lines;
        if (errors_->dropped > 0) errors.push_back("... and " + std::to_string(errors_->dropped) + " more");
        report["errors"] = errors;
    }
    report["frames"] = frame_;
    if (replay_) {
        ordered_json replay;
        replay["inputs"] = replay_->size();
        replay["recordedStateHash"] = replay_->stateHash();
        replay["missedPresses"] = replay_->missedPresses();
        report["replay"] = replay;
    }
    const std::string saveHash = SaveHash();
    const std::string actorsHash = ActorsHash();
    // The same mixing as StateHash, done here to reuse the two hashes just computed. If the two
    // ever differed, a faithful replay would be reported as not matching.
    Fnv h;
    h.Text(saveHash);
    h.Text(actorsHash);
    report["saveHash"] = saveHash;
    report["actorsHash"] = actorsHash;
    report["stateHash"] = h.Hex();
    // Added after the replay object is in the report, since it becomes a member of it. A recording
    // that lost its end line has no hash to agree with, so this is false.
    if (replay_) report["replay"]["matches"] = replay_->stateHash() == h.Hex();
    return report;
}
