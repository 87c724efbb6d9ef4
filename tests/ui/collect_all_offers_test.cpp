/*
 * Runs the HUD's collect-all offers on the shipped level: the tests lay money on the cash-desk
 * piles of two zones or trash on tables, then read which buttons show and what a press does. A
 * press spends a skip-it when the player has one and otherwise depends on a rewarded video. The
 * fixture opens both zones and pins the player's zone, because one button collects from that zone
 * alone and the other from both piles.
 */
#include "ui/collect_all_offers.h"

#include <gtest/gtest.h>

#include <vector>

#include "ads/collect_all_zone_money_rewarded_ad.h"
#include "economy/money_stack_behaviour.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/power_ups_fixture.h"
#include "shop/takeaway_counter_behaviour.h"
#include "tables/table_behaviour.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

/// The shipped level with the shop and the play-land open and their cash desks' piles at hand.
class CollectAllOffersTest : public power_ups_test::PowerUpsFixture {
protected:
    void SetUp() override {
        PowerUpsFixture::SetUp();
        offers = UIController::GamePage()->collectAllOffers;
        ASSERT_NE(offers, nullptr);
        Zone* playLand = level->zones.at(1);
        playLand->OnPurchaseCompleted();
        Step(1.0f);
        for (TableBehaviour* table : playLand->tableBehave)
            if (dynamic_cast<TakeawayCounterBehaviour*>(table) && !table->IsOpened())
                table->OnPurchaseCompleted();
        Step(2.0f);
        shopPile = PileOf(*level->zones.at(0));
        playLandPile = PileOf(*playLand);
        ASSERT_NE(shopPile, nullptr);
        ASSERT_NE(playLandPile, nullptr);
        // A static that outlives a single test, so it is set here; 0 makes the shop the zone the
        // "here" button counts.
        PlayerBehavior::currentZoneID = 0;
    }
    // Returns the pile of the first takeaway counter in table order. Null entries fall through, as
    // a dynamic_cast of null gives null, and a zone without such a counter gives null, which SetUp
    // asserts against.
    static MoneyStackBehaviour* PileOf(const Zone& zone) {
        for (TableBehaviour* table : zone.tableBehave)
            if (auto* desk = dynamic_cast<TakeawayCounterBehaviour*>(table)) return desk->GetMoneyStack();
        return nullptr;
    }
    // Asks the parent, the button object that holds the text or image; activeInHierarchy also
    // turns false when anything above the button is off. A null part or one without a parent
    // counts as not shown.
    static bool Shown(const platform::Component* part) {
        return part && part->transform().parent() &&
               part->transform().parent()->gameObject().activeInHierarchy();
    }
    void Pay(MoneyStackBehaviour* pile, int amount) {
        pile->AddMoney(amount);
        Step(2.0f);  // the bills stack up
    }

    CollectAllOffers* offers = nullptr;
    MoneyStackBehaviour* shopPile = nullptr;
    MoneyStackBehaviour* playLandPile = nullptr;
};

TEST_F(CollectAllOffersTest, TheMoneyButtonsShowFrom250AndTheZonesButtonOnlyWhenItDiffers) {
    struct Case {
        int shop, playLand;
        bool all;
        const char* allText;
        bool here;
    } cases[] = {
        {249, 0, false, "249", false},
        {1, 0, true, "250", false},  // the shop's 250 alone: "Collect Here" would say the same
        {0, 300, true, "550", true},
    };
    // The amounts are payments on top of what already lies there: the shop goes 249, then 249 + 1
    // = 250, and the play-land's 300 brings the total to 550 while the shop stays at 250.
    for (const Case& c : cases) {
        if (c.shop) Pay(shopPile, c.shop);
        if (c.playLand) Pay(playLandPile, c.playLand);
        EXPECT_EQ(Shown(offers->collectedZoneMoneyText), c.all) << c.allText;
        EXPECT_EQ(offers->collectedZoneMoneyText->text, c.allText);
        EXPECT_EQ(Shown(offers->currentZoneMoneyText), c.here) << c.allText;
    }
    EXPECT_EQ(offers->currentZoneMoneyText->text, "250") << "the player's zone: the shop";
}

TEST_F(CollectAllOffersTest, OneSkipItCollectsEveryPileOfEveryZoneOrOfThePlayersZone) {
    Pay(shopPile, 300);
    Pay(playLandPile, 400);
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    const int before = Money();
    auto* here = offers->currentZoneMoneyText->transform()
                     .parent()
                     ->gameObject()
                     .GetComponent<Velmora::CollectAllZoneMoneyRewardedAd>();
    ASSERT_NE(here, nullptr);
    here->CollectAllZoneMoneyRewarded();
    EXPECT_EQ(Money(), before + 300) << "only the shop's pile: the player stands in the shop";
    EXPECT_EQ(playLandPile->CollectedMoney(), 400);
    EXPECT_EQ(SkipIts(), 0);

    Pay(shopPile, 100);
    offers->CollectAllZoneMoneyRewarded();  // no skip-it left and no video: nothing
    Step(0.1f);
    EXPECT_EQ(Money(), before + 300);
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    offers->CollectAllZoneMoneyRewarded();
    // The shop's new 100 and the play-land's untouched 400 come in together: 300 + 500 = 800 above
    // the start.
    EXPECT_EQ(Money(), before + 800);
    EXPECT_EQ(shopPile->CollectedMoney(), 0);
    EXPECT_EQ(playLandPile->CollectedMoney(), 0);
    Step(0.5f);
    EXPECT_FALSE(Shown(offers->collectedZoneMoneyText)) << "nothing left to collect";
}

TEST_F(CollectAllOffersTest, ARewardedVideoCollectsTheNextFrameAndAClosedOneNothing) {
    // The closed video runs first and leaves its 300 lying, so the rewarded round starts with more
    // than its own payment; lying is therefore read from the pile instead of assumed.
    for (platform::AdEnding ending : {platform::AdEnding::ClosedEarly, platform::AdEnding::Rewarded}) {
        RewardedVideos(ending);
        Pay(shopPile, 300);
        const int before = Money();
        const int lying = shopPile->CollectedMoney();
        EXPECT_EQ(offers->collectedZoneMoneyImage->sprite, offers->zoneMoneyRewardedAdSprite);
        offers->CollectAllZoneMoneyRewarded();
        WatchVideo();
        const bool rewarded = ending == platform::AdEnding::Rewarded;
        EXPECT_EQ(Money(), before + (rewarded ? lying : 0));
        EXPECT_EQ(shopPile->CollectedMoney(), rewarded ? 0 : lying);
    }
}

TEST_F(CollectAllOffersTest, TheCleanAllButtonNeedsFiveTrashTablesAndPicksUpAllOfThem) {
    std::vector<TableBehaviour*> tables;
    for (TableBehaviour* table : level->zones.at(0)->tableBehave)
        if (table && table->storageContainer && !dynamic_cast<TakeawayCounterBehaviour*>(table)) {
            if (!table->IsOpened()) table->OnPurchaseCompleted();
            tables.push_back(table);
        }
    ASSERT_GE(tables.size(), 5u);
    Step(2.0f);
    // Checked before each GenerateTrash, so pass i sees i trash tables: 0 to 4 keep the button
    // hidden and the fifth brings it up.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(Shown(offers->collectedZoneTrashImage)) << i << " trash tables";
        tables[i]->GenerateTrash();
    }
    EXPECT_TRUE(Shown(offers->collectedZoneTrashImage));
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    EXPECT_EQ(offers->collectedZoneTrashImage->sprite, offers->zoneTrashRewardedAdSprite);
    // The sprite is not swapped at the moment the skip-it arrives; it needs a step of the engine
    // to follow.
    Step(0.1f);
    EXPECT_EQ(offers->collectedZoneTrashImage->sprite, offers->zoneTrashSkipItSprite);
    offers->CollectAllZoneTrashRewarded();
    Step(10.0f);
    EXPECT_EQ(SkipIts(), 0);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(tables[i]->HasTrash()) << i;
    EXPECT_TRUE(player->IsCarryingTrash());
    EXPECT_FALSE(Shown(offers->collectedZoneTrashImage));
}

}  // namespace
