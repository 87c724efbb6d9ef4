/*
 * Tests what the player carries and pays: the item stack, trash from a table to the bin, purchase
 * pads, and the HUD's drop button. The fixture registers two item types with empty prefabs and a
 * player who can hold three items. A test asks the player for something and then calls Step,
 * because flights, payments and slider fills take time. ScriptedPad stands in for a purchasable
 * object and records what the player does to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/get_coins_on_reward.h"
#include "economy/economy_fixture.h"
#include "economy/i_purchase_object.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "player/player_behavior.h"
#include "shop/item_controller.h"
#include "shop/item_details.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/game_canvas_builder.h"
#include "ui/ui_controller.h"

namespace {

using platform::GameObject;

class PlayerStack : public economy_testing::EconomyFixture {
protected:
    // The item controller gets its database before Initialise and before the player exists, since
    // the tests draw items from it through a static call.
    void SetUp() override {
        EconomyFixture::SetUp();
        auto database = std::make_shared<ItemsDatabase>();
        // The 2.0 is the height one bear adds to the stack: three make 6.0, and the third rests at
        // 4.0.
        database->items.push_back(std::make_shared<Item>(
            Item::Type::BearToy, "bear", platform::Prefab("Bear", [](GameObject&) {}), 2.0f, 5));
        database->items.push_back(std::make_shared<Item>(
            Item::Type::Trash, "trash", platform::Prefab("Trash", [](GameObject&) {}), 0.5f, 0));
        auto& items = engine().CreateGameObject("Items").AddComponent<ItemController>();
        items.itemsDatabase = database;
        items.Initialise();
        player = &engine().CreateGameObject("Player").AddComponent<PlayerBehavior>();
        player->gameObject().SetTag("Player");
        player->Initialise(false, 0);
        // Three is small enough to fill the hands within a test.
        player->maxItemsAmount = 3;
    }

    // Comes from the item's pool; RemoveItem later puts it back there, which shows as an inactive
    // object.
    GameObject* Bear() { return ItemController::TakeItemObject(Item::Type::BearToy); }

    PlayerBehavior* player = nullptr;
};

TEST_F(PlayerStack, PicksOneAtATimeUpToCapacityAndCountsOnArrival) {
    // A picked item flies to the stack first. Until it lands it is not counted, yet it already
    // blocks the next pick; 0.15 seconds are enough for it to arrive.
    ASSERT_TRUE(player->PickItem(Item::Type::BearToy, {}, nullptr, Bear()));
    EXPECT_FALSE(player->PickItem(Item::Type::BearToy, {}, nullptr, Bear())) << "one flight at a time";
    EXPECT_EQ(player->CarryingItemsAmount(), 0) << "counted only on arrival";
    Step(0.15f);
    EXPECT_EQ(player->CarryingItemsAmount(), 1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(player->PickItem(Item::Type::BearToy, {}, nullptr, Bear()));
        Step(0.15f);
    }
    EXPECT_EQ(player->CarryingItemsAmount(), 3);
    EXPECT_FALSE(player->HasFreeSpace());
    EXPECT_FLOAT_EQ(player->CarryingItemsHeight(), 6.0f);
    EXPECT_FLOAT_EQ(player->CarryingItemsList()[2]->storageObject->transform().localPosition().y, 4.0f);
    EXPECT_TRUE(player->IsHandEnabled());
}

TEST_F(PlayerStack, RemoveItemConsumesRemoveOrderHandsOverAndTheRestRestacks) {
    // The step inside the loop lets each bear land, as a pick during a flight is refused.
    for (int i = 0; i < 3; ++i) {
        player->PickItem(Item::Type::BearToy, {}, nullptr, Bear());
        Step(0.15f);
    }
    // Kept before anything is removed, because the list changes while the objects themselves live
    // on.
    GameObject* bottom = player->CarryingItemsList()[0]->itemObject;
    GameObject* top = player->CarryingItemsList()[2]->itemObject;
    // Both removals take the uppermost matching item, so the count goes 3, 2, 1 and the bottom
    // bear is last. They differ in what happens to the object: this one leaves it active without a
    // parent, RemoveItem deactivates it.
    player->RemoveOrder(Item::Type::BearToy);
    EXPECT_TRUE(top->activeSelf()) << "handed over, still in the world";
    EXPECT_EQ(top->transform().parent(), nullptr);
    player->RemoveItem(Item::Type::BearToy);
    EXPECT_EQ(player->CarryingItemsAmount(), 1);
    EXPECT_FLOAT_EQ(player->CarryingItemsHeight(), 2.0f);
    EXPECT_TRUE(bottom->activeSelf());
    player->RemoveItem(Item::Type::DuckToy);
    EXPECT_EQ(player->CarryingItemsAmount(), 1) << "a type not carried changes nothing";
    player->RemoveItem(Item::Type::BearToy);
    EXPECT_FALSE(bottom->activeSelf()) << "consumed back into its pool";
    EXPECT_FALSE(player->IsItemsCarrying());
    EXPECT_EQ(player->PlaceItem({}, nullptr), nullptr) << "nothing to place";
}

TEST_F(PlayerStack, AddItemIsRefusedForThePlayer) {
    EXPECT_EQ(player->AddItem(Item::Type::BearToy, nullptr, Bear()), nullptr);
    EXPECT_TRUE(platform::Log::Contains("not implemented"));
}

TEST_F(PlayerStack, TrashTableIsClearedInOneVisitAndTheBinFiresOnceOrTwice) {
    struct Case {
        int pieces;
        int dropEvents;
    };
    // Four pieces are more than the capacity of three, so the limit for items does not hold for
    // trash. The drop event comes once for one piece and twice for four; a listener cannot count
    // on one event per visit.
    for (const Case c : {Case{1, 1}, Case{4, 2}}) {
        GameObject& tableObject = engine().CreateGameObject("Table");
        auto& table = tableObject.AddComponent<TableBehaviour>();
        table.storageContainer = &engine().CreateGameObject("Storage", &tableObject.transform()).transform();
        table.SetHasTrash(true);
        for (int i = 0; i < c.pieces; ++i) {
            GameObject& piece = engine().CreateGameObject("Trash", table.storageContainer);
            // The item type on the piece marks it as trash.
            piece.AddComponent<ItemDetails>(Item::Type::Trash);
        }
        int picked = 0, dropped = 0;
        // The handlers hold references to these two locals, which end with the iteration.
        TutorialController::OnTrashPickedEvent.Add([&] { ++picked; });
        TutorialController::OnTrashDroppedEvent.Add([&] { ++dropped; });
        player->PickTrash(table, nullptr);
        // Scaled by the number of pieces, as they are picked one after another: four get 0.74
        // seconds.
        Step(0.16f * static_cast<float>(c.pieces) + 0.1f);
        EXPECT_EQ(player->CarryingItemsAmount(), c.pieces);
        EXPECT_TRUE(player->IsCarryingTrash());
        EXPECT_FALSE(player->HasFreeSpace()) << "trash blocks items";
        EXPECT_FALSE(table.HasTrash());
        EXPECT_EQ(picked, 1);
        GameObject& bin = engine().CreateGameObject("Bin");
        player->DropTrash(bin.transform());
        Step(0.1f * static_cast<float>(c.pieces) + 1.0f);
        EXPECT_EQ(player->CarryingItemsAmount(), 0);
        EXPECT_FALSE(player->IsCarryingTrash());
        EXPECT_EQ(dropped, c.dropEvents) << c.pieces << " pieces";
        // The events are static and outlast the iteration. Without the reset, the next one would
        // call handlers whose counters no longer exist.
        TutorialController::OnTrashPickedEvent = {};
        TutorialController::OnTrashDroppedEvent = {};
    }
}

// A pad priced 10 that takes what it is given; a rewarded one records its slider.
class ScriptedPad : public IPurchaseObject {
public:
    // Starts unpaid and closed; the first completion makes IsOpened true. The two vectors keep
    // each call in order, so a test can check the rhythm of paying and filling as well as the
    // total.
    int price = 10, placed = 0, completed = 0;
    bool rewarded = false;
    std::vector<int> payments;
    std::vector<float> slider;
    platform::Transform* where = nullptr;
    bool IsOpened() const override { return completed > 0; }
    bool IsOpenedOnRewarded() const override { return rewarded; }
    Currency::Type PriceCurrencyType() const override { return Currency::Type::Money; }
    int PriceAmount() const override { return price; }
    std::string ObjectName() const override { return "Pad"; }
    int PlacedCurrencyAmount() const override { return placed; }
    int UpgradePriceAmount() const override { return 0; }
    int UpgradePlacedCurrencyAmount() const override { return 0; }
    // Must be set before the pad is handed to the player, because it is dereferenced without a
    // check.
    platform::Transform& PurchaseTransform() override { return *where; }
    void PlaceCurrency(int amount) override {
        placed += amount;
        payments.push_back(amount);
    }
    void OnPurchaseCompleted() override { ++completed; }
    void OnPlayerEntered(PlayerBehavior*) override {}
    void OnPlayerExited(PlayerBehavior*) override {}
    void FillRewardedAdSlider(float value) override { slider.push_back(value); }
};

TEST_F(PlayerStack, PayingRisesByOneEachTickPausesWhenTheWalletIsEmptyAndOffersTheMissingMoneyOnce) {
    platform::GameObject& panel = engine().CreateGameObject("NotEnoughCoins");
    auto& offer = panel.AddComponent<GetCoinsOnReward>();
    // The panel is shared by both rounds, so it is hidden and its amount cleared before each one.
    for (const bool canSkip : {true, false}) {
        panel.SetActive(false);
        offer.requiredCash = 0;
        ScriptedPad pad;
        pad.where = &player->transform();
        CurrenciesController::Set(Currency::Type::Money, 4);
        player->SetPurchaseObject(pad, canSkip);
        Step(1.0f);
        // The third payment would be 3, but after 1 and 2 just 1 of the 4 is left. That makes 4 of
        // 10 paid, hence the 6 still asked for in the offer.
        EXPECT_EQ(pad.payments, (std::vector<int>{1, 2, 1})) << "canSkip " << canSkip;
        EXPECT_EQ(pad.completed, 0);
        EXPECT_EQ(panel.activeSelf(), canSkip) << "only a pad that allows skipping offers the money";
        EXPECT_EQ(offer.requiredCash, canSkip ? 6 : 0);
        // Closed by the player, it is not offered again during this visit.
        panel.SetActive(false);
        Step(1.0f);
        EXPECT_FALSE(panel.activeSelf()) << "canSkip " << canSkip;

        // The pad takes just the 6 still missing, leaving 94.
        CurrenciesController::Set(Currency::Type::Money, 100);
        Step(0.5f);
        EXPECT_EQ(pad.placed, 10) << "paying resumes by itself";
        EXPECT_EQ(pad.completed, 1);
        // The pad is a local of this round, so the player has to let go of it before the round
        // ends.
        EXPECT_EQ(player->ActivePurchaseObject(), nullptr);
        EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 94);
    }
}

TEST_F(PlayerStack, RewardedPadSliderFillsInOddStepsAndLeavingResetsIt) {
    ScriptedPad pad;
    pad.rewarded = true;
    pad.where = &player->transform();
    player->SetPurchaseObject(pad, true);
    // Long enough for the slider to start and too short to fill it, so leaving interrupts it
    // halfway.
    Step(0.6f);
    ASSERT_GE(pad.slider.size(), 2u);
    EXPECT_EQ(pad.slider[0], 1.0f);
    EXPECT_EQ(pad.slider[1], 3.0f);
    player->ResetPurchaseObject(pad);
    EXPECT_EQ(pad.slider.back(), 0.0f) << "leaving mid-fill";
    EXPECT_EQ(pad.payments, std::vector<int>{}) << "a rewarded pad takes no money";

    // Cleared so that the values below belong to the second visit. Steps of two from 1 end at 99,
    // where the slider waits without completing the pad.
    pad.slider.clear();
    player->SetPurchaseObject(pad, true);
    Step(2.5f);
    ASSERT_FALSE(pad.slider.empty());
    EXPECT_EQ(pad.slider.back(), 99.0f) << "no skip-it and no video: full and waiting";
    EXPECT_EQ(pad.completed, 0);
    // Leaving has to empty the slider from its full state too, and release the pad before this
    // test's local goes away.
    player->ResetPurchaseObject(pad);
    EXPECT_EQ(pad.slider.back(), 0.0f);
    EXPECT_EQ(player->ActivePurchaseObject(), nullptr);
}

// The HUD's drop button: shown only while the hands hold items, and pressing it empties them.
TEST_F(PlayerStack, TheHudsDropButtonShowsWhileCarryingAndThrowsTheStackAway) {
    UIController& ui = GameCanvasBuilder::Build();
    ui.Initialise();
    ui.InitialisePages();
    GameObject* drop = nullptr;
    // Found by its object name, which has to match the one the canvas builder gives it.
    for (platform::Button* button : ui.gameObject().GetComponentsInChildren<platform::Button>(true))
        if (button->gameObject().name() == "DropButton") drop = &button->gameObject();
    ASSERT_NE(drop, nullptr);
    // Gives the HUD time to bring the button in line with the empty hands before it is read.
    Step(0.1f);
    EXPECT_FALSE(drop->activeSelf()) << "empty hands";

    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(player->PickItem(Item::Type::BearToy, {}, nullptr, Bear()));
        Step(0.15f);
    }
    ASSERT_EQ(player->CarryingItemsAmount(), 2);
    EXPECT_TRUE(drop->activeSelf());
    // Goes through the button itself, so the link from the HUD to the player is tested along with
    // the emptying of the stack.
    drop->GetComponent<platform::Button>()->Press();
    Step(0.1f);
    EXPECT_EQ(player->CarryingItemsAmount(), 0);
    EXPECT_FALSE(drop->activeSelf());
}

}  // namespace
