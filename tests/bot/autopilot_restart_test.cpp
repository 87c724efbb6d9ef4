// A restart changes nothing the player owns: one autopilot run from a new game on the shipped level, quit
// and started again at many points of its first hour (inside every tutorial stage, while pads are half
// paid, and every six minutes).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bot/autopilot.h"
#include "core/particles/particles_controller.h"
#include "core/save/save_controller.h"
#include "customers/lobby_machine.h"
#include "customers/zone_visitor_links.h"
#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "economy/upgrade_type.h"
#include "economy/upgrades_controller.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/shop_links.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "sim/sim_run.h"
#include "staff/cashier_worker_behaviour.h"
#include "support/temp_dir.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"

namespace {

using S = TutorialStage;

/// One thing the player can pay into, as the player sees it.
struct Purchasable {
    std::string key;
    /// "zone", "table", "cashier" or "upgrade" (a bought object's upgrade pad).
    std::string kind;
    IPurchaseObject* object = nullptr;
    PurchaseAreaBehaviour* pad = nullptr;
    bool HalfPaid() const {
        if (!object || !pad) return false;
        const int paid =
            kind == "upgrade" ? object->UpgradePlacedCurrencyAmount() : object->PlacedCurrencyAmount();
        const int price = kind == "upgrade" ? object->UpgradePriceAmount() : object->PriceAmount();
        return paid > 0 && paid < price;
    }
    bool Payable() const { return pad && pad->gameObject().activeInHierarchy() && !pad->IsBlocked(); }
};

std::string NameOf(const platform::Component& component, int zone) {
    return "zone " + std::to_string(zone) + " " + component.gameObject().name();
}

/// Every table-like object of a zone once: its purchase order, desks, automatic machine and dispensers.
std::vector<TableBehaviour*> TablesOf(const Zone& zone) {
    std::vector<TableBehaviour*> tables;
    auto add = [&tables](TableBehaviour* table) {
        if (table && std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
    };
    for (TableBehaviour* table : zone.tableBehave) add(table);
    for (TableBehaviour* desk : zone.secretaryBehaviours) add(desk);
    add(zone.AutoMachine);
    for (DispenserBuilding* dispenser : zone.dispensers) add(dispenser);
    return tables;
}

std::vector<CashierWorkerBehaviour*> CashiersOf(const Zone& zone) {
    std::vector<CashierWorkerBehaviour*> cashiers;
    if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(&zone))
        for (const CashCounterLink& link : links->takeawayCounter)
            if (auto* counter = dynamic_cast<TakeawayCounterBehaviour*>(link.counter))
                if (counter->cashierWorker) cashiers.push_back(counter->cashierWorker);
    return cashiers;
}

std::vector<Purchasable> Purchasables(const Level& level) {
    std::vector<Purchasable> all;
    for (Zone* zone : level.zones) {
        all.push_back({"zone " + std::to_string(zone->id), "zone", zone, zone->zonePurchaseBehaviour});
        for (TableBehaviour* table : TablesOf(*zone)) {
            all.push_back({NameOf(*table, zone->id), "table", table, table->GetPurchaseAreaBehaviour()});
            all.push_back(
                {NameOf(*table, zone->id) + " upgrade", "upgrade", table, table->GetUpgradeAreaBehaviour()});
        }
        for (CashierWorkerBehaviour* cashier : CashiersOf(*zone))
            all.push_back({NameOf(*cashier, zone->id), "cashier", cashier, cashier->purchaseAreaBehaviour});
    }
    return all;
}

/// What the player owns, by name: a restart must give back exactly this.
std::map<std::string, std::string> Possessions(const Level& level) {
    std::map<std::string, std::string> owned;
    owned["wallet money"] = std::to_string(CurrenciesController::Get(Currency::Type::Money));
    owned["wallet skip-its"] = std::to_string(CurrenciesController::Get(Currency::Type::SkipIt));
    owned["tutorial stage"] = TutorialStageName(TutorialController::CurrentTutorialStage());
    for (const auto& upgrade : UpgradesController::ActiveUpgrades())
        owned["upgrade " + Velmora::Upgrades::UpgradeTypeName(upgrade->UpgradeType())] =
            std::to_string(upgrade->UpgradeLevel());
    for (Zone* zone : level.zones) {
        const std::string z = "zone " + std::to_string(zone->id);
        owned[z + " opened"] = std::to_string(zone->isOpened);
        owned[z + " paid"] = std::to_string(zone->placedCurrencyAmount);
        owned[z + " workers hired"] = std::to_string(zone->nurseZoneSettings.openedNurses);
        owned[z + " worker speed level"] = std::to_string(zone->_NupgradeSave.SpeedUpgradeLevel);
        owned[z + " worker strength level"] = std::to_string(zone->_NupgradeSave.StrengthUpgradeLevel);
        for (TableBehaviour* table : TablesOf(*zone)) {
            const std::string t = NameOf(*table, zone->id);
            if (auto* dispenser = dynamic_cast<DispenserBuilding*>(table)) {
                const DispenserBuilding::SaveData record = dispenser->SaveRecord();
                owned[t + " opened"] = std::to_string(record.isOpened);
                owned[t + " paid"] = std::to_string(record.placedCurrencyAmount);
                owned[t + " upgrade level"] = std::to_string(record.upgradeLevel);
                owned[t + " upgrade paid"] = std::to_string(record.upgradePlacedCurrencyAmount);
                continue;
            }
            const TableSaveData record = table->Save();
            owned[t + " opened"] = std::to_string(record.isOpened);
            owned[t + " paid"] = std::to_string(record.placedCurrencyAmount);
            owned[t + " upgrade level"] = std::to_string(record.upgradeLevel);
            owned[t + " upgrade paid"] = std::to_string(record.upgradePlacedCurrencyAmount);
            owned[t + " pile"] = std::to_string(record.moneyStackAmount);
            if (auto* machine = dynamic_cast<LobbyMachine*>(table->lobbyMachine)) {
                const LobbyMachineSaveData stock = machine->Save();
                owned[t + " machine stock"] = std::to_string(stock.itemsAvailCount) + " shown, " +
                                              std::to_string(stock.itemCount) + " kept";
            }
            if (auto* rack = dynamic_cast<StoreStallBehaviour*>(table)) {
                std::string shelf;
                if (rack->storageContainerTea)
                    for (platform::Transform* item : rack->storageContainerTea->children())
                        shelf += ItemTypeName(ShopLinks::TypeOf(item->gameObject())) + " ";
                // What lies on the shelf; its counter lags behind an item still flying onto it.
                owned[t + " rack stock"] = shelf;
            }
        }
        for (CashierWorkerBehaviour* cashier : CashiersOf(*zone)) {
            const std::string c = NameOf(*cashier, zone->id);
            owned[c + " hired"] = std::to_string(cashier->IsOpened());
            owned[c + " paid"] = std::to_string(cashier->PlacedCurrencyAmount());
        }
    }
    return owned;
}

int SoundsPlayed(const std::string& name) {
    const auto& played = platform::AudioController::PlayedSounds();
    return static_cast<int>(std::count_if(
        played.begin(), played.end(), [&name](const platform::PlayedSound& s) { return s.name == name; }));
}

/// The pads the player could pay into now, and whether each one's object is bought.
std::map<std::string, bool> PayablePads(const Level& level) {
    std::map<std::string, bool> payable;
    for (const Purchasable& p : Purchasables(level))
        if (p.Payable()) payable[p.key] = true;
    return payable;
}

bool Bought(const Level& level, const std::string& key) {
    for (const Purchasable& p : Purchasables(level))
        if (p.key == key) return p.kind != "upgrade" && p.object->IsOpened();
    return false;
}

/// What a start must not play again: the effects of an opening and the report's unlock list.
struct OpeningEffects {
    int confetti = 0;
    int openSounds = 0;
    int pulses = 0;
    std::size_t unlocks = 0;
    static OpeningEffects Now(SimRun& run) {
        const platform::Sounds& sounds = platform::AudioController::GetSounds();
        return {Velmora::ParticlesController::PlayCount("Table Confetti"),
                SoundsPlayed(sounds.tableOpenSound.name) + SoundsPlayed(sounds.locationOpenSound.name),
                platform::Haptics::PulseCount(), run.Report()["unlocks"].size()};
    }
};

/// The autopilot plays; after a restart it waits until the test has looked at the restored game.
class Player : public SimDriver {
public:
    void BeforeFrame(platform::Engine&, long long) override {}
    void OnRestart(platform::Engine& engine) override { Autopilot::Attach(engine).SetEnabled(false); }
};

class AutopilotRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }

    /// Quits at this frame's save point, starts again on the same folder and checks that the player got
    /// back everything it had; then the autopilot plays on.
    void RestartAndCompare(SimRun& run, const std::string& why) {
        SCOPED_TRACE("restart at " + std::to_string(static_cast<int>(run.simSeconds())) + " s: " + why);
        reasons.push_back(why);
        const std::map<std::string, std::string> before = Possessions(*LevelController::CurrentLevel());
        const std::map<std::string, bool> payableBefore = PayablePads(*LevelController::CurrentLevel());
        const std::size_t unlocksBefore = run.Report()["unlocks"].size();
        std::string error;
        ASSERT_TRUE(run.Restart(error)) << error;
        for (int i = 0;
             i < 600 && !(LevelController::CurrentLevel() && Velmora::SaveController::IsSaveLoaded() &&
                          Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated());
             ++i)
            run.RunFrames(1);
        const Level* level = LevelController::CurrentLevel();
        ASSERT_NE(level, nullptr) << "the level never came up";

        const std::map<std::string, std::string> after = Possessions(*level);
        for (const auto& [key, value] : before) {
            auto it = after.find(key);
            EXPECT_TRUE(it != after.end() && it->second == value)
                << key << ": " << value << " before, " << (it == after.end() ? "missing" : it->second)
                << " after";
        }
        // Everything restored is in place by the frame the level is up: nothing of it may open again.
        const OpeningEffects atStart = OpeningEffects::Now(run);
        EXPECT_EQ(atStart.confetti, 0) << "an opening replayed its confetti";
        EXPECT_EQ(atStart.openSounds, 0) << "an opening replayed its sound";
        EXPECT_EQ(atStart.pulses, 0) << "a purchase pulse replayed";
        EXPECT_EQ(atStart.unlocks, unlocksBefore) << "something was listed as unlocked again";

        // The delayed parts of a start (pads popping in, the stage's entry) have had their time. The player
        // starts beside the shop's pad and may pay into it meanwhile, as a player would.
        run.RunSeconds(SETTLE_SECONDS);
        const OpeningEffects settled = OpeningEffects::Now(run);
        if (settled.unlocks == unlocksBefore) {
            EXPECT_EQ(settled.confetti, 0) << "a delayed opening replayed";
        }
        const std::map<std::string, bool> payableAfter = PayablePads(*level);
        for (const auto& [key, unused] : payableBefore)
            EXPECT_TRUE(payableAfter.count(key) || Bought(*level, key))
                << key << " could be paid into before and cannot after";
        Autopilot::Attach(run.engine());
    }

    static constexpr float SETTLE_SECONDS = 4.0f;
    std::vector<std::string> reasons;
};

TEST_F(AutopilotRestartTest, EveryRestartOfTheFirstHourGivesBackWhatThePlayerOwned) {
    testing_support::TempDir dir;
    SimOptions options;
    options.session.dataDir = dir.path();
    options.session.newGame = true;
    options.session.seed = 5;
    SimRun run(options);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    Autopilot::Attach(run.engine());
    run.SetDriver(std::make_unique<Player>());

    constexpr double HOUR = 3600.0;
    constexpr double EVERY = 360.0;
    constexpr long long LOOK_FRAMES = 6;
    // A stage is restarted in once it has run long enough for its delayed entry steps.
    constexpr double IN_STAGE = 2.5;
    std::set<S> stagesRestarted;
    // How long the run stayed in each stage it went through, in one go at most.
    std::map<S, double> stageTime;
    std::set<std::string> halfPaidKinds;
    S stage = S::None;
    double stageSince = 0.0;
    double nextTimed = EVERY;
    auto restart = [&](const std::string& why) {
        stagesRestarted.insert(stage);
        RestartAndCompare(run, why);
    };
    while (run.simSeconds() < HOUR && !HasFatalFailure()) {
        run.RunFrames(1);
        const Level* level = LevelController::CurrentLevel();
        if (!level || !Velmora::SaveController::IsSaveLoaded()) continue;
        const S now = TutorialController::CurrentTutorialStage();
        if (now != stage) {
            stage = now;
            stageSince = run.simSeconds();
        }
        stageTime[stage] = std::max(stageTime[stage], run.simSeconds() - stageSince);
        if (!stagesRestarted.count(stage) && run.simSeconds() - stageSince >= IN_STAGE) {
            restart("inside " + std::string(TutorialStageName(stage)));
            continue;
        }
        // A payment takes half a second at least: a look every tenth of one sees each pad half paid.
        bool restarted = false;
        if (run.frames() % LOOK_FRAMES == 0)
            for (const Purchasable& p : Purchasables(*level)) {
                if (halfPaidKinds.count(p.kind) || !p.HalfPaid()) continue;
                halfPaidKinds.insert(p.kind);
                restart(p.key + " half paid");
                restarted = true;
                break;
            }
        if (restarted) continue;
        if (run.simSeconds() >= nextTimed) {
            nextTimed += EVERY;
            restart("on the clock");
        }
    }
    std::ostringstream list;
    for (const std::string& why : reasons) list << why << "; ";
    EXPECT_GE(reasons.size(), 12u) << list.str();
    // Lessons that end with a purchase are left at once when their object was bought ahead of them, so
    // only the ones the run stayed in can be restarted in; those that end otherwise always last.
    for (const auto& [seen, seconds] : stageTime)
        if (seconds >= IN_STAGE) {
            EXPECT_TRUE(stagesRestarted.count(seen))
                << "never restarted inside " << TutorialStageName(seen) << ": " << list.str();
        }
    for (S expected : {S::PickStartingMoney, S::OpenTeaShop, S::PickFirstItem, S::DeliverFirstItem,
                       S::ServeOrder, S::HireCashier, S::Done})
        EXPECT_TRUE(stagesRestarted.count(expected))
            << "never restarted inside " << TutorialStageName(expected) << ": " << list.str();
    for (const char* kind : {"zone", "table", "cashier"})
        EXPECT_TRUE(halfPaidKinds.count(kind))
            << "never restarted with a " << kind << " pad half paid: " << list.str();
    EXPECT_TRUE(run.Report()["problems"].empty()) << run.Report()["problems"].dump(2);
    EXPECT_TRUE(run.Finish(error)) << error;
}

}  // namespace
