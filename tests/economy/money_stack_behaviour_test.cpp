/*
 * Follows money from a payment onto a pile, through the bills that show it, to the player's
 * wallet. A case builds a pile, initialises it, pays with AddMoney and steps the engine; the money
 * is then collected because the player stands in the trigger, or by a direct PickMoney. The amount
 * owed and the bills on show are separate counts: one bill stands for 5, up to the number of
 * holders, but collecting pays the full amount.
 */
#include "economy/money_stack_behaviour.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/pool/pool.h"
#include "economy/money_burst.h"
#include "economy/money_stack_owner.h"
#include "economy_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/text.h"
#include "ui/floating_text_behaviour.h"
#include "ui/floating_text_controller.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using Type = Currency::Type;

/// The table side of a pile: open or not, and the amount it saves for its pile.
class FakeTable : public IMoneyStackOwner {
public:
    bool opened = true;
    // The pile reads this when it is initialised and writes it back on each payment and on
    // collection. It is handed over by reference, so a case declares its table before using the
    // pile.
    int saved = 0;
    bool IsOpened() const override { return opened; }
    int MoneyStackAmount() const override { return saved; }
    void SetMoneyStackAmount(int amount) override { saved = amount; }
};

class MoneyStackTest : public economy_testing::EconomyFixture {
protected:
    // The base class goes first, since it brings up the tweens, the wallet and the sounds that
    // collecting uses. The text prefab wires its behaviour to a Text on the same object, which
    // lets a case read the words shown.
    void SetUp() override {
        EconomyFixture::SetUp();
        auto& texts =
            engine().CreateGameObject("FloatingTextController").AddComponent<FloatingTextController>();
        texts.floatingTextCases.emplace_back(
            FloatingTextStyle::Money, platform::Prefab("MoneyText", [](GameObject& root) {
                auto& behaviour = root.AddComponent<FloatingTextBehaviour>();
                behaviour.floatingText = &root.AddComponent<platform::Text>();
            }));
        texts.Inititalise();
        MoneyBurst::SetPlayerBurst([this] { ++bursts; });
    }

    // Returns a pile that is not yet initialised, so that each case can choose to give it a table
    // or not. The holders are children of the pile, stacked 0.2 apart, and their number caps the
    // bills on show. The trigger measures 4 by 4 on the ground, so piles at x = 20 and x = 40 do
    // not overlap.
    MoneyStackBehaviour& MakePile(int holders, const Vector3& at = {20.0f, 0.0f, 0.0f}) {
        GameObject& object = engine().CreateGameObject("Pile");
        object.transform().SetPosition(at);
        auto& trigger = object.AddComponent<platform::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {4.0f, 2.0f, 4.0f};
        auto& pile = object.AddComponent<MoneyStackBehaviour>();
        pile.moneyPrefab = platform::Prefab("Bill", [](GameObject&) {});
        for (int i = 0; i < holders; ++i) {
            GameObject& holder = engine().CreateGameObject("Holder", &object.transform());
            holder.transform().SetLocalPosition({0.0f, 0.2f * static_cast<float>(i), 0.0f});
            pile.stackElementsHolders.push_back(&holder.transform());
        }
        return pile;
    }
    /// The player with its body collider, away from every pile until moved.
    GameObject& Player() {
        // Made on first use and then reused; a case that never asks for the player runs without
        // one.
        if (!player) {
            player = &engine().CreateGameObject("Player");
            player->SetTag("Player");
            player->transform().SetPosition({-50.0f, 0.0f, 0.0f});
            player->AddComponent<platform::SphereCollider>().radius = 1.0f;
        }
        return *player;
    }
    // This only moves the transform, so a case has to step the engine afterwards for the pile to
    // notice.
    void StepInto(const MoneyStackBehaviour& pile) {
        Player().transform().SetPosition(pile.transform().position());
    }
    int Wallet() const { return CurrenciesController::Get(Type::Money); }
    // Counts from the pool rather than from the pile's own list, so that a bill which has left the
    // pile but was never handed back still shows up.
    static int ActiveBills(const MoneyStackBehaviour& pile) {
        int active = 0;
        for (GameObject* bill : pile.MoneyPool()->PooledObjects())
            if (bill && bill->activeSelf()) ++active;
        return active;
    }

    GameObject* player = nullptr;
    int bursts = 0;
};

// 4 is less than a bill's worth, so nothing is paid although the player stands on the pile. One
// more makes 5, and the player need not leave and enter again to receive it.
TEST_F(MoneyStackTest, LessThanOneBillIsNotCollectableAndOneMorePaysTheWholePile) {
    MoneyStackBehaviour& pile = MakePile(10);
    pile.Initialise();
    pile.AddMoney(4);
    Step(0.5f);
    StepInto(pile);
    Step(0.5f);
    EXPECT_EQ(pile.ActiveMoneyElementsAmount(), 0);
    EXPECT_EQ(pile.CollectedMoney(), 4);
    EXPECT_EQ(Wallet(), 0);

    pile.AddMoney(1);
    EXPECT_EQ(pile.ActiveMoneyElementsAmount(), 1);  // the first bill appears at once
    Step(0.2f);
    EXPECT_EQ(Wallet(), 5);
    EXPECT_EQ(pile.CollectedMoney(), 0);
    EXPECT_EQ(platform::AudioController::PlayCount("moneyPickUpSound"), 1);
}

TEST_F(MoneyStackTest, MoreMoneyThanHoldersShowsThemAllAndPaysEverything) {
    MoneyStackBehaviour& pile = MakePile(10);
    pile.Initialise();
    // 73 is worth fourteen bills and a rest of 3, but there are ten holders; both the four bills
    // without a place and the rest must still be paid.
    pile.AddMoney(73);
    Step(1.0f);
    EXPECT_EQ(pile.ActiveMoneyElementsAmount(), 10);
    EXPECT_EQ(ActiveBills(pile), 10);

    StepInto(pile);
    Frames(2);
    EXPECT_EQ(Wallet(), 73);
    // The text shows the plain amount over the pile; it drifts away by itself afterwards.
    const auto texts = engine().FindObjectsOfType<FloatingTextBehaviour>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->floatingText->text, "+73");
    // The text starts about 6 up and 2 forward of the pile; the tolerance of 0.5 leaves room for
    // the drift of the first frames.
    EXPECT_NEAR(glm::distance(texts[0]->transform().position(), Vector3{20.0f, 6.0f, 2.0f}), 0.0f, 0.5f);
}

TEST_F(MoneyStackTest, APileStillFillingIsCollectedOnTheFirstFrameAfterItsRun) {
    MoneyStackBehaviour& pile = MakePile(20);
    pile.Initialise();
    StepInto(pile);
    Step(0.1f);
    pile.AddMoney(50);  // ten bills, one every 0.05 s
    // Ten bills at 0.05 s take about half a second. The wallet is checked before every frame of
    // the run, and the frame limit turns a run that never ends into a failure instead of a hang.
    for (int frame = 0; pile.MoneyAnimationIsPlaying(); ++frame) {
        ASSERT_LT(frame, 120) << "the filling run never ended";
        EXPECT_EQ(Wallet(), 0) << "collected while filling, at bill " << pile.ActiveMoneyElementsAmount();
        Frames(1);
    }
    EXPECT_EQ(pile.ActiveMoneyElementsAmount(), 10);
    Frames(1);
    EXPECT_EQ(Wallet(), 50);
}

TEST_F(MoneyStackTest, BillsFlyToThePlayerAndMoneyPaidDuringTheFlightRefillsAtOnce) {
    MoneyStackBehaviour& pile = MakePile(10);
    pile.Initialise();
    pile.AddMoney(30);
    Step(0.5f);
    StepInto(pile);
    Frames(2);
    ASSERT_EQ(Wallet(), 30);
    // The wallet is paid at collection, not when the bills land. Leaving the trigger now keeps the
    // next payment from being collected as well.
    Player().transform().SetPosition({-50.0f, 0.0f, 0.0f});  // walks off; the bills follow it
    Frames(2);

    pile.AddMoney(10);  // while the six collected bills are still in the air
    EXPECT_EQ(pile.ActiveMoneyElementsAmount(), 1);
    Step(1.5f);
    EXPECT_EQ(pile.ActiveMoneyElementsAmount(), 2);
    // 30 gave six bills, hence six bursts; the later 10 gives two bills, which must not be swept
    // along with the flight.
    EXPECT_EQ(bursts, 6) << "one burst over the player per landed bill";
    EXPECT_EQ(ActiveBills(pile), 2) << "landed bills go back to the pool; the two new ones stay";
    // Bills shrink as they fly, so one reused from the pool must be back at full size.
    for (GameObject* bill : pile.ActiveMoneyElements())
        EXPECT_NEAR(bill->transform().localScale().y, MoneyStackBehaviour::DEFAULT_MONEY_SIZE.y, 1e-4f);
}

TEST_F(MoneyStackTest, ALandedBillKeepsNoTweenThatCouldReachItsNextUse) {
    MoneyStackBehaviour& pile = MakePile(10);
    pile.Initialise();
    pile.AddMoney(50);
    Step(1.0f);
    StepInto(pile);
    Frames(2);
    ASSERT_EQ(Wallet(), 50);
    Step(1.1f);  // every flight has landed; shrinks may be drawn longer than their flights
    EXPECT_EQ(ActiveBills(pile), 0);
    // A tween that outlived its flight would go on changing the bill after the pool had given it
    // out again.
    EXPECT_EQ(Velmora::Tween::Count(Velmora::TweenType::Update), 0);
}

TEST_F(MoneyStackTest, ATablesPileComesBackFromItsSavedAmountAndCollectingClearsIt) {
    FakeTable table;
    table.saved = 12;
    MoneyStackBehaviour& pile = MakePile(10);
    // The saved 12 comes back as two bills and a rest of 2. Paying 3 makes 15, and the table's
    // figure follows at once.
    pile.Initialise(table);
    EXPECT_TRUE(pile.MoneyAnimationIsPlaying());
    Step(0.5f);
    EXPECT_EQ(pile.ActiveMoneyElementsAmount(), 2);
    pile.AddMoney(3);
    EXPECT_EQ(table.saved, 15);
    Step(0.5f);
    pile.PickMoney();  // the collect-all offer, player nowhere near
    EXPECT_EQ(Wallet(), 15);
    EXPECT_EQ(table.saved, 0);

    FakeTable closed;
    closed.opened = false;
    closed.saved = 40;
    MoneyStackBehaviour& other = MakePile(10, {40.0f, 0.0f, 0.0f});
    // An unopened table's 40 is left alone: the pile starts empty and no filling run begins.
    other.Initialise(closed);
    Step(0.5f);
    EXPECT_EQ(other.CollectedMoney(), 0);
    EXPECT_FALSE(other.MoneyAnimationIsPlaying());
}

TEST_F(MoneyStackTest, CollectingAnEmptyPileDoesNothing) {
    MoneyStackBehaviour& pile = MakePile(10);
    pile.Initialise();
    Velmora::SaveController::ForceSave();  // clears the dirty flag
    ASSERT_FALSE(Velmora::SaveController::IsSaveRequired());
    // With nothing to collect there must be no sound, no text and no request to save; the flag was
    // cleared above so that a new request would show.
    pile.PickMoney();
    Step(0.2f);
    EXPECT_EQ(platform::AudioController::PlayCount("moneyPickUpSound"), 0);
    EXPECT_TRUE(engine().FindObjectsOfType<FloatingTextBehaviour>().empty());
    EXPECT_FALSE(Velmora::SaveController::IsSaveRequired());
}

TEST_F(MoneyStackTest, MoneyAddedWhileThePileIsInactiveIsCountedButShowsNoBills) {
    MoneyStackBehaviour& pile = MakePile(10);
    pile.Initialise();
    pile.gameObject().SetActive(false);
    pile.AddMoney(20);
    EXPECT_EQ(pile.CollectedMoney(), 20);
    // Waking the pile does not start a filling run by itself, so the 20 stays put with the player
    // on it. The payment of 5 starts one, and all 25 are then paid together.
    pile.gameObject().SetActive(true);
    StepInto(pile);
    Step(0.5f);
    EXPECT_EQ(Wallet(), 0) << "not collectable until a payment on the active pile has filled it";
    pile.AddMoney(5);
    Step(0.5f);
    EXPECT_EQ(Wallet(), 25);
}

}  // namespace
