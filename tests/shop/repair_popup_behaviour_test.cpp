/*
 * Takes one LobbyMachine from stocked to empty and back to full through the popup that hangs under
 * it. The popup follows the machine's item count and the skip-it balance as frames pass, so after
 * changing either the test runs a frame before it looks at the panel or the buttons. The steps
 * share one machine and one balance, so their order matters.
 */
#include "shop/repair_popup_behaviour.h"

#include <gtest/gtest.h>

#include "customers/lobby_machine.h"
#include "economy/currencies_controller.h"
#include "platform/ui/button.h"
#include "tables/table_fixture.h"

namespace {

// The pad fixture gives the currencies; the machine's own item marks come with its header.
class RepairPopupTest : public table_testing::PurchaseFixture {};

TEST_F(RepairPopupTest, OffersSkipItOrVideoWhileTheMachineIsEmptyAndRefillsForOneSkipIt) {
    platform::GameObject& machineObject = engine().CreateGameObject("CandyMachine");
    auto& machine = machineObject.AddComponent<LobbyMachine>();
    machine.singleItem = true;
    machine.maxItems = 10;
    machine.itemCount = 3;
    // The popup has to sit under the machine before its component is added: lobbyMachine is
    // checked straight after AddComponent, with no frame in between.
    platform::GameObject& popupObject = engine().CreateGameObject("Popup", &machineObject.transform());
    platform::GameObject& panel = engine().CreateGameObject("Refill", &popupObject.transform());
    auto& skipIt = engine().CreateGameObject("SkipIt", &panel.transform()).AddComponent<platform::Button>();
    auto& video = engine().CreateGameObject("Video", &panel.transform()).AddComponent<platform::Button>();
    auto& popup = popupObject.AddComponent<RepairPopupBehaviour>();
    popup.refillPanel = &panel;
    popup.refillSkipItBtn = &skipIt;
    popup.refillRewardedAdBtn = &video;
    ASSERT_EQ(popup.lobbyMachine, &machine) << "found in the parents";

    Frames(1);
    EXPECT_FALSE(panel.activeSelf()) << "a stocked machine needs no refill";
    machine.itemCount = 0;
    Frames(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(video.gameObject().activeSelf());
    EXPECT_FALSE(skipIt.gameObject().activeSelf());

    popup.RefillWithSkipIt();
    EXPECT_EQ(machine.itemCount, 0) << "no skip-it, no refill";
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    Frames(1);
    EXPECT_TRUE(skipIt.gameObject().activeSelf());
    EXPECT_FALSE(video.gameObject().activeSelf());
    int refills = 0;
    // Subscribed after the refused call, so the count of 1 belongs to the paid refill alone, which
    // takes the balance from 1 to 0 and the items from 0 to maxItems, 10.
    RepairPopupBehaviour::OnRefill.Add([&refills] { ++refills; });
    popup.RefillWithSkipIt();
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::SkipIt), 0);
    EXPECT_EQ(machine.itemCount, 10);
    EXPECT_EQ(refills, 1);
    Frames(1);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
