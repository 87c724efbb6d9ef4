/*
 * Puts purchase pads on the ground, walks a scripted player on and off them, and checks both the
 * pad's look and the payment calls it makes. A pad gets its data from a FakeObject through the
 * IPurchaseObject interface and reports entries and exits back to it, while ScriptedPayer counts
 * the payments started and reset. Contact comes from physics, so a move counts once frames have
 * run. Blocking, currency changes, ads and animation are then varied one at a time around that
 * path.
 */
#include "economy/purchase_area_behaviour.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "tables/table_fixture.h"

namespace {

using platform::Vector3;
using table_testing::PurchaseFixture;
using table_testing::ScriptedPayer;

/// A purchasable thing with its own price and paid totals, nothing else.
struct FakeObject : IPurchaseObject {
    std::string name = "Rack";
    // Large enough to reach the shortened format: 1500 is shown as "1.5G", while 900 is still
    // written out.
    int price = 1500;
    int placed = 0;
    // With 20 already placed, an upgrade pad has 80 - 20 = 60 left to show and a fill of 20 / 80 =
    // 0.25. Both differ from the purchase numbers, so a mix-up of the two prices would be noticed.
    int upgradePrice = 80;
    int upgradePlaced = 20;
    bool rewarded = false;
    bool opened = false;
    int completions = 0;
    int entered = 0;
    int exited = 0;
    std::vector<float> slider;
    // NewPad sets this before the pad sees the object; PurchaseTransform dereferences it without a
    // check.
    platform::Transform* node = nullptr;

    bool IsOpened() const override { return opened; }
    bool IsOpenedOnRewarded() const override { return rewarded; }
    Currency::Type PriceCurrencyType() const override { return Currency::Type::Money; }
    int PriceAmount() const override { return price; }
    std::string ObjectName() const override { return name; }
    int PlacedCurrencyAmount() const override { return placed; }
    int UpgradePriceAmount() const override { return upgradePrice; }
    int UpgradePlacedCurrencyAmount() const override { return upgradePlaced; }
    platform::Transform& PurchaseTransform() override { return *node; }
    void PlaceCurrency(int amount) override { placed += amount; }
    // Opening the object here makes IsOpened answer true from the first completion on.
    void OnPurchaseCompleted() override {
        ++completions;
        opened = true;
    }
    void OnPlayerEntered(PlayerBehavior*) override { ++entered; }
    void OnPlayerExited(PlayerBehavior*) override { ++exited; }
    void FillRewardedAdSlider(float p) override { slider.push_back(p); }
};

class PurchaseAreaTest : public PurchaseFixture {
protected:
    // The order matters: the object gets its node first, then the pad is placed, bound to the
    // object and finally enabled. Tests that need an opened, free or rewarded object set those
    // fields before calling this.
    PurchaseAreaBehaviour& NewPad(FakeObject& object, bool blocked, bool rewarded = false,
                                  bool upgrade = false, bool ads = false) {
        object.node = &engine().CreateGameObject("Object").transform();
        PurchaseAreaBehaviour& pad = *TakePad();
        // A canvas of 100 at a scale of 0.06 is 6 units wide, the trigger size the first test
        // expects.
        pad.TransformInitialise({0, 0, 0}, platform::Quaternion(1, 0, 0, 0), {100, 100}, 0.06f, 4.5f);
        pad.Initialise(&object, blocked, true, ads, rewarded, upgrade);
        pad.Enable();
        return pad;
    }
};

TEST_F(PurchaseAreaTest, ShowsNameRemainingPriceInTheGameFormatAndThePaidShare) {
    FakeObject rack;
    PurchaseAreaBehaviour& pad = NewPad(rack, false);
    EXPECT_EQ(pad.nameTxt->text, "Rack");
    EXPECT_TRUE(pad.nameTxt->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(AmountText(pad), "1.5G");
    EXPECT_FLOAT_EQ(Fill(pad), 0.0f);
    EXPECT_EQ(pad.currencyImage->sprite, "money");
    EXPECT_FALSE(pad.watchAdText->gameObject().activeSelf());
    EXPECT_FALSE(pad.skipItIcon->gameObject().activeSelf());
    EXPECT_EQ(pad.borderImage->color, pad.buyColor);
    EXPECT_FLOAT_EQ(pad.triggerCollider->size.x, 6.0f) << "the trigger covers the pad's canvas";

    rack.placed = 600;
    // SetAmount takes what is still to be paid, not what has been paid: 1500 - 600 = 900 on the
    // label, and 600 / 1500 = 0.4 in the fill.
    pad.SetAmount(rack.price - rack.placed);
    EXPECT_EQ(AmountText(pad), "900");
    EXPECT_FLOAT_EQ(Fill(pad), 0.4f);

    FakeObject unnamed;
    unnamed.name.clear();
    PurchaseAreaBehaviour& plain = NewPad(unnamed, false);
    EXPECT_FALSE(plain.nameTxt->transform().parent()->gameObject().activeSelf()) << "no name: no label";

    FakeObject upgraded;
    upgraded.opened = true;
    PurchaseAreaBehaviour& upgradePad = NewPad(upgraded, false, false, true);
    EXPECT_EQ(AmountText(upgradePad), "60") << "an upgrade pad shows the upgrade price";
    EXPECT_FLOAT_EQ(Fill(upgradePad), 0.25f);

    // A price of 0 would make the paid share 0 / 0, so the pad has to treat this case apart and
    // show a full bar.
    FakeObject free;
    free.price = 0;
    EXPECT_FLOAT_EQ(Fill(NewPad(free, false)), 1.0f)
        << "a free object reads as paid, not as a division by zero";
}

TEST_F(PurchaseAreaTest, BlockedPadIsHiddenAndIgnoresThePlayerUntilReEnteredAfterUnblocking) {
    FakeObject rack;
    PurchaseAreaBehaviour& pad = NewPad(rack, true);
    ScriptedPayer& player = CreatePlayer();
    EXPECT_FALSE(pad.canvasRectTransform->gameObject().activeSelf());
    EXPECT_FALSE(pad.amountText->gameObject().activeSelf());

    // The player is inside the trigger while the pad is blocked, and neither the payer nor the
    // object may hear of it.
    MoveTo(player, {0, 0, 0});
    Frames(3);
    EXPECT_EQ(player.setCalls, 0);
    EXPECT_EQ(rack.entered, 0);

    pad.SetBlockState(false);  // while the player stands on it
    EXPECT_TRUE(pad.canvasRectTransform->gameObject().activeSelf());
    EXPECT_FALSE(pad.blockImage->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(pad.transform().localScale().x, 0.0f) << "the pop-in starts from nothing";
    Frames(3);
    EXPECT_EQ(player.setCalls, 0) << "standing still on a pad that became free starts nothing";
    // Long enough for the pop-in to finish, after which the pad must be back at full scale.
    Step(1.1f);
    EXPECT_FLOAT_EQ(pad.transform().localScale().x, 1.0f);

    // Payment starts on entering, so the player has to walk off and come back. This first walk-off
    // ends no payment, which is why resetCalls is still just 1 after the later exit.
    MoveTo(player, {500, 0, 500});
    Frames(2);
    MoveTo(player, {0, 0, 0});
    Frames(2);
    EXPECT_EQ(player.setCalls, 1);
    EXPECT_EQ(rack.entered, 1);
    EXPECT_TRUE(pad.IsPurchasingEnabled());

    MoveTo(player, {500, 0, 500});
    Frames(2);
    EXPECT_EQ(player.resetCalls, 1);
    EXPECT_EQ(rack.exited, 1);
    EXPECT_FALSE(pad.IsPurchasingEnabled());
}

// A bought object's pad shrinks away under the player: stepping on it again starts no payment (it
// used to start paying for an upgrade the object does not have); an upgrade pad of an opened object pays.
TEST_F(PurchaseAreaTest, APadOfABoughtObjectTakesNoMoreMoneyWhileItShrinksAway) {
    for (const bool upgrade : {false, true}) {
        FakeObject rack;
        rack.opened = true;
        NewPad(rack, false, false, upgrade);
        ScriptedPayer& player = CreatePlayer();
        // Sends the player off the pad first, so that the next move is a true entry whatever
        // position the player was created at.
        MoveTo(player, {500, 0, 500});
        Frames(2);
        MoveTo(player, {0, 0, 0});
        Frames(2);
        EXPECT_EQ(player.setCalls, upgrade ? 1 : 0) << (upgrade ? "upgrade pad" : "purchase pad");
        MoveTo(player, {500, 0, 500});
        Frames(2);
    }
}

TEST_F(PurchaseAreaTest, PadBlockedUnderThePlayerKeepsThePaymentAndIgnoresTheNextExit) {
    FakeObject rack;
    PurchaseAreaBehaviour& pad = NewPad(rack, false);
    ScriptedPayer& player = CreatePlayer();
    MoveTo(player, {0, 0, 0});
    Frames(2);
    ASSERT_EQ(player.setCalls, 1);
    // Blocking neither ends the running payment nor lets the later exit do so: the payer still
    // holds the rack as its active object. Code that blocks a pad under a player cannot count on
    // the exit to stop the payment.
    pad.SetBlockState(true);
    MoveTo(player, {500, 0, 500});
    Frames(2);
    EXPECT_EQ(player.resetCalls, 0);
    EXPECT_EQ(player.active, &rack);
}

TEST_F(PurchaseAreaTest, RewardedPadSwitchesToTheSkipItLookTheMomentOneIsGained) {
    FakeObject machine;
    machine.rewarded = true;
    PurchaseAreaBehaviour& pad = NewPad(machine, false, true);
    EXPECT_FALSE(pad.amountText->gameObject().activeSelf());
    EXPECT_TRUE(pad.watchAdText->gameObject().activeSelf());
    EXPECT_TRUE(pad.rewardedAdIcon->gameObject().activeSelf());
    EXPECT_FALSE(pad.skipItIcon->gameObject().activeSelf());
    EXPECT_EQ(pad.borderImage->color, pad.buyColor);

    // No frame runs between this call and the checks, so the pad must change its look inside the
    // currency event itself.
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    EXPECT_FALSE(pad.watchAdText->gameObject().activeSelf());
    EXPECT_TRUE(pad.skipItIcon->gameObject().activeSelf());
    EXPECT_TRUE(pad.skipItText->gameObject().activeSelf());
    EXPECT_EQ(pad.borderImage->color, pad.skipItColor);
    CurrenciesController::Add(Currency::Type::Money, 50);  // other currencies do not touch the look
    EXPECT_TRUE(pad.skipItIcon->gameObject().activeSelf());

    // The slider takes a percentage, so 40 becomes a fill of 0.4.
    pad.SetRewardedAdSlider(40.0f);
    EXPECT_FLOAT_EQ(Fill(pad), 0.4f);

    // Disabled before the skip-it is spent: the wallet is now empty, and a pad that still listened
    // would return to the video look.
    pad.Disable();
    CurrenciesController::Substract(Currency::Type::SkipIt, 1);
    EXPECT_TRUE(pad.skipItIcon->gameObject().activeSelf()) << "a pad back in its pool stops listening";
}

TEST_F(PurchaseAreaTest, AdTriggerFollowsTheBlockStateAndAsksTheHudForTheZoneAdButton) {
    std::vector<platform::GameObject*> triggers;
    // The pad gets its ad trigger through this hook, so it has to be set before a pad with ads is
    // created. The list keeps the built objects reachable after the pad lets go of its trigger.
    PurchaseAreaBehaviour::createAdTrigger = [&] {
        platform::GameObject& object = engine().CreateGameObject("AdTrigger");
        triggers.push_back(&object);
        return &PurchaseAreaAdTrigger::Build(object);
    };
    int requested = 0, dismissed = 0;
    PurchaseAreaAdTrigger::OnZoneAdButtonRequested.Add([&](IPurchaseObject&) { ++requested; });
    PurchaseAreaAdTrigger::OnZoneAdButtonDismissed.Add([&](IPurchaseObject&) { ++dismissed; });

    FakeObject desk;
    PurchaseAreaBehaviour& pad = NewPad(desk, true, false, false, true);
    ASSERT_NE(pad.AdTrigger(), nullptr);
    EXPECT_FALSE(pad.AdTrigger()->IsActive()) << "a blocked pad's trigger is off";
    ScriptedPayer& player = CreatePlayer();
    MoveTo(player, {0, 0, 0});
    Frames(2);
    EXPECT_EQ(requested, 0);

    pad.SetBlockState(false);
    EXPECT_TRUE(pad.AdTrigger()->IsActive());
    // The player stood here while the pad was blocked, so a walk out and back in is needed to get
    // a fresh entry.
    MoveTo(player, {500, 0, 500});
    Frames(2);
    // The walk-off just above may already have raised a dismissal; clearing the count leaves the
    // one that belongs to the requested button.
    dismissed = 0;
    MoveTo(player, {0, 0, 0});
    Frames(2);
    EXPECT_EQ(requested, 1);
    MoveTo(player, {500, 0, 500});
    Frames(2);
    EXPECT_EQ(dismissed, 1);

    pad.Disable();
    EXPECT_FALSE(triggers[0]->activeSelf()) << "the trigger goes back with its pad";
}

TEST_F(PurchaseAreaTest, AnimatedShowAndHide) {
    FakeObject rack;
    PurchaseAreaBehaviour& pad = NewPad(rack, false);
    // The pad is already enabled at full size, so this also shows that the animation starts again
    // from zero.
    pad.EnableWithAnimation();
    EXPECT_FLOAT_EQ(pad.transform().localScale().x, 0.0f);
    EXPECT_EQ(pad.borderImage->type, platform::Image::Type::Filled);
    EXPECT_FLOAT_EQ(pad.borderImage->fillAmount(), 0.0f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(pad.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(pad.borderImage->fillAmount(), 1.0f);

    pad.DisableWithAnimation();
    // The object has to stay active while it shrinks and is switched off once the animation is
    // over.
    EXPECT_TRUE(pad.gameObject().activeSelf());
    Step(0.6f);
    EXPECT_FALSE(pad.gameObject().activeSelf());
}

}  // namespace
