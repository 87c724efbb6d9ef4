/*
 * Tests how the purchasable objects of a zone go on sale, are paid for, open, offer the next ones,
 * save themselves and handle trash. Most tests build a small zone in purchase order, buy from it
 * and compare the unlocked flags, the pads and the zone's counters. Buying has two parts: the
 * purchase opens the object at once, but the next ones are offered only when its model has grown
 * in, so frames must run before the chain is checked. The tutorial's stage is shared by the whole
 * program and is set before the purchase it should affect.
 */
#include "tables/table_behaviour.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/data/data_file.h"
#include "core/save/record_fields.h"
#include "core/save/record_json.h"
#include "core/save/save_object.h"
#include "platform/log.h"
#include "tables/table_fixture.h"
#include "tables/table_player.h"
#include "tutorial/tutorial_controller.h"

namespace {

using platform::Vector3;
using table_testing::PurchaseFixture;
using table_testing::ScriptedPayer;
using table_testing::StandInZone;

/// The zone's record as a test keeps it: the objects' records, copied in before every save.
struct TestZoneSave : Velmora::ISaveObject {
    std::vector<TableSaveData> tables;
    // Not owned. The list has to be filled again whenever the zone is rebuilt, or a save would
    // read objects that are gone.
    std::vector<TableBehaviour*> live;
    void Flush() override {
        // The records are rebuilt from scratch, so saving twice doesn't list the objects twice.
        tables.clear();
        for (TableBehaviour* table : live) tables.push_back(table->Save());
    }
    // Only `tables` is written, so after a restart `live` starts out empty.
    TOYSHOP_RECORD_FIELDS(tables)
};

class TableTest : public PurchaseFixture {
protected:
    /// A zone of `types.size()` objects in purchase order, 12 units apart, initialised as at level start.
    void BuildZone(int id, const std::vector<TableType>& types, int cases = 0) {
        // A fresh zone each time, so a test can call this repeatedly in a loop without counters or
        // objects left from the round before. Positions follow the index: x is 0, 12, 24 and so
        // on, at z 40, with a price of 10 each.
        zone = StandInZone{};
        zone.id = id;
        zone.SetCases(cases);
        for (std::size_t i = 0; i < types.size(); ++i)
            zone.tableBehave.push_back(&CreateTable("Table" + std::to_string(i),
                                                    {12.0f * static_cast<float>(i), 0, 40}, 10, types[i]));
        // Runs only when the list is complete, because what goes on sale depends on an object's
        // place in it.
        zone.InitialiseTables();
    }
    TableBehaviour& At(int i) { return *zone.tableBehave[static_cast<std::size_t>(i)]; }
    /// Pays the object's full price and lets its opening animation finish.
    void Buy(int i) {
        TableBehaviour& table = At(i);
        // Pays only what is still missing: with 4 of 10 already placed it adds 6.
        table.PlaceCurrency(table.priceAmount - table.placedCurrencyAmount);
        table.OnPurchaseCompleted();
        // The next objects are unlocked at the end of the grow-in, so without this wait Unlocked()
        // would still show the state before the purchase.
        Step(0.5f);
    }
    std::vector<bool> Unlocked() {
        std::vector<bool> out;
        for (TableBehaviour* table : zone.tableBehave) out.push_back(table->IsUnlocked());
        return out;
    }

    StandInZone zone;
};

TEST_F(TableTest, AtLevelStartOnlyTheFirstObjectIsOnSaleAndEachHasItsOwnPad) {
    BuildZone(1, {TableType::None, TableType::None, TableType::None});
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(At(i).gameObject().activeSelf()) << "unsold objects are hidden";
        ASSERT_NE(At(i).GetPurchaseAreaBehaviour(), nullptr);
        // Every unsold object has a pad from the start, but only the first one's takes money.
        EXPECT_EQ(At(i).GetPurchaseAreaBehaviour()->IsBlocked(), i > 0);
        EXPECT_EQ(At(i).GetPurchaseAreaBehaviour()->TargetPurchaseObject(), &At(i));
    }
    const Vector3 padAt = At(1).GetPurchaseAreaBehaviour()->transform().position();
    EXPECT_FLOAT_EQ(padAt.x, 12.0f);
    EXPECT_FLOAT_EQ(padAt.z, 40.0f);
}

TEST_F(TableTest, OpeningAnObjectOffersTheNextAndABigTableComesWithTheOneBeforeIt) {
    struct Case {
        const char* name;
        std::vector<TableType> order;
        // The expected unlocked flags of all three objects once the first has been bought.
        std::vector<bool> afterFirst;
    };
    const Case cases[] = {
        {"rack, rack, big table",
         {TableType::None, TableType::None, TableType::FourChairs},
         {true, true, true}},
        {"rack, two-chair table, big table",
         {TableType::None, TableType::TwoChairs, TableType::SofaTable},
         {true, true, false}},
        {"rack, rack, rack", {TableType::None, TableType::None, TableType::None}, {true, true, false}},
    };
    // Buying the first object always offers the second. The third comes along only in the first
    // case, a four-chair table right behind a rack; the sofa table behind a two-chair table and
    // the third plain rack both wait their turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildZone(1, c.order);
        Buy(0);
        EXPECT_TRUE(At(0).IsOpened());
        EXPECT_EQ(zone.unlockableTables, 1);
        EXPECT_EQ(Unlocked(), c.afterFirst);
        // The pad must agree with the flag: an object on sale has an open pad, a waiting one a
        // blocked pad.
        EXPECT_EQ(At(2).GetPurchaseAreaBehaviour()->IsBlocked(), !c.afterFirst[2]);
    }
}

TEST_F(TableTest, TheNextZonesPadUnlocksAbove35PercentInZone0AndAbove20ElsewhereOnlyOnce) {
    struct Case {
        int zoneId;
        int caseIndex;
        int unlockedAfterOpened;
    };
    // With ten objects each purchase is 10 percent. Zone 0 needs more than 35, so 3 opened (30)
    // are too few and 4 (40) suffice. The other zones need more than 20, so exactly 2 are too few
    // and 3 suffice.
    for (const Case c : {Case{0, 1, 4}, Case{1, 0, 3}, Case{2, 0, 3}}) {
        SCOPED_TRACE("zone " + std::to_string(c.zoneId));
        BuildZone(c.zoneId, std::vector<TableType>(10, TableType::None), 2);
        // Goes on past the threshold to 6 opened, where the count must still be 1; a count raised
        // by each later purchase would fail here.
        for (int opened = 1; opened <= 6; ++opened) {
            Buy(opened - 1);
            EXPECT_EQ(zone.caseUnlocks[static_cast<std::size_t>(c.caseIndex)],
                      opened >= c.unlockedAfterOpened ? 1 : 0)
                << opened << " opened";
        }
        // Zone 0 unlocks case 1 and the other zones case 0, and the case not meant must stay
        // untouched.
        EXPECT_EQ(zone.caseUnlocks[static_cast<std::size_t>(1 - c.caseIndex)], 0);
    }
}

TEST_F(TableTest, WhileTheFirstItemIsToBePickedTheNextObjectIsHeldBack) {
    // Set before the purchase, as the stage decides what opening the first object offers. Only the
    // direct successor is held back; the big table behind it is offered all the same.
    TutorialController::EnableTutorial(TutorialStage::PickFirstItem);
    BuildZone(1, {TableType::None, TableType::None, TableType::FourChairs});
    Buy(0);
    EXPECT_FALSE(At(1).IsUnlocked()) << "held back until the first item is picked";
    EXPECT_TRUE(At(2).IsUnlocked()) << "the big table after it is still offered";

    // One stage later the same purchase offers the second object as usual.
    TutorialController::EnableTutorial(TutorialStage::DeliverFirstItem);
    BuildZone(1, {TableType::None, TableType::None, TableType::None});
    Buy(0);
    EXPECT_TRUE(At(1).IsUnlocked());
}

TEST_F(TableTest, AMachineNextInLineIsOfferedOnlyOnceTheTutorialIsDone) {
    for (const TutorialStage stage : {TutorialStage::UnlockSecondTable, TutorialStage::Done}) {
        SCOPED_TRACE(std::string(TutorialStageName(stage)));
        TutorialController::EnableTutorial(stage);
        BuildZone(1, {TableType::None, TableType::None, TableType::None});
        // Marked after the zone is built, which is early enough because the chain looks at it when
        // object 0 opens. A plain object in third place would wait in both rounds, so with Done it
        // is this mark that lets it be offered early.
        At(2).isMachine = true;
        Buy(0);
        EXPECT_EQ(At(2).IsUnlocked(), stage == TutorialStage::Done);
    }
}

TEST_F(TableTest, PurchaseOpensWithTheGrowInRetiresThePadAndPayingAfterwardsChangesNothing) {
    BuildZone(1, {TableType::None, TableType::None});
    int purchases = 0;
    TableLinks::OnTablePurchaseCompleted.Add([&](TableBehaviour&) { ++purchases; });
    TableBehaviour& table = At(0);
    // Kept from before the purchase, since the table lets go of its pad on completion and the
    // getter then returns null.
    PurchaseAreaBehaviour* pad = table.GetPurchaseAreaBehaviour();

    table.PlaceCurrency(10);
    table.OnPurchaseCompleted();
    EXPECT_TRUE(table.IsOpened());
    EXPECT_TRUE(table.gameObject().activeSelf());
    // The object is active at once but its model starts at scale 0 and grows to 2, so for a moment
    // the table is open and not yet visible.
    EXPECT_FLOAT_EQ(table.graphicsObject->transform().localScale().x, 0.0f);
    EXPECT_EQ(table.GetPurchaseAreaBehaviour(), nullptr)
        << "a pad back in the pool is not this table's any more";
    EXPECT_EQ(zone.unlockableTables, 0) << "the chain runs when the model has grown in";
    EXPECT_EQ(purchases, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(table.graphicsObject->transform().localScale().x, 2.0f);
    EXPECT_EQ(zone.unlockableTables, 1);
    EXPECT_FALSE(pad->gameObject().activeSelf());

    // The old pad may already serve another object, so a sold table must not block it. The
    // payment, ad and activation calls that follow must not count either: the paid total stays 10
    // and the table has opened once.
    table.Lock();
    EXPECT_FALSE(pad->IsBlocked()) << "locking a sold table does not reach its old pad";
    table.PlaceCurrency(5);
    table.FillRewardedAdSlider(50.0f);
    table.ActivateWithAnimation();
    EXPECT_EQ(table.placedCurrencyAmount, 10);
    EXPECT_EQ(table.tablesOpened, 1);
}

TEST_F(TableTest, ScriptedPlayerBuysTheFirstObjectThroughItsPad) {
    CurrenciesController::Add(Currency::Type::Money, 100);
    BuildZone(1, {TableType::None, TableType::None});
    At(0).priceAmount = 10;
    ScriptedPayer& player = CreatePlayer();
    MoveTo(player, At(0).GetPurchaseAreaBehaviour()->transform().position());
    // One second covers the payment, 100 - 10 = 90. The second object is checked only after
    // another half second, when the first has grown in.
    Step(1.0f);
    EXPECT_EQ(player.completions, 1);
    EXPECT_TRUE(At(0).IsOpened());
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 90);
    Step(0.5f);
    EXPECT_TRUE(At(1).IsUnlocked());
}

TEST_F(TableTest, AHalfPaidPriceIsShownAgainAfterARestart) {
    // Builds the zone as a game start does: fetch the record, create the objects, load them and
    // initialise. BuildZone has already initialised once without the loaded values, so the counter
    // is reset and the initialisation repeated. Running over the shorter of the two lists lets the
    // first boot work with an empty record.
    auto boot = [&] {
        auto* record = Velmora::SaveController::GetSaveObject<TestZoneSave>("test_zone");
        BuildZone(1, {TableType::None, TableType::None});
        for (std::size_t i = 0; i < record->tables.size() && i < zone.tableBehave.size(); ++i)
            zone.tableBehave[i]->Load(record->tables[i]);
        // Records are loaded before the zone initialises its objects.
        zone.unlockableTables = 0;
        zone.InitialiseTables();
        // Filled last, after loading, so a save from here on reads these objects.
        record->live = zone.tableBehave;
        return record;
    };
    CurrenciesController::Add(Currency::Type::Money, 45);
    boot();
    At(0).priceAmount = 100;
    // The pad was set up with the price of 10 from BuildZone, so the new price has to be handed to
    // it as well.
    At(0).GetPurchaseAreaBehaviour()->SetAmount(100);
    ScriptedPayer& player = CreatePlayer();
    MoveTo(player, At(0).GetPurchaseAreaBehaviour()->transform().position());
    // The wallet holds 45 against a price of 100, so payment stops partway and the table stays
    // unsold.
    Step(1.5f);
    ASSERT_EQ(At(0).placedCurrencyAmount, 45) << "the wallet ran dry at 45";
    EXPECT_TRUE(Velmora::SaveController::IsSaveRequired());
    Velmora::SaveController::ForceSave();

    RestartGame();
    boot();
    At(0).priceAmount = 100;  // layout data comes back with the scene, paid totals with the save
    // boot() has created the table with the price 10 again. With the price back at 100, the
    // counter is reset and the zone initialised once more, so the pad works out the rest: 100 - 45
    // = 55 to pay and a fill of 0.45.
    At(0).zone->UnlockableTables() = 0;
    zone.InitialiseTables();
    EXPECT_EQ(At(0).PlacedCurrencyAmount(), 45);
    EXPECT_FALSE(At(0).IsOpened());
    PurchaseAreaBehaviour& pad = *At(0).GetPurchaseAreaBehaviour();
    EXPECT_EQ(AmountText(pad), "55");
    EXPECT_FLOAT_EQ(Fill(pad), 0.45f);
}

TEST_F(TableTest, SaveRecordRoundTripsInDeclarationOrder) {
    BuildZone(1, {TableType::None});
    TableBehaviour& table = At(0);
    // The values are chosen to be told apart in the text: 7 placed, opened but not unlocked, 33 on
    // the money stack. The 2 and the 9 don't come back, as a plain table's own record writes zeros
    // for its upgrade fields.
    table.Load(TableSaveData(7, true, false, 33, true, 2, 9));
    EXPECT_EQ(table.placedCurrencyAmount, 7);
    EXPECT_TRUE(table.isOpened);
    EXPECT_FALSE(table.isUnlocked);
    EXPECT_EQ(table.moneyStackAmount, 33);

    const std::string text = Velmora::RecordJson::ToText(table.Save());
    // Compares the exact text, so a renamed, added or moved field fails here.
    EXPECT_EQ(text, R"({"ID":0,"placedCurrencyAmount":7,"upgradeLevel":0,"upgradePlacedCurrencyAmount":0,)"
                    R"("isOpened":true,"isUnlocked":false,"moneyStackAmount":33,"isCashierOpened":false})");
    TableSaveData back;
    Velmora::RecordReadReport report;
    ASSERT_TRUE(Velmora::RecordJson::FromText(text, back, report));
    EXPECT_EQ(Velmora::RecordJson::ToText(back), text);
}

TEST_F(TableTest, TrashLaysFivePiecesShowsTwoKnocksChairsOverAndThePlayerPicksItUp) {
    // Plays the player's part: it counts the request and clears the table at once, without
    // carrying anything.
    struct Picker : platform::Component, TablePlayer {
        int picks = 0;
        void PickTrash(TableBehaviour& table, platform::SimpleCallback) override {
            ++picks;
            table.SetHasTrash(false);
            table.ResetChairs();
        }
    };
    std::vector<platform::GameObject*> pieces;
    // The table asks this hook for every piece. Each needs a child, because the table shows or
    // hides a piece through its first child.
    TableLinks::takeTrashPiece = [&] {
        platform::GameObject& piece = engine().CreateGameObject("Trash");
        engine().CreateGameObject("Model", &piece.transform());
        pieces.push_back(&piece);
        return &piece;
    };
    // Held by pointer so that it can be closed midway: the table has to be fully wired before the
    // scope ends, and Initialise comes after that.
    auto scope = std::make_unique<platform::Engine::BuildScope>(engine());
    platform::GameObject& object = engine().CreateGameObject("Table");
    platform::GameObject& top = engine().CreateGameObject("Top", &object.transform());
    platform::GameObject& chair = engine().CreateGameObject("Chair", &object.transform());
    platform::GameObject& seat = engine().CreateGameObject("Seat", &chair.transform());
    auto& volume = object.AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {4, 2, 4};
    TableBehaviour& table = object.AddComponent<TableBehaviour>();
    // Open from the start, so no purchase is needed before trash can be laid.
    table.isPermanentOpened = true;
    table.storageContainer = &top.transform();
    table.chairPositions = {&seat.transform()};
    table.itemContainers = {&seat.transform()};
    scope.reset();
    zone = StandInZone{};
    table.Initialise(&zone, false);
    ASSERT_EQ(table.chairs.size(), 1u);
    // The table is given only the seat; it takes the seat's parent as the chair to knock over.
    EXPECT_EQ(table.chairs[0].ChairTransform(), &chair.transform());

    table.GenerateTrash();
    Step(0.3f);
    ASSERT_EQ(pieces.size(), 5u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->transform().parent(), &top.transform());
        // All five pieces are laid on the table top, but only the first two show their model.
        EXPECT_EQ(pieces[i]->transform().GetChild(0)->gameObject().activeSelf(), i < 2) << "piece " << i;
        EXPECT_NEAR(pieces[i]->transform().localScale().x, 0.7f, 1e-4f);
        const Vector3 p = pieces[i]->transform().position();
        EXPECT_LE(std::abs(p.x), 1.25f);
        EXPECT_NEAR(p.y, 0.3f, 0.001f);
    }
    EXPECT_TRUE(table.HasTrash());
    // A tilt of -90 degrees reads back as 270.
    EXPECT_NEAR(chair.transform().eulerAngles().x, 270.0f, 0.5f) << "the chair lies on its back";

    platform::GameObject& player = engine().CreateGameObject("Player");
    // The player appears at the origin, inside the table's 4 by 2 by 4 trigger, so two frames are
    // enough for the contact to ask for the pick-up.
    player.SetTag("Player");
    player.AddComponent<platform::SphereCollider>();
    auto& picker = player.AddComponent<Picker>();
    Frames(2);
    EXPECT_EQ(picker.picks, 1);
    EXPECT_FALSE(table.HasTrash());
    // Gives the chair time to swing back upright after ResetChairs.
    Step(0.2f);
    EXPECT_NEAR(chair.transform().eulerAngles().x, 0.0f, 0.5f);
}

TEST_F(TableTest, SettingsComeFromALayoutEntryAndBadValuesNameTheirPath) {
    const auto json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
        "tables": [
            {"ID": 3, "priceAmount": 250, "priceCurrencyType": "SkipIt", "objectName": "Teddy Rack",
             "tableType": "FourChairs", "purchaseZonePosition": [0, 0, -6], "purchaseZoneSize": [120, 80],
             "isOpenedOnRewarded": true},
            {"tableType": "Huge"}
        ]})"));
    // The empty path marks the root. Each step into the data extends it, which is how the error
    // below can name .tables[1].tableType.
    const DataNode root(json, json.get(), "level_0.json", "");
    TableBehaviour& table = CreateTable("Rack", {0, 0, 0}, 0);
    // Overwrites what CreateTable set, such as the price of 0, with the values of the entry.
    table.ReadSettings(root["tables"][0]);
    EXPECT_EQ(table.ID, 3);
    EXPECT_EQ(table.priceAmount, 250);
    EXPECT_EQ(table.priceCurrencyType, Currency::Type::SkipIt);
    EXPECT_EQ(table.objectName, "Teddy Rack");
    EXPECT_EQ(table.tableType, TableType::FourChairs);
    EXPECT_EQ(table.purchaseZonePosition, Vector3(0, 0, -6));
    EXPECT_EQ(table.purchaseZoneSize, platform::Vector2(120, 80));
    EXPECT_TRUE(table.isOpenedOnRewarded);
    // The message is compared in full, since whoever edits a layout needs the file, the path and
    // the bad value to find the mistake. FAIL is reached only when nothing was thrown.
    try {
        table.ReadSettings(root["tables"][1]);
        FAIL() << "an unknown table type is an error";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(), "level_0.json: .tables[1].tableType: unknown table type \"Huge\"");
    }
}

}  // namespace
