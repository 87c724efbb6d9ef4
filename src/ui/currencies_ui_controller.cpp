/*
 * Shows currency amounts on panels taken from one pool per currency. Initialise fills panelPool
 * and has to run before the other calls can show anything. RedrawCurrency writes to the panel
 * found in activePanelsUI or falls through to ActivateCurrency, which takes a pooled panel and may
 * start its countdown. The countdown's callback removes the map entry again, so the map holds the
 * panels that still take new amounts.
 */
#include "ui/currencies_ui_controller.h"

#include <string>

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "economy/currencies_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "ui/currency_ui.h"

CurrenciesUIController::CurrenciesUIController() = default;
CurrenciesUIController::~CurrenciesUIController() {
    *alive = false;
}

void CurrenciesUIController::Initialise(const std::vector<std::shared_ptr<Currency>>& currencies) {
    activePanelsUI.clear();
    panelPool.clear();
    for (std::size_t i = 0; i < currencies.size(); ++i) {
        if (i >= panelObject.size() || !panelObject[i].valid()) {
            platform::Log::Error("[Currency Syste]: No panel template for currency " + std::to_string(i) +
                                 "; its amount is not shown");
            // The empty slot keeps positions in step with the enum: if currency 2 has no template,
            // currency 3 must still find its pool at index 3.
            panelPool.push_back(nullptr);
            continue;
        }
        panelPool.push_back(std::make_unique<Velmora::Pool>(Velmora::PoolSettings(
            "Currency " + std::to_string(i + 1) + " Panel", panelObject[i], 1, true, parentTrasnform)));

        Currency* currency = currencies[i].get();
        if (!currency || !currency->displayAlways) continue;
        // The list position serves as the type here, while the map entry below is keyed by
        // currencyType. The list must follow the enum's values, or later lookups would pair a
        // currency with another one's pool.
        if (CurrencyUI* panel = TakePanel(static_cast<Currency::Type>(i))) {
            panel->Initialise(currency);
            panel->Show();
            activePanelsUI[currency->currencyType] = panel;
        }
    }
}

CurrencyUI* CurrenciesUIController::TakePanel(Currency::Type type) {
    Velmora::Pool* pool = PanelPool(type);
    if (!pool) return nullptr;
    platform::GameObject* object = pool->GetPooledObject(false);
    if (!object) return nullptr;
    platform::Transform& panelTransform = object->transform();
    panelTransform.SetParent(parentTrasnform, false);
    panelTransform.SetLocalPosition(platform::vec3::zero);
    panelTransform.SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    panelTransform.SetLocalScale(platform::vec3::one);
    panelTransform.SetAsLastSibling();
    object->SetActive(true);
    CurrencyUI* panel = object->GetComponent<CurrencyUI>();
    if (!panel) {
        platform::Log::Error("[Currency Syste]: Panel template \"" + pool->Name() + "\" has no CurrencyUI");
        object->SetActive(false);
    }
    return panel;
}

void CurrenciesUIController::RedrawCurrency(Currency::Type type, int amount) {
    // Updating leaves the countdown alone: a panel that appeared 9 seconds ago still hides 1
    // second later.
    if (CurrencyUI* panel = ActivePanel(type)) {
        panel->SetAmount(amount);
        return;
    }
    // The new panel takes its text from the currency, not from `amount`, so the currency must
    // already hold the new value.
    ActivateCurrency(type, false);
}

void CurrenciesUIController::ActivateCurrency(Currency::Type type, bool doNotHide) {
    Currency* currency = CurrenciesController::GetCurrency(type);
    if (!currency) return;
    // A panel already up is refreshed rather than joined by a second one that nothing would ever hide.
    if (CurrencyUI* shown = ActivePanel(type)) {
        shown->Redraw();
        return;
    }
    CurrencyUI* panel = TakePanel(type);
    if (!panel) return;
    panel->Initialise(currency);
    panel->Show();
    if (!currency->displayAlways && !doNotHide) {
        panel->DisableAfter(DISALBE_PANEL_IN_SECONDS,
                            [this, type, panel, alive = std::weak_ptr<bool>(alive)] {
                                const auto flag = alive.lock();
                                if (!flag || !*flag) return;
                                // Hide has only just started when this runs, so an amount change
                                // during the fade takes a panel from the pool. The comparison
                                // spares an entry that belongs to another panel by now.
                                const auto it = activePanelsUI.find(type);
                                if (it != activePanelsUI.end() && it->second == panel)
                                    activePanelsUI.erase(it);
                            });
    }
    activePanelsUI[type] = panel;
}

CurrencyUI* CurrenciesUIController::ActivePanel(Currency::Type type) const {
    const auto it = activePanelsUI.find(type);
    return it == activePanelsUI.end() ? nullptr : it->second;
}

Velmora::Pool* CurrenciesUIController::PanelPool(Currency::Type type) const {
    // A negative type becomes a huge index and fails the same range check.
    const auto index = static_cast<std::size_t>(type);
    return index < panelPool.size() ? panelPool[index].get() : nullptr;
}
