// Every kind of trigger volume the player meets on the shop floor, met by the real player character:
// each reacts to the collider tagged "Player" under its own condition, on entry, while the player
// stays, or on leaving.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/money_stack_behaviour.h"
#include "level/door_behaviour.h"
#include "level/zone_detect.h"
#include "platform/ui/image.h"
#include "player/player_behavior.h"
#include "shop/drive_thru_counter_behaviour.h"
#include "shop/drive_thru_counter_stack_behaviour.h"
#include "shop/product_counter.h"
#include "shop/shop_fixture.h"
#include "shop/store_stall_behaviour.h"
#include "shop/trash_bin_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/waiting_indicator_behaviour.h"
#include "tutorial/tutorial_controller.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// Adds a cube marked as a trigger. Rows stand 100 units apart, so even at the default size of 4 a
// volume cannot reach the next row's.
platform::BoxCollider& AddTrigger(GameObject& object, float size = 4.0f) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {size, size, size};
    return box;
}

class PlayerTriggerVolumesTest : public shop_testing::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        TutorialController::EnableTutorial(TutorialStage::Done);
        // The 4 is the carrying limit the rows count on: in the first dispenser row, one toy in
        // hand plus three from the dispenser makes 4.
        player = &CreateRealPlayer(4);
    }

    /// Puts `types` into the player's hands through its own pick-up, bottom first.
    void Carry(std::initializer_list<Item::Type> types) {
        // A failed ASSERT leaves just this helper, and the row that called it goes on. The short
        // step after each item lets one pick-up finish before the next is asked for.
        for (Item::Type type : types) {
            ASSERT_TRUE(player->PickItem(type, {}, nullptr, MakeItem(type)));
            Step(0.12f);
        }
    }
    /// An opened table at `at` whose storage holds `pieces` of trash; locked when asked.
    TableBehaviour& TrashTable(const Vector3& at, int pieces, bool unlocked) {
        // The storage is filled and the table marked as opened before Initialise, and the lock is
        // applied after it. The trash flag is set in both cases, so a locked table differs from an
        // open one by its lock and not by missing trash.
        TableBehaviour& table = CreateTable("TrashTable", at, 10);
        AddTrigger(table.gameObject());
        table.storageContainer = &engine().CreateGameObject("Storage", &table.transform()).transform();
        for (int i = 0; i < pieces; ++i)
            engine()
                .CreateGameObject("Trash", table.storageContainer)
                .AddComponent<ItemDetails>(Item::Type::Trash);
        table.isPermanentOpened = true;
        table.Initialise(&zone, false);
        if (!unlocked) table.Lock();
        table.SetHasTrash(true);
        return table;
    }
    /// Fills the hands with trash off a table far from the rows.
    void CarryTrash(int pieces) {
        // The rows lie on z = 0 from x = 100 upwards, so this table is never near a volume under
        // test. PickTrash is called directly, without a trigger. The pieces arrive over time, so
        // the wait grows with them: 3 pieces get 0.6 s.
        TableBehaviour& table = TrashTable({-400, 0, -400}, pieces, true);
        player->PickTrash(table, nullptr);
        Step(0.2f * static_cast<float>(pieces));
        ASSERT_TRUE(player->IsCarryingTrash());
    }

    PlayerBehavior* player = nullptr;
    table_testing::StandInZone zone;
};

// Runs each row through the same cycle: build, step in, wait, check inside, step out, check again,
// empty the hands. Lambdas run when their row's turn comes, so a row sees the state that earlier
// rows left. Volumes of finished rows stay in the world, and distance alone keeps them out of
// play.
TEST_F(PlayerTriggerVolumesTest, EachVolumeReactsToThePlayerAsItsKindPromises) {
    struct Row {
        const char* volume;
        /// Builds the volume at `at` and readies the player; where the player steps in.
        std::function<Vector3(const Vector3& at)> build;
        // Seconds spent inside before the check. It must be long enough for the chained transfers
        // of the row to finish.
        float stay;
        /// Checked while the player is still inside, then after it left.
        std::function<void()> inside;
        // May be null when leaving has nothing to check. The loop tests this one before calling it
        // but not `inside`, which each row therefore has to supply.
        std::function<void()> left;
    };
    // What a row builds and later checks.
    TableBehaviour* table = nullptr;
    // These pointers are captured by reference, so they must be declared before the rows and
    // outlive them. Some serve several rows, which works because a row's build sets them before
    // its own checks read them.
    DispenserBuilding* dispenser = nullptr;
    StoreStallBehaviour* rack = nullptr;
    ProductCounter* selfService = nullptr;
    DriveThruCounterBehaviour* driveThru = nullptr;
    MoneyStackBehaviour* pile = nullptr;
    Cashier* post = nullptr;
    DoorBehaviour* door = nullptr;
    int moneyBefore = 0;

    const std::vector<Row> rows = {
        {"table with trash: every piece, one after another",
         [&](const Vector3& at) {
             // Four pieces fill the hands exactly, so the check below also sees the table emptied
             // and its trash flag cleared.
             table = &TrashTable(at, 4, true);
             return at;
         },
         0.8f,
         [&] {
             EXPECT_EQ(player->CarryingItemsAmount(), 4);
             EXPECT_TRUE(player->IsCarryingTrash());
             EXPECT_FALSE(table->HasTrash());
         },
         nullptr},
        {"locked table: its trash stays",
         [&](const Vector3& at) {
             table = &TrashTable(at, 2, false);
             return at;
         },
         0.5f, [&] { EXPECT_EQ(player->CarryingItemsAmount(), 0); }, nullptr},
        {"trash bin: the carried trash goes in",
         [&](const Vector3& at) {
             // The trash is collected before the bin exists, so the hands are already full when
             // the player enters the bin's trigger.
             CarryTrash(3);
             GameObject& bin = engine().CreateGameObject("Bin");
             bin.transform().SetPosition(at);
             AddTrigger(bin);
             bin.AddComponent<TrashBinBehaviour>().container = &bin.transform();
             return at;
         },
         0.6f,
         [&] {
             EXPECT_EQ(player->CarryingItemsAmount(), 0);
             EXPECT_FALSE(player->IsCarryingTrash());
         },
         nullptr},
        {"dispenser zone: items up to the room left, chained while inside",
         [&](const Vector3& at) {
             // One toy leaves room for three of the dispenser's six items, so the player ends with
             // 4 and 6 - 3 = 3 stay behind.
             Carry({Item::Type::DuckToy});
             dispenser = &CreateDispenser(at, 6);
             dispenser->Initialise(&zone, false);
             // Gives the dispenser time to stock up before the player arrives. The next row waits
             // equally long and counts six items.
             Step(2.2f);
             return at;
         },
         1.0f,
         [&] {
             EXPECT_EQ(player->CarryingItemsAmount(), 4);
             EXPECT_EQ(dispenser->CupsAvailable().size(), 3u);
         },
         nullptr},
        {"dispenser zone: nothing for hands full of trash",
         [&](const Vector3& at) {
             // A single piece leaves room for three more, so an untouched dispenser shows that the
             // trash is the reason and not a lack of space.
             CarryTrash(1);
             dispenser = &CreateDispenser(at, 6);
             dispenser->Initialise(&zone, false);
             Step(2.2f);
             return at;
         },
         0.6f, [&] { EXPECT_EQ(dispenser->CupsAvailable().size(), 6u); }, nullptr},
        {"store rack: the carried items of the asked type move over",
         [&](const Vector3& at) {
             // The other toy lies between the two asked for. A rack that looked at the top item
             // alone would stop after one, while the expected count of 2 needs the bottom toy as
             // well.
             Carry({Item::Type::DuckToy, Item::Type::PikachuToy, Item::Type::DuckToy});
             GameObject& object = engine().CreateGameObject("Rack");
             object.transform().SetPosition(at);
             AddTrigger(object);
             rack = &object.AddComponent<StoreStallBehaviour>();
             // Both storage fields point to the same shelf, so the row does not depend on which of
             // them the rack uses for this type.
             rack->storageContainer = rack->storageContainerTea =
                 &engine().CreateGameObject("Shelf", &object.transform()).transform();
             for (int i = 0; i < 4; ++i)
                 rack->positions.push_back(
                     &engine().CreateGameObject("Slot", &object.transform()).transform());
             rack->isPermanentOpened = true;
             rack->Initialise(&zone, false);
             rack->SetCurrentRequiredOrder(Item::Type::DuckToy);
             return at;
         },
         0.6f,
         [&] {
             EXPECT_EQ(rack->itemCount, 2);
             // Guards the index on the next line. The ASSERT ends this lambda, not the whole test,
             // so the remaining rows still run.
             ASSERT_EQ(player->CarryingItemsAmount(), 1);
             EXPECT_EQ(player->CarriedItems()[0].type, Item::Type::PikachuToy);
         },
         nullptr},
        {"self-service counter: the top item after each fill while the player stays",
         [&](const Vector3& at) {
             Carry({Item::Type::DuckToy, Item::Type::DuckToy});
             GameObject& object = engine().CreateGameObject("SelfService");
             object.transform().SetPosition(at);
             // The trigger sits on a child object with its own zone component, and the counter
             // learns of the player through that component rather than through a collider of its
             // own.
             GameObject& zoneObject = engine().CreateGameObject("Zone", &object.transform());
             AddTrigger(zoneObject);
             selfService = &object.AddComponent<ProductCounter>();
             selfService->interactableZoneBehaviour = &zoneObject.AddComponent<InteractableZoneBehaviour>();
             selfService->waitingIndicatorBehaviour =
                 &WaitingIndicatorBehaviour::Build(engine().CreateGameObject("Sign", &object.transform()));
             Frames(1);
             return at;
         },
         1.5f,
         [&] {
             EXPECT_EQ(selfService->CupsAvailable().size(), 2u);
             EXPECT_EQ(player->CarryingItemsAmount(), 0);
         },
         nullptr},
        {"drive-thru counter: tea and coffee sets onto their stacks, the rest stays",
         [&](const Vector3& at) {
             // The toy lies between the two sets, so the tea set at the bottom has to be reached
             // past an item the counter does not take.
             Carry({Item::Type::TeaSet, Item::Type::DuckToy, Item::Type::CoffeeSet});
             GameObject& object = engine().CreateGameObject("DriveThru");
             object.transform().SetPosition(at);
             AddTrigger(object);
             driveThru = &object.AddComponent<DriveThruCounterBehaviour>();
             driveThru->driveThruCounterStackBehaviourTea =
                 &engine()
                      .CreateGameObject("Tea", &object.transform())
                      .AddComponent<DriveThruCounterStackBehaviour>();
             driveThru->driveThruCounterStackBehaviourCoffee =
                 &engine()
                      .CreateGameObject("Coffee", &object.transform())
                      .AddComponent<DriveThruCounterStackBehaviour>();
             return at;
         },
         0.7f,
         [&] {
             EXPECT_EQ(driveThru->driveThruCounterStackBehaviourTea->Count(), 1);
             EXPECT_EQ(driveThru->driveThruCounterStackBehaviourCoffee->Count(), 1);
             ASSERT_EQ(player->CarryingItemsAmount(), 1);
             EXPECT_EQ(player->CarriedItems()[0].type, Item::Type::DuckToy);
         },
         nullptr},
        {"purchase pad: paying while on it, stopped on leaving",
         [&](const Vector3& at) {
             // A wallet of 20 runs dry during the stay, which gives the placed amount an exact
             // value to compare with.
             CurrenciesController::Set(Currency::Type::Money, 20);
             table = &CreateTable("Bench", at, 500);
             table->Initialise(&zone, false);
             table->Unlock();
             Step(1.2f);
             moneyBefore = CurrenciesController::Get(Currency::Type::Money);
             // The player has to stand on the pad, which has a position of its own. This is why
             // build returns a place instead of the loop using `at`.
             return table->GetPurchaseAreaBehaviour()->transform().position();
         },
         1.0f,
         [&] {
             EXPECT_EQ(table->PlacedCurrencyAmount(), 20) << "the whole wallet, then a pause";
             EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 0);
             EXPECT_NE(player->ActivePurchaseObject(), nullptr);
         },
         [&] {
             EXPECT_EQ(player->ActivePurchaseObject(), nullptr);
             // Refilling the wallet after leaving rules out lack of money as the reason for the
             // amount staying at 20.
             CurrenciesController::Set(Currency::Type::Money, 1000);
             Step(0.5f);
             EXPECT_EQ(table->PlacedCurrencyAmount(), 20) << "off the pad nothing more is paid";
         }},
        {"money pile: collected while the player is inside",
         [&](const Vector3& at) {
             GameObject& object = engine().CreateGameObject("Pile");
             object.transform().SetPosition(at);
             AddTrigger(object, 3.0f);
             pile = &object.AddComponent<MoneyStackBehaviour>();
             pile->moneyPrefab = platform::Prefab("Bill", [](GameObject&) {});
             for (int i = 0; i < 4; ++i)
                 pile->stackElementsHolders.push_back(
                     &engine().CreateGameObject("Holder", &object.transform()).transform());
             pile->Initialise();
             pile->AddMoney(40);
             // The money is given a second to settle before the wallet is read, so the difference
             // measured later is the 40 collected from the pile.
             Step(1.0f);
             moneyBefore = CurrenciesController::Get(Currency::Type::Money);
             return at;
         },
         0.5f,
         [&] {
             EXPECT_EQ(pile->CollectedMoney(), 0);
             // Compared with the earlier reading because the wallet is not empty here: with 1000
             // left over from the pad row, 1040 is expected.
             EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), moneyBefore + 40);
         },
         nullptr},
        {"cashier post: manned while the player stands in it",
         [&](const Vector3& at) {
             GameObject& object = engine().CreateGameObject("CashierPost");
             object.transform().SetPosition(at);
             AddTrigger(object, 2.0f);
             post = &object.AddComponent<Cashier>();
             GameObject& hire = engine().CreateGameObject("CashierWorker");
             // The worker waits 20 units from a trigger of size 2, so the post can be manned by
             // the player alone.
             hire.transform().SetPosition(at + Vector3(0, 0, 20));
             post->cashierWorker = &hire.AddComponent<CashierWorkerBehaviour>();
             post->cashierWorker->borderImage = &object.AddComponent<platform::Image>();
             return at;
         },
         0.2f,
         [&] {
             EXPECT_TRUE(post->IsCashierPresent());
             EXPECT_EQ(post->cashierWorker->borderImage->color, CashierWorkerBehaviour::BORDER_ACTIVE);
         },
         [&] {
             EXPECT_FALSE(post->IsCashierPresent());
             EXPECT_EQ(post->cashierWorker->borderImage->color, CashierWorkerBehaviour::BORDER_IDLE);
         }},
        {"zone detector: the player's zone becomes its id",
         [&](const Vector3& at) {
             GameObject& object = engine().CreateGameObject("ZoneDetect");
             object.transform().SetPosition(at);
             AddTrigger(object);
             object.AddComponent<ZoneDetect>().Id = 2;
             // The id is static and outlives rows, so it is cleared first. Otherwise a 2 left over
             // from before would pass as the detector's work.
             PlayerBehavior::currentZoneID = 0;
             return at;
         },
         0.2f, [&] { EXPECT_EQ(PlayerBehavior::currentZoneID, 2); },
         [&] {
             EXPECT_EQ(PlayerBehavior::currentZoneID, 2) << "it stays until another detector says otherwise";
         }},
        {"door: opens for the player and names its zone, closes behind",
         [&](const Vector3& at) {
             GameObject& object = engine().CreateGameObject("Door");
             object.transform().SetPosition(at);
             AddTrigger(object);
             door = &object.AddComponent<DoorBehaviour>();
             // Differs from the 2 that the detector row leaves behind, so finding 1 afterwards
             // proves that the door wrote it. Keep the ids different if rows are reordered.
             door->ID = 1;
             return at;
         },
         0.2f,
         [&] {
             EXPECT_TRUE(door->isOpened);
             EXPECT_EQ(PlayerBehavior::currentZoneID, 1);
         },
         [&] { EXPECT_FALSE(door->isOpened); }},
    };

    // Lies 500 units off the line of rows in z, so no volume on that line contains it.
    const Vector3 away{500.0f, 0.0f, 500.0f};
    float x = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume);
        x += 100.0f;
        // Build may let seconds pass while the player still stands away from the new volume, so
        // stocking and settling are over before entry.
        const Vector3 stand = row.build(Vector3(x, 0.0f, 0.0f));
        MoveTo(*player, stand);
        Step(row.stay);
        row.inside();
        MoveTo(*player, away);
        // Leaving is noticed as time runs, so a short step comes before the checks on what happens
        // after exit.
        Step(0.1f);
        if (row.left) row.left();
        // Leftovers such as the toy kept at the rack would spoil the exact counts of the next row,
        // so the hands are emptied and given time to settle.
        player->RemoveItems(false);
        Step(0.5f);
    }
}

}  // namespace
