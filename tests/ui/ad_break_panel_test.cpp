/*
 * Drives the shared ad-break state through a countdown and checks that the panel built on a bare
 * canvas follows it, starting hidden, showing each number and hiding again.
 */
#include "ui/ad_break_panel.h"

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "support/engine_fixture.h"

namespace {

class AdBreakPanelTest : public testing_support::EngineFixture {};

TEST_F(AdBreakPanelTest, MirrorsTheFacadesCountdownAndHidesAfterIt) {
    platform::GameObject& canvas = platform::UIFactory::CreateCanvas("Canvas");
    AdBreakPanel& view = AdBreakPanel::Build(canvas.transform());
    ASSERT_NE(view.panel, nullptr);
    EXPECT_FALSE(view.panel->activeSelf());

    auto& state = Velmora::AdsManager::AdBreakPanel();
    for (const char* count : {"4", "3", "2", "1"}) {
        state.Show(count);
        EXPECT_TRUE(view.panel->activeInHierarchy());
        EXPECT_EQ(view.counterText->text, count);
    }
    state.Hide();
    EXPECT_FALSE(view.panel->activeSelf());

    // A panel that is gone no longer listens.
    canvas.SetActive(false);
    state.Show("5");
    // activeSelf is the telling check here: with the canvas off, activeInHierarchy would be false
    // even if Show had switched the panel on.
    EXPECT_FALSE(view.panel->activeSelf());
}

}  // namespace
