/*
 * Checks where UI elements land on the screen, from single anchored boxes to deep hierarchies and
 * vertical layouts. Each test builds elements under one overlay canvas, sets their layout fields
 * and compares the resulting screen rectangle or pivot point with numbers worked out by hand.
 * Rectangles are x, y, width, height with the origin at the lower left and y pointing up. Results
 * are read straight after the fields are set, so layout has to be resolved on demand rather than
 * by a frame.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/vertical_layout_group.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class RectLayout : public ::testing::Test {
protected:
    RectLayout() : engine(Config()) { Log::SetEcho(false); }
    EngineConfig Config() {
        EngineConfig config;
        config.dataDir = dir.path();
        return config;
    }
    // Declared before the engine because Config() reads the path while the engine is being
    // initialized; the canvas in turn needs a running engine.
    testing_support::TempDir dir;
    Engine engine;
    GameObject& canvas = UIFactory::CreateCanvas("Canvas");
};

void ExpectRect(const Rect& actual, const Rect& expected, const char* label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

}  // namespace

TEST_F(RectLayout, AnchorsPivotAndOffsetsPlaceTheElementOnTheScreen) {
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // Expected values assume a 1080 × 1920 screen at scale 1. Size is the anchor span plus
    // sizeDelta, and the pivot lands at the matching point of that span plus anchoredPosition. For
    // "anchor span plus offset" the width is 0.5 × 1080 + 0 = 540, the pivot is at x = 540 + 30 =
    // 570, and the left edge is 570 − 270 = 300.
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 1790, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20, 50, 60}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, {0, 0, 1080, 150}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {540, 860, 200, 100}},
        {"anchor span plus offset",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {30, 0},
         {0, 80},
         {300, 920, 540, 80}},
    };
    for (const Case& c : cases) {
        RectTransform& rect = UIFactory::CreateRect(c.label, canvas.transform());
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        ExpectRect(rect.GetScreenRect(), c.expected, c.label);
    }
}

TEST_F(RectLayout, OverlayScalesFromTheReferenceResolution) {
    Screen::SetResolution(540, 960);
    Canvas& c = *canvas.GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c.scaleFactor(), 0.5f);
    RectTransform& rect = UIFactory::CreateRect("Box", canvas.transform());
    // The box keeps its default 100 × 100 size and central anchors, so at scale 0.5 it covers 50 ×
    // 50 pixels around (270, 480).
    ExpectRect(rect.GetScreenRect(), {245, 455, 50, 50}, "half-size screen");
    ExpectRect(RectTransform::Of(canvas)->GetScreenRect(), {0, 0, 540, 960}, "root covers the screen");

    // A 4:3 tablet matched on height, and a log-space half-way mix of width and height.
    c.matchWidthOrHeight = 1.0f;
    // ScaleFactorFor works from the size passed in, not from the 540 × 960 screen set above. With
    // the match at 1 the width ratio has no influence.
    EXPECT_NEAR(c.ScaleFactorFor(1536, 2048), 2048.0f / 1920.0f, 1e-5f);
    c.matchWidthOrHeight = 0.5f;
    // The width ratio is 2160 / 1080 = 2 and the height ratio is 1920 / 1920 = 1. Mixing their
    // logarithms half and half gives √2, where a plain average would give 1.5.
    EXPECT_NEAR(c.ScaleFactorFor(2160, 1920), std::sqrt(2.0f), 1e-5f);
}

TEST_F(RectLayout, LocalScaleScalesTheSubtreeAboutThePivot) {
    RectTransform& parent = UIFactory::CreateRect("Parent", canvas.transform());
    parent.sizeDelta = {200, 200};
    parent.transform().SetLocalScale({2, 0.5f, 1});
    RectTransform& child = UIFactory::CreateRect("Child", parent.transform());
    child.SetAnchors({1, 1});
    child.sizeDelta = {20, 20};
    // Parent spans 400 × 100 around the screen centre; the child sits on its upper-right corner.
    ExpectRect(parent.GetScreenRect(), {340, 910, 400, 100}, "parent");
    // The parent's upper-right corner is at (740, 1010). The child inherits the scale, so 20 × 20
    // becomes 40 × 10, centred on that corner by its default pivot.
    ExpectRect(child.GetScreenRect(), {720, 1005, 40, 10}, "child");
}

TEST_F(RectLayout, AnchoredPositionAtPutsThePivotOnTheScreenPoint) {
    Screen::SetResolution(720, 1280);
    RectTransform& panel = UIFactory::CreateRect("Panel", canvas.transform());
    panel.SetAnchors({0, 0}, {1, 0.5f});
    panel.sizeDelta = {-40, 0};
    panel.transform().SetLocalScale({1.5f, 1.5f, 1});
    RectTransform& dot = UIFactory::CreateRect("Dot", panel.transform());
    dot.SetAnchors({0.2f, 0.9f});
    dot.pivot = {0.3f, 0.7f};
    // The dot keeps its position from the previous round, so the answer must not depend on where
    // it currently is. The second target lies outside the panel, whose scaled top edge is at y =
    // 800.
    for (const Vector2 target : {Vector2{100, 100}, Vector2{650, 1200}, Vector2{360, 10}}) {
        dot.anchoredPosition = dot.AnchoredPositionAt(target);
        EXPECT_NEAR(dot.GetScreenPosition().x, target.x, 1e-2f);
        EXPECT_NEAR(dot.GetScreenPosition().y, target.y, 1e-2f);
    }
}

TEST_F(RectLayout, AnElementDeepInTheTreeIsPlacedThroughEveryLevel) {
    // Deeper than the layout keeps on its stack, with a node that has no RectTransform of its own (it
    // passes its parent's rectangle through) and a nested canvas (laid out like any element).
    for (int depth : {3, 40}) {
        SCOPED_TRACE(depth);
        Transform* parent = &canvas.transform();
        RectTransform* leaf = nullptr;
        // Level 1 is the plain node and level 2 gets the nested canvas, so at depth 3 the leaf is
        // itself that canvas. The plain node skips the leaf assignment, leaving leaf on the last
        // real rectangle.
        for (int i = 0; i < depth; ++i) {
            if (i == 1) {
                parent = &engine.CreateGameObject("Plain", parent).transform();
                continue;
            }
            leaf = &UIFactory::CreateRect("Level" + std::to_string(i), *parent);
            leaf->sizeDelta = {100, 100};
            leaf->anchoredPosition = {1, 2};
            if (i == 2) leaf->gameObject().AddComponent<Canvas>();
            parent = &leaf->transform();
        }
        const float levels = static_cast<float>(depth - 1);  // every level but the plain node moves by (1, 2)
        // At depth 3 two levels move the leaf, giving (492, 914); at depth 40 it is 39 levels and
        // (529, 988).
        ExpectRect(leaf->GetScreenRect(), {490 + levels, 910 + 2 * levels, 100, 100}, "leaf");
        const Vector2 target{300, 700};
        leaf->anchoredPosition = leaf->AnchoredPositionAt(target);
        EXPECT_NEAR(leaf->GetScreenPosition().x, target.x, 1e-3f);
        EXPECT_NEAR(leaf->GetScreenPosition().y, target.y, 1e-3f);
        // The nested canvas must not be taken for the root.
        EXPECT_EQ(leaf->rootCanvas(), canvas.GetComponent<Canvas>());
    }
}

TEST_F(RectLayout, VerticalLayoutStacksChildrenFromTheTop) {
    RectTransform& list = UIFactory::CreateRect("List", canvas.transform());
    list.SetAnchors({0, 1});
    list.pivot = {0, 1};
    list.sizeDelta = {400, 1000};
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 30, 20, 0};
    group.spacing = 5;
    // Keeps spare height from being shared among the rows, so that it goes to the one with a
    // flexible height.
    group.childForceExpandHeight = false;

    RectTransform* rows[4];
    for (int i = 0; i < 4; ++i) {
        rows[i] = &UIFactory::CreateRect("Row" + std::to_string(i), list.transform());
        auto& element = rows[i]->gameObject().AddComponent<LayoutElement>();
        element.preferredHeight = 100.0f + 50.0f * static_cast<float>(i);
    }
    rows[2]->gameObject().SetActive(false);                         // skipped, keeps no slot
    rows[3]->GetComponent<LayoutElement>()->flexibleHeight = 1.0f;  // takes the rest

    // Inner width 360 from x = 10; rows from y = 1920 − 20 downwards: 100, 150, then the flexible one
    // (preferred 250) grows to fill 1000 − 20 − 2 × 5 − 100 − 150 = 720.
    ExpectRect(rows[0]->GetScreenRect(), {10, 1800, 360, 100}, "row 0");
    ExpectRect(rows[1]->GetScreenRect(), {10, 1645, 360, 150}, "row 1");
    // Row 1 ends at 1645 and the gap takes 5, so this row hangs from 1640 and reaches 920, the
    // bottom edge of the list. The inactive row adds neither height nor spacing.
    ExpectRect(rows[3]->GetScreenRect(), {10, 920, 360, 720}, "row 3");
}

TEST_F(RectLayout, VerticalLayoutSqueezesFromPreferredTowardsMinimum) {
    RectTransform& list = UIFactory::CreateRect("List", canvas.transform());
    list.sizeDelta = {100, 300};
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    group.childAlignment = TextAnchor::LowerCenter;
    group.childControlWidth = false;
    RectTransform* rows[2];
    for (int i = 0; i < 2; ++i) {
        rows[i] = &UIFactory::CreateRect("Row", list.transform());
        rows[i]->sizeDelta = {40, 0};
        auto& element = rows[i]->gameObject().AddComponent<LayoutElement>();
        element.minHeight = 100;
        element.preferredHeight = 300;
    }
    // 300 available between mins of 200 and preferreds of 600: each gets min + ¼ of its range.
    EXPECT_NEAR(rows[0]->size().y, 150, 1e-3f);
    // The share is (300 − 200) / (600 − 200) = ¼, so each row gets 100 + ¼ × 200 = 150 and the two
    // fill the list exactly, from 1110 down to 810.
    EXPECT_NEAR(rows[1]->size().y, 150, 1e-3f);
    // Width is not controlled: kept, and centred by the alignment.
    ExpectRect(rows[0]->GetScreenRect(), {520, 960, 40, 150}, "row 0");
}
