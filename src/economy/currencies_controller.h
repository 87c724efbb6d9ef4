#pragma once

#include <map>
#include <memory>
#include <vector>

#include "economy/currencies_database.h"
#include "economy/currency.h"
#include "platform/component.h"
#include "platform/event.h"

class CurrenciesUIController;

/// Money and skip-its: the amounts held (saved records), every change told to the HUD's currency bar
/// and to listeners, and the number format. A component of the game scene; after Initialise all of its
/// state is process-wide and the operations are static. Main thread only.
class CurrenciesController : public platform::Component {
public:
    /// The currencies asset (set by the scene builder before start-up).
    std::shared_ptr<CurrenciesDatabase> currenciesDatabase;
    /// The HUD's currency bar; when left unset, Initialise looks for one under the game page.
    CurrenciesUIController* currenciesUIController = nullptr;

    /// Start-up step: links every currency to its saved record, makes the model pools and shows the bar.
    void Initialise();
    void OnDestroy() override;

    /// True when at least `amount` of `type` is held; false for a type missing from the asset.
    static bool HasAmount(Currency::Type type, int amount);
    /// The amount held; 0 for a type missing from the asset.
    static int Get(Currency::Type type);
    /// The currency entry, or none for a type missing from the asset.
    static Currency* GetCurrency(Currency::Type type);
    /// Every currency in asset order.
    static const std::vector<std::shared_ptr<Currency>>& Currencies();

    /// Adds `amount` (a negative amount lowers the balance); redraws the bar when asked, then raises
    /// OnCurrencyAmountChanged and marks the save dirty.
    static void Add(Currency::Type type, int amount, bool redrawUI = true);
    /// Takes `amount` away with no floor (callers test HasAmount first).
    static void Substract(Currency::Type type, int amount, bool redrawUI = true);
    /// Replaces the amount; the event reports a difference of 0.
    static void Set(Currency::Type type, int amount, bool redrawUI = true);

    /// (type, new amount, difference) after every change.
    static platform::Event<CurrenciesController, Currency::Type, int, int> OnCurrencyAmountChanged;

    static CurrenciesController* Instance() { return currenciesController; }
    /// The HUD's currency bar in use, or none.
    static CurrenciesUIController* UIController() { return uiController; }

    static void ResetStatics();

private:
    /// The entry of `type`, or none with one log line naming the type.
    static Currency* Find(Currency::Type type);
    static void Apply(Currency& currency, long long amount, int reportedDifference, bool redrawUI);

    static CurrenciesController* currenciesController;
    static std::shared_ptr<CurrenciesDatabase> database;
    static std::vector<std::shared_ptr<Currency>> currencies;
    static std::map<Currency::Type, int> currenciesLink;
    static CurrenciesUIController* uiController;
};
