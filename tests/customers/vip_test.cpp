#include <gtest/gtest.h>

#include <cmath>

#include "customers_fixture.h"
#include "platform/camera/camera.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/temp_dir.h"

namespace customers_test {
namespace {

using platform::GameObject;
using platform::Vector3;

/// The customers' zone with the HUD's VIP panel and pointer, money texts and a player.
class VipTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        AddHud();
    }

    /// The next shopper is a VIP wanting a toy of reward `reward`; it is served and waits at its spot.
    VisitorBehaviour* WaitingVip(int reward) {
        octopus = std::make_shared<Item>(Item::Type::OctopusToy, "octopus", platform::Prefab{}, 1.0f, reward);
        VisitorSpawner::countTillVIP = VisitorSpawner::COUNT_TILL_VIP;
        rack.stock[Item::Type::OctopusToy] = 1;
        VisitorBehaviour* vip = Shopper();
        if (!vip || !vip->IsVIP()) return nullptr;
        bool queuedAtTill = false;
        StepUntil(
            [&] {
                queuedAtTill = queuedAtTill || cashQueue->QueueSize() > 0;
                // The panel is bound once the VIP has reached its spot.
                return StateOf(vip) == VisitorState::WaitingToPay && panel->visitor == vip;
            },
            30.0f);
        EXPECT_FALSE(queuedAtTill) << "a VIP never joins the cash queue";
        return vip;
    }

    std::string LastMoneyText() {
        std::string last;
        for (FloatingTextBehaviour* text : engine().FindObjectsOfType<FloatingTextBehaviour>())
            last = text->floatingText->text;
        return last;
    }
};

TEST_F(VipTest, AVipShopsThenWaitsAtItsSpotWithItsBillAndItsPointerShown) {
    VisitorBehaviour* vip = WaitingVip(10);
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(pointer->gameObject().activeSelf()) << "the pointer shows while the VIP is in the zone";
    EXPECT_EQ(pointer->point, &vip->gameObject());
    EXPECT_EQ(pointer->iconImage->sprite, pointer->ladyVip) << "the first VIP look is the lady";
    EXPECT_LE(glm::distance(vip->transform().position(), vipSpot->position()), 1.5f + 0.2f);
    EXPECT_EQ(rackQueue->QueueSize(), 0) << "it left the rack's line";

    EXPECT_EQ(vip->VipBill(), 20) << "twice the price: r = 10, m = 1";
    EXPECT_EQ(panel->visitor, vip);
    EXPECT_EQ(panel->billAmount, 20);
    EXPECT_EQ(panel->amount->text, "20");
    EXPECT_FALSE(panel->IsShown()) << "the panel waits for the player";
    PlayerMeets(vip);
    EXPECT_TRUE(panel->IsShown());
    vip->GetVisitorStateMachineController()->ActiveStateBehaviour()->OnContactExit(*player);
    EXPECT_FALSE(panel->IsShown()) << "walking away hides it";

    PlayerMeets(vip);
    panel->Claim();
    ASSERT_TRUE(StepUntil([&] { return !vip->gameObject().activeSelf(); }, 30.0f)) << "it walks out";
    EXPECT_FALSE(pointer->gameObject().activeSelf());
    EXPECT_FALSE(VisitorSpawner::isVipActivated) << "the spawners may send the next VIP";
    EXPECT_TRUE(counter->payments.empty()) << "a VIP pays the player, not the counter";
}

TEST_F(VipTest, ABillOfFortyIsCollectedPlainlyForASkipItOrNotAtAllWhenTheVideoIsCancelled) {
    struct Case {
        const char* name;
        int skipIts;
        bool bonus;
        int money;
        int skipItsAfter;
        bool leaves;
    } cases[] = {
        {"plain", 3, false, 40, 3, true},
        {"bonus for one of three skip-its", 3, true, 80, 2, true},
        {"bonus without skip-its, video cancelled", 0, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrenciesController::Set(Currency::Type::Money, 0);
        CurrenciesController::Set(Currency::Type::SkipIt, c.skipIts);
        VisitorBehaviour* vip = WaitingVip(20);
        ASSERT_NE(vip, nullptr);
        ASSERT_EQ(panel->billAmount, 40);
        PlayerMeets(vip);
        ASSERT_TRUE(panel->IsShown());
        EXPECT_EQ(panel->skipItBtn->activeSelf(), c.skipIts > 0) << "the bonus button that fits the balance";
        EXPECT_EQ(panel->rewardedAdBtn->activeSelf(), c.skipIts == 0);
        if (c.bonus)
            panel->Claim5x();
        else
            panel->Claim();
        Frames(3);  // a video answers on a later frame
        EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), c.money);
        EXPECT_EQ(CurrenciesController::Get(Currency::Type::SkipIt), c.skipItsAfter);
        if (c.money > 0) {
            EXPECT_EQ(LastMoneyText(), "+" + std::to_string(c.money));
        }
        if (c.leaves) {
            EXPECT_FALSE(panel->IsShown());
            EXPECT_TRUE(vip->isVipClaimed);
            ASSERT_TRUE(StepUntil([&] { return !vip->gameObject().activeSelf(); }, 30.0f));
        } else {
            EXPECT_TRUE(panel->IsShown()) << "the panel comes back";
            EXPECT_EQ(StateOf(vip), VisitorState::WaitingToPay) << "the VIP keeps waiting";
            EXPECT_EQ(panel->visitor, vip);
            panel->Claim();  // collected after all, so the next case starts with no VIP in the zone
            ASSERT_TRUE(StepUntil([&] { return !vip->gameObject().activeSelf(); }, 30.0f));
        }
    }
}

TEST(VIPTargetIndicatorPlacement, HidesTheArrowOnScreenAndPointsToTheCentreFromTheEdge) {
    const float w = 1080.0f, h = 1920.0f;
    bool arrow = true;
    float angle = 0.0f;
    platform::Vector2 at = VIPTargetIndicator::PlaceFor(0.4f * w, 0.5f * h, w, h, arrow, angle);
    EXPECT_FALSE(arrow) << "a VIP in front of the camera needs no arrow";
    EXPECT_NEAR(at.x, 0.4f * w, 1e-3f);
    EXPECT_NEAR(at.y, 0.5f * h, 1e-3f);

    at = VIPTargetIndicator::PlaceFor(1.7f * w, 0.5f * h, w, h, arrow, angle);
    EXPECT_TRUE(arrow) << "off the right edge";
    EXPECT_NEAR(at.x, 0.6f * w, 1e-3f);
    EXPECT_GE(at.y, 0.3f * h);
    EXPECT_LE(at.y, 0.4f * h);
    const float toCentre = std::atan2(h / 2.0f - at.y, w / 2.0f - at.x) * 180.0f / 3.14159265f;
    EXPECT_NEAR(angle, toCentre, 0.01f);
    EXPECT_GT(angle, 90.0f) << "up and to the left, towards the centre";
}

// On a window half the phone's width the canvas is laid out in twice as many units as there are pixels:
// the pointer must land where the placement says in pixels, not at half of it.
TEST(VIPTargetIndicatorPlacement, StandsAtThePlacementsPixelsOnAScaledCanvas) {
    testing_support::TempDir dir;
    platform::Log::SetEcho(false);
    platform::EngineConfig config;
    config.dataDir = dir.path();
    platform::Engine engine(config);
    platform::Screen::SetResolution(540, 960);
    platform::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject.SetTag(platform::Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();

    platform::GameObject& canvasObject = engine.CreateGameObject("Canvas");
    canvasObject.AddComponent<platform::RectTransform>();
    platform::Canvas& canvas = canvasObject.AddComponent<platform::Canvas>();
    platform::GameObject& pointerObject = engine.CreateGameObject("VIPPointer 0", &canvasObject.transform());
    platform::RectTransform& rect = pointerObject.AddComponent<platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f});
    engine.CreateGameObject("Arrow", &pointerObject.transform());
    VIPTargetIndicator& pointer = pointerObject.AddComponent<VIPTargetIndicator>();
    platform::GameObject& vip = engine.CreateGameObject("VIP");
    pointer.point = &vip;

    struct Case {
        const char* what;
        Vector3 world;
    } cases[] = {{"in view", {1.0f, 1.0f, 0.0f}}, {"far off to the left", {-40.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        vip.transform().SetPosition(c.world);
        engine.Tick(1.0f / 60.0f);
        ASSERT_NEAR(canvas.scaleFactor(), 0.5f, 1e-5f);
        const Vector3 screen = camera.WorldToScreenPoint(c.world);
        bool arrow = false;
        float angle = 0.0f;
        const platform::Vector2 pixels =
            VIPTargetIndicator::PlaceFor(screen.x, screen.y, 540.0f, 960.0f, arrow, angle);
        EXPECT_NEAR(rect.anchoredPosition.x * canvas.scaleFactor(), pixels.x, 1e-3f) << c.what;
        EXPECT_NEAR(rect.anchoredPosition.y * canvas.scaleFactor(), pixels.y, 1e-3f) << c.what;
        EXPECT_EQ(pointerObject.transform().GetChild(0)->gameObject().activeSelf(), arrow) << c.what;
    }
}

}  // namespace
}  // namespace customers_test
