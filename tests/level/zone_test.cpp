#include <gtest/gtest.h>

#include <filesystem>

#include "core/save/record_json.h"
#include "level/level_fixture.h"
#include "level/zone_links.h"
#include "platform/log.h"
#include "platform/ui/text.h"

namespace {

using level_testing::LevelFixture;
using level_testing::LevelShape;

/// A saved zone with its first `bought` tables opened.
ZoneSave OpenZoneSave(int id, int tables, int bought) {
    // With 3 tables and 1 bought, table 0 is opened and unlocked, table 1 only unlocked, table 2
    // neither. This is the state play leaves behind, as each bought table unlocks the next.
    ZoneSave save;
    save.id = id;
    save.isOpened = true;
    for (int i = 0; i < tables; ++i) {
        TableSaveData table;
        table.isOpened = i < bought;
        // One further than the opened tables, for the one now on offer; when all are bought there
        // is none left to offer.
        table.isUnlocked = i <= bought;
        save.tableBehave.push_back(table);
    }
    return save;
}

// A level whose record is filled before the level controller reads it, as a save from an earlier run.
class RestoredLevelTest : public LevelFixture {
protected:
    // Boot calls this after the save controller is up and before the level controller initialises,
    // the only point where the record can be replaced and still be read as an old save. An empty
    // list leaves the record as it is.
    void BeforeInitialise() override {
        if (!restore.empty()) Record().ZoneSaves = restore;
    }
    std::vector<ZoneSave> restore;
};

// The next zone's pad is offered by one rule, in play as after a restart: once the share of the zone's
// tables bought passes 35 % (zone 0). A restart must never take away a pad the player could pay into.
TEST_F(LevelFixture, ARestartOffersTheNextZonesPadByTheRuleThatOfferedItInPlay) {
    struct Case {
        int bought;
        bool padBlocked;
    };
    // 3 of 10 is not above 35 %, 4 of 10 is.
    for (const Case c : {Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.bought);
        LevelShape tenTables;
        tenTables.tablePrices[0].assign(10, 1);
        BootLevel(tenTables);
        CurrenciesController::Add(Currency::Type::Money, 100);
        PayAt(*ZoneAt(0).zonePurchaseBehaviour, ZoneAt(0));
        Settle();
        for (int i = 0; i < c.bought; ++i) {
            ASSERT_NE(TableAt(0, i).GetPurchaseAreaBehaviour(), nullptr) << i;
            PayAt(*TableAt(0, i).GetPurchaseAreaBehaviour(), TableAt(0, i));
            Settle();
        }
        ASSERT_NE(ZoneAt(1).zonePurchaseBehaviour, nullptr);
        EXPECT_EQ(ZoneAt(1).zonePurchaseBehaviour->IsBlocked(), c.padBlocked) << "in play";

        RestartGame();
        EXPECT_EQ(ZoneAt(0).unlockableTables, c.bought);
        ASSERT_NE(ZoneAt(1).zonePurchaseBehaviour, nullptr);
        EXPECT_EQ(ZoneAt(1).zonePurchaseBehaviour->IsBlocked(), c.padBlocked) << "after a restart";
        EXPECT_EQ(ZoneAt(0).zonePurchaseCases[1].canBeUnlock, !c.padBlocked);
        Velmora::SaveController::WaitForWrites();
        Restart();
        // The next case is a new game.
        for (const auto& file : std::filesystem::directory_iterator(dataDir()))
            std::filesystem::remove_all(file);
    }
}

// [rack, rack, big table] with the first bought: the big table is offered with the rack before it, after a
// restart as in play.
TEST_F(RestoredLevelTest, ABigTableNextToTheLastUnlockedOneIsOfferedAfterARestore) {
    decorateLevel = [](Level& built) { built.zones[0]->tableBehave[2]->tableType = TableType::FourChairs; };
    // Only table 0 is opened and table 1 unlocked in this record, so the unlocked state of table 2
    // below cannot have been read from it; the restore itself must add it.
    restore = {OpenZoneSave(0, 3, 1)};
    BootLevel();
    EXPECT_TRUE(TableAt(0, 0).IsOpened());
    EXPECT_TRUE(TableAt(0, 1).IsUnlocked());
    EXPECT_TRUE(TableAt(0, 2).IsUnlocked());
    ASSERT_NE(TableAt(0, 2).GetPurchaseAreaBehaviour(), nullptr);
    EXPECT_FALSE(TableAt(0, 2).GetPurchaseAreaBehaviour()->IsBlocked());
}

// A bought lobby machine is paid for: its table's record is kept like any other, so a restart shows
// it bought (it used to be written as an empty entry and came back for sale).
TEST_F(RestoredLevelTest, ABoughtMachineTableIsStillBoughtAfterARestart) {
    decorateLevel = [](Level& built) { built.zones[0]->tableBehave[1]->isMachine = true; };
    // Two bought tables put the machine, at index 1, among those already paid for.
    restore = {OpenZoneSave(0, 3, 2)};
    BootLevel();
    ASSERT_TRUE(TableAt(0, 1).isMachine);
    EXPECT_TRUE(TableAt(0, 1).IsOpened()) << "read back from its own record";
    // Flush copies the live level into the record, so the write side is checked without a restart.
    Record().Flush();
    ASSERT_EQ(Record().ZoneSaves.size(), 2u);
    EXPECT_TRUE(Record().ZoneSaves[0].tableBehave[1].isOpened) << "and written back the same way";
}

TEST_F(RestoredLevelTest, SavesAreMatchedByZoneIdAndByPositionInsideAZone) {
    ZoneSave second = OpenZoneSave(1, 5, 1);  // more tables saved than the zone has
    second.placedCurrencyAmount = 30;
    second.nurseSettings.openedNurses = 2;
    second._workerLevelSave.StrengthUpgradeLevel = 3;
    second.lobbMachine.json = {{"availableItems", 4}};
    ZoneSave unknown = OpenZoneSave(7, 1, 1);
    ZoneSave first = OpenZoneSave(0, 1, 1);  // fewer tables saved than the zone has
    restore = {second, unknown, first};
    BootLevel();

    EXPECT_TRUE(ZoneAt(0).isOpened);
    EXPECT_TRUE(TableAt(0, 0).IsOpened());
    EXPECT_FALSE(TableAt(0, 1).IsOpened());
    EXPECT_TRUE(ZoneAt(1).isOpened);
    EXPECT_EQ(ZoneAt(1).placedCurrencyAmount, 30);
    EXPECT_TRUE(TableAt(1, 0).IsOpened());
    EXPECT_FALSE(TableAt(1, 1).IsOpened());
    EXPECT_EQ(ZoneAt(1).activeNursesAmount, 2) << "hired workers come back";
    EXPECT_EQ(ZoneAt(1)._NupgradeSave.StrengthUpgradeLevel, 3);

    // Written back: one entry per zone of the level, one table entry per table, other systems' entries
    // as they were read, and the record of a zone this level lacks after them, as it came.
    Record().Flush();
    ASSERT_EQ(Record().ZoneSaves.size(), 3u);
    EXPECT_EQ(Record().ZoneSaves[2].id, 7);
    EXPECT_EQ(Velmora::RecordJson::ToText(Record().ZoneSaves[2]), Velmora::RecordJson::ToText(unknown));
    EXPECT_EQ(Record().ZoneSaves[0].tableBehave.size(), 3u);
    EXPECT_EQ(Record().ZoneSaves[1].tableBehave.size(), 2u);
    EXPECT_EQ(Record().ZoneSaves[1].nurseSettings.openedNurses, 2);
    EXPECT_EQ(Record().ZoneSaves[1].lobbMachine.json.value("availableItems", 0), 4);
}

TEST_F(LevelFixture, AFreshGameShowsOnlyTheFirstZonesPad) {
    BootLevel();
    platform::Scene* scene = engine().scenes().GetSceneByName("TestLevel");
    ASSERT_NE(scene, nullptr) << "the level opens in a scene of its own";
    EXPECT_EQ(level->gameObject().scene(), scene);
    EXPECT_EQ(LevelController::Instance(), controller) << "beside the game scene, not in its place";
    EXPECT_FALSE(ZoneAt(0).isOpened);
    ASSERT_NE(ZoneAt(0).zonePurchaseBehaviour, nullptr);
    EXPECT_FALSE(ZoneAt(0).zonePurchaseBehaviour->IsBlocked());
    // The second pad does not exist at all yet; it appears, still blocked, once zone 0 is open.
    EXPECT_EQ(ZoneAt(1).zonePurchaseBehaviour, nullptr);
    for (TableBehaviour* table : ZoneAt(0).tableBehave) EXPECT_FALSE(table->IsOpened());
    EXPECT_TRUE(player->initialised);
    EXPECT_EQ(player->transform().position(), (platform::Vector3{0.0f, 0.0f, -25.0f}));
}

// The whole purchase order of a two-zone level, paid by the player, survives a restart.
TEST_F(LevelFixture, APlayerBuysBothZonesInOrderAndARestartReadsEverythingBack) {
    BootLevel();
    CurrenciesController::Add(Currency::Type::Money, 1000);

    // The price of 5 goes in as 1, 2 and 2: the third step would be 3, but only 2 are still owed.
    PayAt(*ZoneAt(0).zonePurchaseBehaviour, ZoneAt(0));
    ASSERT_TRUE(ZoneAt(0).isOpened);
    Settle();
    EXPECT_EQ(ZoneAt(0).zonePurchaseBehaviour, nullptr) << "the zone's pad is retired";
    ASSERT_NE(ZoneAt(1).zonePurchaseBehaviour, nullptr);
    EXPECT_TRUE(ZoneAt(1).zonePurchaseBehaviour->IsBlocked()) << "the next zone waits for tables";
    EXPECT_TRUE(TableAt(0, 0).IsUnlocked());
    EXPECT_FALSE(TableAt(0, 1).IsUnlocked());

    // Tables open in purchase order, each unlocking the next; two of three (67 % > 35 %) unlock zone 1.
    for (int i = 0; i < 2; ++i) {
        // The pad is asked for anew in each round, because a table's pad is there only once the
        // table before it has been bought.
        PurchaseAreaBehaviour* pad = TableAt(0, i).GetPurchaseAreaBehaviour();
        ASSERT_NE(pad, nullptr) << "table " << i;
        PayAt(*pad, TableAt(0, i));
        Settle();
        ASSERT_TRUE(TableAt(0, i).IsOpened());
        EXPECT_TRUE(TableAt(0, i + 1).IsUnlocked());
    }
    // One table of three would be 33 %, short of the 35 % needed, so it is the second purchase
    // that lifts the block.
    EXPECT_FALSE(ZoneAt(1).zonePurchaseBehaviour->IsBlocked());

    PayAt(*ZoneAt(1).zonePurchaseBehaviour, ZoneAt(1));
    ASSERT_TRUE(ZoneAt(1).isOpened);
    Settle();
    PayAt(*TableAt(1, 0).GetPurchaseAreaBehaviour(), TableAt(1, 0));
    Settle();
    ASSERT_TRUE(TableAt(1, 0).IsOpened());
    const int money = CurrenciesController::Get(Currency::Type::Money);
    // Zone 0, two of its tables, zone 1 and its first table come to 75, leaving 925. Any other sum
    // means a pad took too much or charged twice.
    EXPECT_EQ(money, 1000 - 5 - 10 - 10 - 30 - 20);

    // Saves, then builds a new engine and level; references taken from the old level are dead
    // after this.
    RestartGame();
    EXPECT_TRUE(ZoneAt(0).isOpened);
    EXPECT_TRUE(ZoneAt(1).isOpened);
    EXPECT_EQ(ZoneAt(0).zonePurchaseBehaviour, nullptr);
    EXPECT_EQ(ZoneAt(1).zonePurchaseBehaviour, nullptr);
    EXPECT_TRUE(TableAt(0, 0).IsOpened());
    EXPECT_TRUE(TableAt(0, 1).IsOpened());
    EXPECT_FALSE(TableAt(0, 2).IsOpened());
    EXPECT_TRUE(TableAt(0, 2).IsUnlocked());
    EXPECT_TRUE(TableAt(1, 0).IsOpened());
    EXPECT_TRUE(TableAt(1, 1).IsUnlocked());
    // Restoring bought zones and tables neither charges for them again nor pays anything back.
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), money);
}

TEST_F(LevelFixture, AHalfPaidZoneKeepsItsPaymentAcrossARestart) {
    LevelShape shape;
    shape.zone0Price = 50;
    // Boot copies this shape into the fixture, and RestartGame boots with that copy, so the price
    // is still 50 after the restart.
    BootLevel(shape);
    CurrenciesController::Add(Currency::Type::Money, 20);
    // The wallet empties after 1, 2, 3, 4, 5 and a last 5, which makes 20 of 50. The zone cannot
    // open, so the wait ends by its limit of 3 seconds.
    PayAt(*ZoneAt(0).zonePurchaseBehaviour, ZoneAt(0), 3.0f);
    ASSERT_FALSE(ZoneAt(0).isOpened);
    EXPECT_EQ(ZoneAt(0).placedCurrencyAmount, 20);

    RestartGame();
    EXPECT_FALSE(ZoneAt(0).isOpened);
    EXPECT_EQ(ZoneAt(0).placedCurrencyAmount, 20);
    ASSERT_NE(ZoneAt(0).zonePurchaseBehaviour, nullptr);
    // The pad shows what is still owed, 50 - 20, not the full price.
    EXPECT_EQ(ZoneAt(0).zonePurchaseBehaviour->amountText->text, "30");
    // Paying into an open zone changes nothing.
    ZoneAt(1).isOpened = true;
    ZoneAt(1).PlaceCurrency(5);
    EXPECT_EQ(ZoneAt(1).placedCurrencyAmount, 0);
}

TEST_F(LevelFixture, WorkersAreHiredInOfferOrderAndPricedOneAndAHalfTimesThePreviousZone) {
    LevelShape shape;
    // Zone 1 lists only zeros, so the prices checked below must come from zone 0: 100, 200 and 300
    // times 1.5 give 150, 300 and 450.
    shape.nursePrices = {{100, 200, 300}, {0, 0, 0}};
    BootLevel(shape);
    EXPECT_EQ(ZoneAt(1).nurseZoneSettings.nurseSettings[0].price, 150);
    EXPECT_EQ(ZoneAt(1).nurseZoneSettings.nurseSettings[1].price, 300);
    EXPECT_EQ(ZoneAt(1).nurseZoneSettings.nurseSettings[2].price, 450);

    Zone& zone = ZoneAt(0);
    // Acts as half extents: a worker may stand up to 2 away from the idle point along x and up to
    // 3 along z.
    zone.nurseIdleZone = {2.0f, 3.0f};
    std::vector<int> shownCounts;
    ZoneLinks::OnWorkerCountShown.Add([&](Zone& z) { shownCounts.push_back(z.activeNursesAmount); });
    for (int hire = 0; hire < 3; ++hire) {
        // Asking for the offer does not take it; the UnlockNurse call that follows hires that same
        // worker and moves on to the next offer.
        const NurseSettings* offer = zone.GetNextNurseSettings();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->price, shape.nursePrices[0][static_cast<std::size_t>(hire)]);
        zone.UnlockNurse();
    }
    EXPECT_EQ(zone.GetNextNurseSettings(), nullptr) << "every offer is taken";
    // No frame runs between the hires, so each count is reported within the hire itself and
    // already includes the new worker.
    EXPECT_EQ(shownCounts, (std::vector<int>{1, 2, 3})) << "the HUD reads 3 / 3 after the third hire";
    ASSERT_EQ(zone.activeNursesAmount, 3);
    for (platform::GameObject* object : zone.activeNurseBehaviours) {
        auto* worker = object->GetComponent<level_testing::TestWorker>();
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(worker->zone, &zone);
        const platform::Vector3 offset = object->transform().position() - zone.nurseIdlePoint->position();
        EXPECT_LE(std::abs(offset.x), 2.0f);
        EXPECT_LE(std::abs(offset.z), 3.0f);
    }
    zone.nurseStrength = 4;
    // Setting the strength on the zone does not reach workers already hired; they read it again
    // when the level tells them to recalculate.
    level->RecalculateNurses();
    EXPECT_EQ(zone.activeNurseBehaviours[0]->GetComponent<level_testing::TestWorker>()->strength, 4);

    Record().Flush();
    EXPECT_EQ(Record().ZoneSaves[0].nurseSettings.openedNurses, 3);
}

TEST_F(LevelFixture, TheCustomerRegistryCountsEachCustomerOnce) {
    BootLevel();
    Zone& zone = ZoneAt(0);
    platform::GameObject& a = engine().CreateGameObject("A");
    platform::GameObject& b = engine().CreateGameObject("B");
    zone.AddTableCustomer(a);
    zone.AddTableCustomer(a);
    zone.AddTableCustomer(b);
    EXPECT_EQ(zone.TableCustomersAmount(), 2);
    zone.RemoveTableCustomer(a);
    // Removing a customer who is no longer listed changes nothing; b is still counted, so the
    // amount stays at 1.
    zone.RemoveTableCustomer(a);
    EXPECT_EQ(zone.TableCustomersAmount(), 1);
}

TEST(ZoneSaveTest, RecordTextRoundTripsEveryMemberInOrder) {
    ZoneSave save;
    save.id = 2;
    save.placedCurrencyAmount = 7;
    save.isOpened = true;
    save.tableBehave.resize(2);
    save.tableBehave[1].isOpened = true;
    save.dispenserSettings.resize(1);
    save.dispenserSettings[0].json = {{"level", 3}};
    save._workerLevelSave.SpeedUpgradeLevel = 1;
    const std::string text = Velmora::RecordJson::ToText(save);
    EXPECT_EQ(text.rfind("{\"id\":2,\"placedCurrencyAmount\":7,\"isOpened\":true,\"tableBehave\":[", 0), 0u)
        << text;
    EXPECT_NE(text.find("\"lobbMachine\":{}"), std::string::npos) << "an absent entry is an empty object";

    ZoneSave back;
    Velmora::RecordReadReport report;
    ASSERT_TRUE(Velmora::RecordJson::FromText(text, back, report));
    EXPECT_TRUE(report.Ok()) << report.Summary();
    EXPECT_EQ(Velmora::RecordJson::ToText(back), text);
    EXPECT_TRUE(back.lobbMachine.Empty());
}

}  // namespace
