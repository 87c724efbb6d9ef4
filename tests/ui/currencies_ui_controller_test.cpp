/*
 * Checks the currency bar by changing balances through CurrenciesController and reading the panels
 * that come up. The fixture builds a bar from templates made in code and hands it to the
 * controller; the last argument of Add decides whether the bar redraws. Money's panel stays up,
 * while the skip-it panel hides on a timer and is replaced by another pooled copy if a change
 * arrives during its hide. The steps within a test add up, so the timing checks depend on their
 * order.
 */
#include "ui/currencies_ui_controller.h"

#include <gtest/gtest.h>

#include "../economy/economy_fixture.h"
#include "core/pool/pool.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "ui/currency_ui.h"

namespace {

using platform::GameObject;
using Type = Currency::Type;

// The builder wires text and icon to children created in the same run, so a panel points at its
// own label and image and not at those of another copy.
platform::Prefab PanelTemplate(const std::string& name) {
    return platform::Prefab(name, [](GameObject& root) {
        root.AddComponent<platform::RectTransform>();
        root.AddComponent<platform::CanvasGroup>();
        root.AddComponent<platform::LayoutElement>();
        auto& panel = root.AddComponent<CurrencyUI>();
        GameObject& label = root.engine().CreateGameObject("Amount", &root.transform());
        label.AddComponent<platform::RectTransform>();
        panel.text = &label.AddComponent<platform::Text>();
        GameObject& icon = root.engine().CreateGameObject("Icon", &root.transform());
        icon.AddComponent<platform::RectTransform>();
        panel.icon = &icon.AddComponent<platform::Image>();
    });
}

class CurrencyBarTest : public economy_testing::EconomyFixture {
protected:
    void BootCurrencies() override {
        GameObject& bar = engine().CreateGameObject("CurrencyBar");
        bar.AddComponent<platform::RectTransform>();
        bar.AddComponent<platform::VerticalLayoutGroup>();
        auto& ui = bar.AddComponent<CurrenciesUIController>();
        ui.panelObject = {PanelTemplate("MoneyPanel"), PanelTemplate("SkipItPanel")};
        ui.parentTrasnform = &bar.transform();
        auto& controller =
            engine().CreateGameObject("CurrenciesController").AddComponent<CurrenciesController>();
        controller.currenciesDatabase = economy_testing::TwoCurrencies();
        controller.currenciesUIController = &ui;
        // Comes last, once the database and the bar are assigned; the money panel is expected to
        // be up right after this setup.
        controller.Initialise();
        bar_ = &ui;
    }
    CurrenciesUIController& Bar() { return *bar_; }
    // Counts the pool's active objects, including a panel that is still fading out, which
    // ActivePanel no longer returns.
    int ActiveCopies(Type type) {
        int active = 0;
        for (GameObject* panel : Bar().PanelPool(type)->PooledObjects())
            if (panel && panel->activeSelf()) ++active;
        return active;
    }

private:
    CurrenciesUIController* bar_ = nullptr;
};

TEST_F(CurrencyBarTest, APanelShownAlwaysIsThereFromTheStartAndRedrawsOnlyWhenAsked) {
    CurrencyUI* money = Bar().ActivePanel(Type::Money);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->Text(), "0");
    EXPECT_EQ(money->Icon(), "icon_money");
    EXPECT_EQ(Bar().ActivePanel(Type::SkipIt), nullptr);
    Step(0.5f);
    EXPECT_FLOAT_EQ(money->CanvasGroup()->alpha, 1.0f);

    // The silent 1500 leaves the old text in place, but the balance moves: the next redraw shows
    // 1500 + 1000 = 2500 as 2.5G.
    CurrenciesController::Add(Type::Money, 1500, false);
    EXPECT_EQ(money->Text(), "0");
    CurrenciesController::Add(Type::Money, 1000, true);
    EXPECT_EQ(money->Text(), "2.5G");
    Step(15.0f);
    EXPECT_EQ(Bar().ActivePanel(Type::Money), money);
    EXPECT_TRUE(money->IsVisible());
}

TEST_F(CurrencyBarTest, APanelNotShownAlwaysHidesTenSecondsAfterItAppeared) {
    CurrenciesController::Add(Type::SkipIt, 1, true);
    CurrencyUI* panel = Bar().ActivePanel(Type::SkipIt);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Text(), "1");
    Step(6.0f);
    CurrenciesController::Add(Type::SkipIt, 2, true);  // updates the number, keeps the countdown
    EXPECT_EQ(Bar().ActivePanel(Type::SkipIt), panel);
    EXPECT_EQ(panel->Text(), "3");

    Step(4.1f);  // ten seconds after it appeared
    EXPECT_EQ(Bar().ActivePanel(Type::SkipIt), nullptr);
    EXPECT_TRUE(panel->IsVisible()) << "still fading and collapsing";
    // 6.0 + 4.1 + 0.7 = 10.8 seconds after appearing, by which time the fade and the collapse to
    // height 0 are over.
    Step(0.7f);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->LayoutElement()->preferredHeight, 0.0f);

    CurrenciesController::Add(Type::SkipIt, 1, true);
    CurrencyUI* again = Bar().ActivePanel(Type::SkipIt);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Text(), "4");
    // The earlier hide ended at height 0, so a panel coming back from the pool must have its full
    // height again.
    EXPECT_FLOAT_EQ(again->LayoutElement()->preferredHeight, CurrencyUI::PANEL_HEIGHT);
    EXPECT_EQ(ActiveCopies(Type::SkipIt), 1);
}

TEST_F(CurrencyBarTest, AChangeDuringTheHideTakesAnotherPanel) {
    CurrenciesController::Add(Type::SkipIt, 1, true);
    CurrencyUI* first = Bar().ActivePanel(Type::SkipIt);
    // 10.2 falls between the start of the hide at ten seconds and its end, which the previous test
    // finds done by 10.8.
    Step(10.2f);
    ASSERT_TRUE(first->IsVisible());
    CurrenciesController::Add(Type::SkipIt, 1, true);
    CurrencyUI* second = Bar().ActivePanel(Type::SkipIt);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ActiveCopies(Type::SkipIt), 2);
    Step(1.0f);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    const platform::Transform& slot = second->gameObject().transform();
    EXPECT_EQ(slot.GetSiblingIndex(), slot.parent()->childCount() - 1)
        << "shown panels go to the end of the bar";
}

}  // namespace
