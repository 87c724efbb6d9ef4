/*
 * Takes a refill pop-up through the states of its machine: stocked, empty with the player far
 * away, empty with the player near, and refilled. The pop-up works out its panel and buttons as
 * frames pass, so a frame is run after each change to the machine, the player or the wallet before
 * the result is read.
 */
#include "shop/repair_popup_behaviour.h"

#include <gtest/gtest.h>

#include "customers/lobby_machine.h"
#include "economy/currencies_controller.h"
#include "platform/camera/camera.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "tables/table_fixture.h"

namespace {

// The pad fixture gives the currencies; the machine's own item marks come with its header.
class RepairPopupTest : public table_testing::PurchaseFixture {};

// With no skip-it in the wallet the video button is offered, and with one the skip-it button takes
// its place; the two are not shown together.
TEST_F(RepairPopupTest, OffersSkipItOrVideoWhileTheMachineIsEmptyAndRefillsForOneSkipIt) {
    platform::GameObject& cameraObject = engine().CreateGameObject("Main Camera");
    // The camera is looked up as the main one by its tag, and the screen position checked below
    // depends on it.
    cameraObject.SetTag(platform::Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().SetPosition({0.0f, 20.0f, -20.0f});
    cameraObject.transform().LookAt({0.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<platform::Camera>();
    platform::GameObject& player = engine().CreateGameObject("Player");
    player.SetTag("Player");
    platform::GameObject& canvas = platform::UIFactory::CreateCanvas("Canvas");

    platform::GameObject& machineObject = engine().CreateGameObject("CandyMachine");
    auto& machine = machineObject.AddComponent<LobbyMachine>();
    machine.singleItem = true;
    machine.maxItems = 10;
    machine.itemCount = 3;
    RepairPopupBehaviour& popup = RepairPopupBehaviour::Create(canvas.transform(), machine);
    popup.Initialise(0, machineObject.transform().position(), &machineObject.transform(), {0.0f, 20.0f});
    platform::GameObject& panel = *popup.refillPanel;
    platform::Button& skipIt = *popup.refillSkipItBtn;
    platform::Button& video = *popup.refillRewardedAdBtn;

    Frames(1);
    EXPECT_FALSE(panel.activeSelf()) << "a stocked machine needs no refill";
    machine.itemCount = 0;
    // Five units beyond the pop-up's own limit, so the check still holds if that distance is
    // changed.
    player.transform().SetPosition({0.0f, 0.0f, popup.showDistance + 5.0f});
    Frames(1);
    EXPECT_FALSE(panel.activeSelf()) << "an empty machine far from the player offers nothing";
    // This is about 4.2 units from the machine at the origin.
    player.transform().SetPosition({3.0f, 0.0f, -3.0f});
    Frames(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(video.gameObject().activeSelf());
    EXPECT_FALSE(skipIt.gameObject().activeSelf());
    // Over the machine: the pop-up's lower edge's middle stands above the machine's top on screen.
    const platform::Vector3 top = platform::Camera::main()->WorldToScreenPoint(
        machineObject.transform().position() + popup.worldOffset);
    const platform::Rect rect = popup.GetComponent<platform::RectTransform>()->GetScreenRect();
    EXPECT_NEAR(rect.center().x, top.x, 1.0f);
    // Screen y grows upwards, so a larger value means the lower edge is above the machine's top.
    EXPECT_GT(rect.y, top.y);

    popup.RefillWithSkipIt();
    EXPECT_EQ(machine.itemCount, 0) << "no skip-it, no refill";
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    Frames(1);
    EXPECT_TRUE(skipIt.gameObject().activeSelf());
    EXPECT_FALSE(video.gameObject().activeSelf());
    int refills = 0;
    RepairPopupBehaviour::OnRefill.Add([&refills] { ++refills; });
    popup.RefillWithSkipIt();
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::SkipIt), 0);
    // The refill goes up to maxItems, whatever the count was, and costs the single skip-it.
    EXPECT_EQ(machine.itemCount, 10);
    EXPECT_EQ(refills, 1);
    Frames(1);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
