/*
 * Checks that floating texts are spawned by style, animated and handed back to their pools. SetUp
 * starts the tween system, registers prefab cases for two styles and then initialises the
 * controller; the tests spawn through its static call and step time until the copy switches itself
 * off. Dispenser mode is the exception, where a money text stays put.
 */
#include "ui/floating_text_controller.h"

#include <gtest/gtest.h>

#include "core/pool/pool.h"
#include "core/tween/tween.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/floating_text_behaviour.h"
#include "ui/floating_text_hit_behaviour.h"

namespace {

using platform::GameObject;
using platform::Vector3;

template <class Behaviour>
platform::Prefab TextTemplate(const std::string& name) {
    return platform::Prefab(name, [](GameObject& root) {
        // A scale other than 1 lets the tests tell the template's own scale from a plain reset to
        // 1.
        root.transform().SetLocalScale(Vector3{2.0f});
        auto& behaviour = root.AddComponent<Behaviour>();
        behaviour.floatingText = &root.AddComponent<platform::Text>();
    });
}

class FloatingTextTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Tween").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        controller = &engine().CreateGameObject("FloatingTexts").AddComponent<FloatingTextController>();
        controller->floatingTextCases.emplace_back(FloatingTextStyle::Money,
                                                   TextTemplate<FloatingTextBehaviour>("Money"));
        controller->floatingTextCases.emplace_back(FloatingTextStyle::Max,
                                                   TextTemplate<FloatingTextHitBehaviour>("Max"));
        // A second case for Money on purpose: the first test looks for the logged message about it
        // and then finds its copy in the pool of case 0.
        controller->floatingTextCases.emplace_back(FloatingTextStyle::Money,
                                                   TextTemplate<FloatingTextBehaviour>("Spare"));
        controller->Inititalise();
    }
    FloatingTextController* controller = nullptr;
};

TEST_F(FloatingTextTest, ATextPopsUpDriftsByItsOffsetAndGoesBackToItsPool) {
    EXPECT_TRUE(platform::Log::Contains("[Floating Text]: Style 2 has a second case"));
    auto* text = dynamic_cast<FloatingTextBehaviour*>(
        FloatingTextController::SpawnFloatingText(FloatingTextStyle::Money, "+40", {1.0f, 6.0f, 2.0f}));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->floatingText->text, "+40");
    EXPECT_EQ(text->transform().localScale(), Vector3{0.0f});
    // Runs just past the text's own time, so the drift has ended and the position must be the
    // spawn point plus the offset.
    Step(text->time + 0.1f);
    EXPECT_FALSE(text->gameObject().activeSelf());
    EXPECT_NEAR(glm::distance(text->transform().position(), Vector3{1.0f, 6.0f, 2.0f} + text->offset), 0.0f,
                1e-3f);
    EXPECT_EQ(text->transform().localScale(), Vector3{2.0f}) << "scaled in to the template's own scale";

    auto* again =
        FloatingTextController::SpawnFloatingText(FloatingTextStyle::Money, "+5", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(again, text) << "the finished copy is reused";
    // One object after two spawns: the second took the inactive copy and the pool did not grow.
    EXPECT_EQ(controller->floatingTextCases[0].FloatingTextPool()->ObjectsCount(), 1);
}

TEST_F(FloatingTextTest, DispenserTextsStayAndStylesWithoutACaseShowNothing) {
    // The true asks for dispenser mode and the empty braces spawn at the origin, where the text
    // must still be after 3 seconds.
    auto* text = FloatingTextController::SpawnFloatingText(FloatingTextStyle::Money, "3/5", {}, true);
    Step(3.0f);
    EXPECT_TRUE(text->gameObject().activeSelf());
    EXPECT_EQ(text->transform().position(), Vector3{0.0f});

    EXPECT_EQ(FloatingTextController::SpawnFloatingText(FloatingTextStyle::Default, "x", {}), nullptr);
    auto* max = FloatingTextController::SpawnFloatingText(FloatingTextStyle::Max, "MAX", {}, true);
    EXPECT_TRUE(platform::Log::Contains("has no dispenser mode"));
    max->Activate("MAX");
    Step(2.0f);
    EXPECT_FALSE(max->gameObject().activeSelf()) << "a hit text straightens, waits and disappears";
}

}  // namespace
