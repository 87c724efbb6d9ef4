/*
 * Drives UI tweens on an engine that is stepped by hand, so that a value can be checked at an
 * exact moment of its run. The fixture gives each test a new engine with a Tween component and an
 * empty element, and the test adds the UI components it needs. One table-driven test samples seven
 * tweens half way and at the end. The other tests cover what becomes of a tween when its element
 * is destroyed, and where a yoyo loop stands after it has turned back.
 */
#include "core/tween/ui_tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/tween/do_anchored_position_tween.h"
#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"

using platform::Color;
using platform::Vector2;
using Velmora::Tween;
using Velmora::TweenCasePtr;

namespace {

class UiTweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(config);
        engine->CreateGameObject("Initialiser").AddComponent<Tween>();
        Tween::Init(300, 30, 0, false);
        element = &engine->CreateGameObject("Element");
    }

    // Declared before the engine, so it is destroyed after it: the data directory still exists
    // while the engine shuts down.
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Borrowed from the engine, which created it; the fixture never deletes it.
    platform::GameObject* element = nullptr;
};

// Compares channel by channel with a tolerance of 1e-4, alpha included, so float rounding in a
// blend does not fail a check.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

TEST_F(UiTweensTest, EachPropertyGoesHalfWayThenArrives) {
    auto& rect = element->AddComponent<platform::RectTransform>();
    auto& image = element->AddComponent<platform::Image>();
    auto& group = element->AddComponent<platform::CanvasGroup>();
    auto& layout = element->AddComponent<platform::LayoutElement>();
    auto& label = engine->CreateGameObject("Label").AddComponent<platform::Text>();
    rect.anchoredPosition = {0, 0};
    image.color = Color(1, 0, 0, 1);
    image.SetFillAmount(0.0f);
    label.color = Color(0, 0, 1, 1);
    label.fontSize = 20;
    layout.preferredHeight = 100;

    // One tween under test: start launches it, half is asked after 0.5 s and done after 1 s. The
    // lambdas capture the test's components by reference, so they see live values.
    struct Row {
        const char* name;
        std::function<TweenCasePtr()> start;
        std::function<bool()> half;
        std::function<bool()> done;
    };
    // The rows run one after another on shared components, so each starts from what earlier rows
    // left behind. The font size goes from 20 to 31: half way is 25.5 and the row expects 26, so
    // the size is rounded, not cut down to 25.
    const Row rows[] = {
        {"DOAnchoredPosition", [&] { return Velmora::DOAnchoredPosition(rect, Vector2(100, -50), 1); },
         [&] { return rect.anchoredPosition == Vector2(50, -25); },
         [&] { return rect.anchoredPosition == Vector2(100, -50); }},
        {"DOPreferredHeight", [&] { return Velmora::DOPreferredHeight(layout, 300, 1); },
         [&] { return layout.preferredHeight == 200; }, [&] { return layout.preferredHeight == 300; }},
        {"DOColor graphic", [&] { return Velmora::DOColor(image, Color(0, 1, 0, 0), 1); },
         [&] { return Same(image.color, Color(0.5f, 0.5f, 0, 0.5f)); },
         [&] { return Same(image.color, Color(0, 1, 0, 0)); }},
        {"DOFade text keeps its colour", [&] { return Velmora::DOFade(label, 0.0f, 1); },
         [&] { return Same(label.color, Color(0, 0, 1, 0.5f)); },
         [&] { return Same(label.color, Color(0, 0, 1, 0)); }},
        {"DOFade canvas group", [&] { return Velmora::DOFade(group, 0.0f, 1); },
         [&] { return group.alpha == 0.5f; }, [&] { return group.alpha == 0.0f; }},
        {"DOFillAmount", [&] { return Velmora::DOFillAmount(image, 1.0f, 1); },
         [&] { return image.fillAmount() == 0.5f; }, [&] { return image.fillAmount() == 1.0f; }},
        {"DOFontSize", [&] { return Velmora::DOFontSize(label, 31, 1); },
         [&] { return label.fontSize == 26; }, [&] { return label.fontSize == 31; }},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.start(), nullptr) << row.name;
        // Two steps of 0.25 s make half of the one-second tween. These fractions are exact in
        // binary, which lets most rows compare with ==.
        engine->Run(0.5f, 0.25f);
        EXPECT_TRUE(row.half()) << row.name;
        engine->Run(0.5f, 0.25f);
        EXPECT_TRUE(row.done()) << row.name;
    }
}

TEST_F(UiTweensTest, DestroyingTheElementEndsItsTweens) {
    auto& group = element->AddComponent<platform::CanvasGroup>();
    int completions = 0;
    Velmora::DOFade(group, 0.0f, 1.0f)->OnComplete([&] { ++completions; });
    engine->Tick(0.25f);
    engine->Destroy(*element);
    // Runs well past the fade's one-second length, so a tween that had outlived its element would
    // have completed by now and raised the counter.
    engine->Run(2.0f, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(Velmora::TweenType::Update), 0);
}

TEST_F(UiTweensTest, AnchoredPositionLoopYoyos) {
    // The element is off while the component is configured, so the loop starts with these settings
    // when it is switched on.
    element->SetActive(false);
    auto& rect = element->AddComponent<platform::RectTransform>();
    rect.anchoredPosition = {0, 0};
    auto& loop = element->AddComponent<Velmora::DoAnchoredPositionTween>();
    loop.duration = 1.0f;
    loop.loopType = Velmora::LoopType::Yoyo;
    loop.value = {0, 40};
    element->SetActive(true);
    // The first second carries y from 0 to 40; the remaining 0.25 s goes a quarter of the way
    // back, 40 - 10 = 30.
    engine->Run(1.25f, 0.25f);
    EXPECT_EQ(rect.anchoredPosition, Vector2(0, 30));
}

}  // namespace
