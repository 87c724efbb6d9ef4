/*
 * Checks which graphic a screen point hits, and that hit testing and drawing agree about hidden
 * content. The fixture builds two overlapping canvases in a real engine; the tests then change
 * sort order, flags, groups or canvases and query the UI tree again. Changes are expected to show
 * at the next query, without a frame running first. The draw list runs from back to front, the
 * reverse of a raycast result.
 */
#include "platform/ui/ui_tree.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Two overlay canvases over the screen centre (540, 960):
//   "Low" (sort 0):  Back (full screen) > [Middle (400²) > [Badge (100²)]], Cover (400², later sibling)
//   "High" (sort 5): Top (100²)
class UIRaycast : public ::testing::Test {
protected:
    UIRaycast() : engine(Config()) {
        Log::SetEcho(false);
        back.rectTransform()->Stretch();
        middle.rectTransform()->sizeDelta = {400, 400};
        cover.rectTransform()->sizeDelta = {400, 400};
    }
    EngineConfig Config() {
        EngineConfig config;
        config.dataDir = dir.path();
        return config;
    }
    Graphic* HitAt(float x, float y) { return UITree::Raycast({x, y}); }

    // Members are built in declaration order: the directory must precede the engine, whose
    // initializer calls Config() and reads dir.path(), and the engine must precede the canvases
    // and images.
    testing_support::TempDir dir;
    Engine engine;
    GameObject& low = UIFactory::CreateCanvas("Low", 0);
    GameObject& high = UIFactory::CreateCanvas("High", 5);
    Image& back = UIFactory::CreateImage("Back", low.transform());
    Image& middle = UIFactory::CreateImage("Middle", back.transform());
    Image& badge = UIFactory::CreateImage("Badge", middle.transform());
    Image& cover = UIFactory::CreateImage("Cover", back.transform());
    Image& top = UIFactory::CreateImage("Top", high.transform());
};

}  // namespace

TEST_F(UIRaycast, TopmostInDrawOrderWins) {
    // Top spans 490 to 590 by 910 to 1010, so y = 1100 misses it and Badge but still lies inside
    // Middle and Cover, which reach from 760 to 1160.
    EXPECT_EQ(HitAt(540, 960), &top) << "higher sort order first";
    EXPECT_EQ(HitAt(540, 1100), &cover) << "a later sibling covers the earlier one and its children";
    cover.gameObject().SetActive(false);
    EXPECT_EQ(HitAt(540, 1100), &middle) << "children draw over their parent";
    EXPECT_EQ(HitAt(100, 100), &back);
    EXPECT_EQ(HitAt(-1, 100), nullptr) << "off the screen";

    high.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(HitAt(540, 960), &badge) << "sort order is read each time";
    // Hits are listed front to back: Low now sorts above High, so Top comes last, and Cover is
    // absent because it is still inactive.
    EXPECT_EQ(UITree::RaycastAll({540, 960}), (std::vector<Graphic*>{&badge, &middle, &back, &top}));
}

TEST_F(UIRaycast, ThingsThatLetThePointerThrough) {
    struct Case {
        const char* label;
        std::function<void()> apply, undo;
        Graphic* expectedAtCentre;
    };
    const Case cases[] = {
        {"not a raycast target", [&] { top.raycastTarget = false; }, [&] { top.raycastTarget = true; },
         &cover},
        {"disabled graphic", [&] { top.SetEnabled(false); }, [&] { top.SetEnabled(true); }, &cover},
        {"inactive object", [&] { top.gameObject().SetActive(false); },
         [&] { top.gameObject().SetActive(true); }, &cover},
        {"disabled root canvas", [&] { high.GetComponent<Canvas>()->SetEnabled(false); },
         [&] { high.GetComponent<Canvas>()->SetEnabled(true); }, &cover},
        {"disabled raycaster", [&] { high.GetComponent<GraphicRaycaster>()->SetEnabled(false); },
         [&] { high.GetComponent<GraphicRaycaster>()->SetEnabled(true); }, &cover},
        {"group that does not block", [&] { high.AddComponent<CanvasGroup>().blocksRaycasts = false; },
         [&] { engine.Destroy(*high.GetComponent<CanvasGroup>()); }, &cover},
    };
    // Starting from a hit on Top proves that the previous undo worked; if it did not, ASSERT ends
    // the test before one case can spoil the next.
    for (const Case& c : cases) {
        ASSERT_EQ(HitAt(540, 960), &top) << c.label;
        c.apply();
        EXPECT_EQ(HitAt(540, 960), c.expectedAtCentre) << c.label;
        c.undo();
        engine.Tick(0.0f);  // destroyed components go at the end of a frame
    }
}

TEST_F(UIRaycast, CanvasGroupsNestAndCanIgnoreTheirParents) {
    high.GetComponent<Canvas>()->SetEnabled(false);
    cover.gameObject().SetActive(false);
    auto& outer = back.gameObject().AddComponent<CanvasGroup>();
    auto& inner = middle.gameObject().AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    inner.alpha = 0.5f;
    inner.interactable = false;

    // Badge has no group of its own, so its state comes from its ancestors: alphas multiply, 0.5 ×
    // 0.5 = 0.25, and one non-interactable group is enough to switch interaction off.
    const CanvasGroup::State state = CanvasGroup::Effective(badge.gameObject());
    EXPECT_FLOAT_EQ(state.alpha, 0.25f);
    EXPECT_FALSE(state.interactable);

    outer.blocksRaycasts = false;
    EXPECT_EQ(HitAt(540, 960), nullptr) << "the outer group lets everything below it through";
    inner.ignoreParentGroups = true;
    EXPECT_EQ(HitAt(540, 960), &badge) << "a group that ignores its parents blocks again";
    EXPECT_EQ(HitAt(100, 100), nullptr) << "outside it the outer group still applies";

    std::vector<UIDrawItem> items;
    UITree::CollectDrawList(*low.GetComponent<Canvas>(), items);
    // Back, Middle and Badge remain, as Cover is inactive. The size is asserted because the lines
    // below index into the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].graphic, &badge);
    EXPECT_FLOAT_EQ(items[2].alpha, 0.5f) << "drawn alpha restarts at the ignoring group";
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
}

TEST_F(UIRaycast, DisabledNestedCanvasHidesItsSubtree) {
    high.GetComponent<Canvas>()->SetEnabled(false);
    cover.gameObject().SetActive(false);
    Canvas& page = middle.gameObject().AddComponent<Canvas>();
    EXPECT_EQ(HitAt(540, 960), &badge);
    page.SetEnabled(false);
    // Middle carries the disabled canvas itself, so it vanishes along with its child Badge and the
    // pointer reaches Back.
    EXPECT_EQ(HitAt(540, 960), &back);
    std::vector<UIDrawItem> items;
    UITree::CollectDrawList(*low.GetComponent<Canvas>(), items);
    EXPECT_EQ(items.size(), 1u) << "nor is it drawn";
    // High is left out because it is disabled; page is disabled too, and sits below another
    // canvas.
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), (std::vector<Canvas*>{low.GetComponent<Canvas>()}));
}
