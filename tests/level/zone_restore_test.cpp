// What a zone's save brings back on the shipped level: a half-paid cashier, the stock of every bought lobby
// machine and of the racks, the dispensers opened with their racks, and none of their openings played again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/particles/particles_controller.h"
#include "core/save/save_controller.h"
#include "customers/lobby_machine.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_save.h"
#include "level/zone.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/text.h"
#include "shop/dispenser_building.h"
#include "shop/shop_links.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"

namespace {

class ZoneRestoreTest : public testing_support::ShippedLevelFixture {
protected:
    /// Quits with everything saved and starts the same game again.
    void Restart() {
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
        SessionOptions options;
        ASSERT_NO_FATAL_FAILURE(Boot(options));
    }
    Zone& ZoneAt(int id) { return *level->zones.at(static_cast<std::size_t>(id)); }
    CashierWorkerBehaviour& ShopCashier() {
        for (TableBehaviour* table : ZoneAt(0).tableBehave)
            if (auto* counter = dynamic_cast<TakeawayCounterBehaviour*>(table))
                if (counter->cashierWorker) return *counter->cashierWorker;
        throw std::runtime_error("the shop has no cashier");
    }
    std::vector<LobbyMachine*> Machines() {
        std::vector<LobbyMachine*> machines;
        for (Zone* zone : level->zones) {
            for (TableBehaviour* table : zone->tableBehave)
                if (auto* machine = table ? dynamic_cast<LobbyMachine*>(table->lobbyMachine) : nullptr)
                    machines.push_back(machine);
            if (zone->AutoMachine)
                if (auto* machine = zone->AutoMachine->GetComponent<LobbyMachine>())
                    machines.push_back(machine);
        }
        return machines;
    }
};

TEST_F(ZoneRestoreTest, AHalfPaidCashierKeepsItsPaymentAndItsPadAcrossARestart) {
    CashierWorkerBehaviour& cashier = ShopCashier();
    ASSERT_EQ(cashier.PriceAmount(), 250);
    cashier.PlaceCurrency(120);
    Restart();
    CashierWorkerBehaviour& restored = ShopCashier();
    EXPECT_FALSE(restored.IsOpened());
    EXPECT_EQ(restored.PlacedCurrencyAmount(), 120);
    ASSERT_NE(restored.purchaseAreaBehaviour, nullptr);
    EXPECT_FALSE(restored.purchaseAreaBehaviour->IsBlocked()) << "still for hire";
    EXPECT_EQ(restored.purchaseAreaBehaviour->amountText->text, "130");
}

// Every machine keeps what it holds (one taken from each, one emptied), every rack its shelf, and the
// restart plays no opening again: no confetti, no purchase pulse.
TEST_F(ZoneRestoreTest, BoughtMachinesAndRacksKeepTheirStockAndNothingOpensAgain) {
    BuyEverything();
    std::vector<LobbyMachine*> machines = Machines();
    ASSERT_EQ(machines.size(), 8u) << "the claw machine, six arcade machines and the prize tower";
    for (LobbyMachine* machine : machines) {
        ASSERT_FALSE(machine->IsEmptyCheck()) << machine->name() << " is stocked when bought";
        machine->GetItem(nullptr, nullptr);
    }
    while (!machines.back()->IsEmptyCheck()) machines.back()->GetItem(nullptr, nullptr);
    std::vector<LobbyMachineSaveData> stock;
    for (LobbyMachine* machine : machines) stock.push_back(machine->Save());

    StoreStallBehaviour* rack = ZoneAt(0).storeStallBehaviours.at(0);
    ASSERT_NE(rack, nullptr);
    const std::vector<Item::Type> shelf = rack->Stock();
    for (int i = 0; i < 3; ++i) {
        platform::GameObject* toy = ShopLinks::TakeItem(Item::Type::OctopusToy);
        ASSERT_NE(toy, nullptr);
        toy->transform().SetParent(rack->storageContainerTea, false);
        ++rack->itemCount;
    }
    const std::vector<Item::Type> stocked = rack->Stock();
    ASSERT_EQ(stocked.size(), shelf.size() + 3);

    Restart();
    machines = Machines();
    ASSERT_EQ(machines.size(), stock.size());
    for (std::size_t i = 0; i < machines.size(); ++i) {
        SCOPED_TRACE(machines[i]->name());
        EXPECT_EQ(machines[i]->Save().itemCount, stock[i].itemCount);
        EXPECT_EQ(machines[i]->Save().itemsAvailCount, stock[i].itemsAvailCount);
    }
    EXPECT_TRUE(machines.back()->IsEmptyCheck()) << "an emptied machine still asks for a refill";
    rack = ZoneAt(0).storeStallBehaviours.at(0);
    EXPECT_EQ(rack->Stock(), stocked);
    EXPECT_EQ(rack->itemCount, static_cast<int>(stocked.size()));
    EXPECT_TRUE(rack->HasRequiredOrder(Item::Type::OctopusToy)) << "customers find the restored toys";

    for (Zone* zone : level->zones)
        for (DispenserBuilding* dispenser : zone->dispensers)
            EXPECT_TRUE(dispenser->IsOpened()) << dispenser->name();
    EXPECT_EQ(Velmora::ParticlesController::PlayCount("Table Confetti"), 0);
    EXPECT_EQ(platform::Haptics::PulseCount(), 0);
}

// A save written before dispensers kept their records: racks bought then open their dispensers again
// without a second purchase.
TEST_F(ZoneRestoreTest, ASaveWithoutDispenserRecordsOpensTheBoughtRacksDispensersQuietly) {
    BuyEverything();
    LevelSave& record = *Velmora::SaveController::GetSaveObject<LevelSave>("level");
    // A last copy of the zones, which then no longer write over it: the record goes out as edited.
    record.UnlinkZones();
    for (ZoneSave& zone : record.ZoneSaves) zone.dispenserSettings.clear();
    Velmora::SaveController::ForceSave();
    Velmora::SaveController::WaitForWrites();
    SessionOptions options;
    ASSERT_NO_FATAL_FAILURE(Boot(options));
    for (Zone* zone : level->zones)
        for (DispenserBuilding* dispenser : zone->dispensers)
            EXPECT_TRUE(dispenser->IsOpened()) << dispenser->name();
    EXPECT_EQ(Velmora::ParticlesController::PlayCount("Table Confetti"), 0);
}

}  // namespace
