// The tutorial's guidance as the player sees it on the shipped level: the red cone stands just over its
// goal, below the HUD and clear of its banner, at each of the three window sizes that matter; the arrow on
// the floor stands out from every zone's floor colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "economy/money_stack_behaviour.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/screen.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"
#include "tutorial/level_tutorial_behaviour.h"
#include "tutorial/navigation_controller.h"
#include "tutorial/tutorial_arrow_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace {

using platform::Rect;
using platform::Vector3;

struct Size {
    int w, h;
};
const Size SIZES[] = {{540, 960}, {1080, 1920}, {1280, 720}};

bool Under(const platform::Transform& node, const char* name) {
    for (const platform::Transform* t = &node; t; t = t->parent())
        if (t->gameObject().name() == name) return true;
    return false;
}

/// The screen rectangles of the HUD's visible pieces (not the stick's, not the UI hung over the world).
std::vector<std::pair<std::string, Rect>> HudPieces() {
    std::vector<std::pair<std::string, Rect>> pieces;
    std::vector<platform::UIDrawItem> items;
    for (platform::Canvas* canvas : platform::Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->renderMode != platform::RenderMode::ScreenSpaceOverlay) continue;
        items.clear();
        platform::UITree::CollectDrawList(*canvas, items);
        for (const platform::UIDrawItem& item : items) {
            const platform::Graphic& graphic = *item.graphic;
            if (item.alpha * graphic.color.a < 0.02f || item.rect.width < 1.0f || item.rect.height < 1.0f)
                continue;
            if (const auto* text = dynamic_cast<const platform::Text*>(&graphic); text && text->text.empty())
                continue;
            if (Under(graphic.transform(), "WorldUI") || Under(graphic.transform(), "Joystick")) continue;
            pieces.emplace_back(graphic.gameObject().name(), item.rect);
        }
    }
    return pieces;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) &&
           std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y);
}

bool Holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

/// WCAG's relative luminance and the contrast of two colours (1 to 21).
float Luminance(const platform::Color& c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(const platform::Color& a, const platform::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class GuidanceOnScreenTest : public testing_support::ShippedLevelFixture {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        SessionOptions options;
        options.newGame = true;
        Boot(options);
        script = dynamic_cast<LevelTutorialBehaviour*>(level->levelTutorialBehaviour);
        ASSERT_NE(script, nullptr);
    }
    void TearDown() override {
        platform::Screen::SetResolution(1080, 1920);
        ShippedLevelFixture::TearDown();
    }
    void StandUntil(const Vector3& position, const std::function<bool()>& done, float seconds = 15.0f) {
        MoveTo(position);
        for (float t = 0.0f; t < seconds && !done(); t += 0.1f) Step(0.1f);
    }

    /// The cone of the bouncing arrow over `goal`, at every size: its tip close over the goal on the
    /// screen, the whole cone inside the part of the screen the HUD leaves to the world and under none of
    /// the HUD's pieces.
    void ExpectConeOverItsGoal(const std::string& what, const Vector3& goal) {
        for (const Size& size : SIZES) {
            platform::Screen::SetResolution(size.w, size.h);
            Step(0.5f);
            const std::string at = what + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
            const TutorialArrowBehaviour* arrow = script->TutorialArrow();
            ASSERT_TRUE(arrow && arrow->gameObject().activeInHierarchy()) << at;
            const float scale = UIController::MainCanvas()->scaleFactor();
            const Vector3 tipWorld = arrow->transform().position();
            EXPECT_LT(std::hypot(tipWorld.x - goal.x, tipWorld.z - goal.z), 0.01f)
                << at << ": stands over it";
            const Vector3 tip = UIController::WorldToScreen(tipWorld);
            const Vector3 top = UIController::WorldToScreen(
                tipWorld + Vector3(0.0f, TutorialArrowBehaviour::CONE_HEIGHT, 0.0f));
            const Vector3 ground = UIController::WorldToScreen(goal);
            ASSERT_EQ(tip.z, 0.0f) << at << ": in front of the camera";
            ASSERT_EQ(ground.z, 0.0f) << at;
            // In canvas units, so the three sizes are held to the same closeness.
            const float gap = std::hypot(tip.x - ground.x, tip.y - ground.y) / scale;
            EXPECT_LT(gap, MAX_GAP) << at << ": the tip is " << gap << " canvas units from the goal";
            const float halfWidth = std::abs(top.y - tip.y) * TutorialArrowBehaviour::CONE_WIDTH /
                                    TutorialArrowBehaviour::CONE_HEIGHT * 0.5f;
            const Rect cone{std::min(tip.x, top.x) - halfWidth, std::min(tip.y, top.y),
                            std::abs(top.x - tip.x) + 2.0f * halfWidth, std::abs(top.y - tip.y)};
            EXPECT_TRUE(Holds(UIController::WorldUIArea(), cone))
                << at << ": the cone leaves the world's part";
            for (const auto& [name, rect] : HudPieces())
                EXPECT_FALSE(Overlaps(rect, cone)) << at << ": the cone is behind the HUD's " << name;
        }
        platform::Screen::SetResolution(1080, 1920);
        Step(0.5f);
    }

    // A tip closer over its goal than a rack's width on the screen.
    static constexpr float MAX_GAP = 260.0f;
    LevelTutorialBehaviour* script = nullptr;
};

TEST_F(GuidanceOnScreenTest, TheConeStandsJustOverTheFirstGoalsBelowTheHud) {
    MoneyStackBehaviour* pile = script->firstMoneyStackBehaviour;
    ASSERT_NE(pile, nullptr);
    Step(1.0f);
    ExpectConeOverItsGoal("the starting money", pile->transform().position());

    StandUntil(pile->transform().position(),
               [] { return TutorialController::CurrentTutorialStage() == TutorialStage::OpenTeaShop; });
    ASSERT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::OpenTeaShop);
    ExpectConeOverItsGoal("the shop's pad", script->firstZonePurchaseTransform->position());
}

TEST_F(GuidanceOnScreenTest, TheArrowOnTheFloorStandsOutFromEveryZonesFloor) {
    StandUntil(script->firstMoneyStackBehaviour->transform().position(),
               [] { return TutorialController::CurrentTutorialStage() == TutorialStage::OpenTeaShop; });
    Zone* shop = level->zones.at(0);
    StandUntil(script->firstZonePurchaseTransform->position(), [shop] { return shop->isOpened; });
    Step(2.5f);
    ASSERT_NE(script->NavigationArrow(), nullptr) << "the first rack's lesson draws an arrow on the floor";
    const platform::MeshRenderer* renderer = script->NavigationArrow()->rendererRef;
    ASSERT_NE(renderer, nullptr);
    platform::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    const platform::Color drawn = block.GetColor(platform::Material::COLOR);
    for (const Zone* zone : level->zones)
        EXPECT_GE(Contrast(drawn, zone->openedColor), 3.0f) << "on zone " << zone->id << "'s floor";
}

}  // namespace
