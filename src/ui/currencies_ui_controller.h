#pragma once

#include <map>
#include <memory>
#include <vector>

#include "economy/currency.h"
#include "platform/component.h"
#include "platform/prefab.h"

namespace platform {
class Transform;
}
namespace Velmora {
class Pool;
}

class CurrencyUI;

/// The HUD's currency bar: one pooled panel per currency. Panels of currencies shown always stay; the
/// others appear when their amount changes and hide again DISALBE_PANEL_IN_SECONDS after appearing.
class CurrenciesUIController : public platform::Component {
public:
    /// Seconds a panel of a currency not shown always stays after it appeared.
    static constexpr float DISALBE_PANEL_IN_SECONDS = 10.0f;

    /// Panel templates, one per currency in the order of the currencies asset (each carries a CurrencyUI).
    std::vector<platform::Prefab> panelObject;
    /// The bar node; it lays its children out one under the other.
    platform::Transform* parentTrasnform = nullptr;

    /// Makes one panel pool per currency and shows the panels of the currencies shown always.
    void Initialise(const std::vector<std::shared_ptr<Currency>>& currencies);
    /// Updates the shown panel of `type` to `amount`, or shows a panel when none is shown.
    void RedrawCurrency(Currency::Type type, int amount);
    /// Shows a panel for `type`; unless `doNotHide` or the currency is shown always, it hides after
    /// DISALBE_PANEL_IN_SECONDS.
    void ActivateCurrency(Currency::Type type, bool doNotHide);

    /// The panel shown for `type`, or none.
    CurrencyUI* ActivePanel(Currency::Type type) const;
    /// The pool of `type`'s panels, or none.
    Velmora::Pool* PanelPool(Currency::Type type) const;

    CurrenciesUIController();
    ~CurrenciesUIController() override;

private:
    /// A panel from the pool of `type`, placed at the end of the bar and activated; none when missing.
    CurrencyUI* TakePanel(Currency::Type type);

    std::vector<std::unique_ptr<Velmora::Pool>> panelPool;
    std::map<Currency::Type, CurrencyUI*> activePanelsUI;
    /// Countdown callbacks check this before touching the map, in case the bar went first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
