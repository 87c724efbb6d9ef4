/*
 * Keeps the player's currency balances and reports changes to them. Initialise takes the entries
 * from the database, indexes them by type and ties each to its save record; before that, Find has
 * nothing to return. Add, Substract and Set all go through Apply, which clamps and stores the
 * amount, marks the save, redraws the bar and then raises the event. This state is static and
 * outlives the component: OnDestroy drops only the instance pointer, while ResetStatics clears
 * everything.
 */
#include "economy/currencies_controller.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/save/loaded_value.h"
#include "core/save/save_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "ui/currencies_ui_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

CurrenciesController* CurrenciesController::currenciesController = nullptr;
std::shared_ptr<CurrenciesDatabase> CurrenciesController::database;
std::vector<std::shared_ptr<Currency>> CurrenciesController::currencies;
// Maps a type to its index in `currencies`, so the two must be rebuilt together.
std::map<Currency::Type, int> CurrenciesController::currenciesLink;
CurrenciesUIController* CurrenciesController::uiController = nullptr;
platform::Event<CurrenciesController, Currency::Type, int, int> CurrenciesController::OnCurrencyAmountChanged;

TOYSHOP_STATIC_RESET({ CurrenciesController::ResetStatics(); });

void CurrenciesController::ResetStatics() {
    currenciesController = nullptr;
    database.reset();
    currencies.clear();
    currenciesLink.clear();
    uiController = nullptr;
    OnCurrencyAmountChanged.Clear();
}

void CurrenciesController::Initialise() {
    currenciesController = this;
    // A bar set on the component wins over the search below. Having none is allowed, and later
    // redraws are then skipped.
    uiController = currenciesUIController;
    if (!uiController) {
        if (UIGame* game = UIController::GamePage())
            uiController = game->gameObject().GetComponentInChildren<CurrenciesUIController>(true);
    }

    database = currenciesDatabase;
    // Emptied before the database test, so a failed start leaves no entries from an earlier run
    // reachable.
    currencies.clear();
    currenciesLink.clear();
    if (!database) {
        platform::Log::Error("[Currency Syste]: Currencies database is missing; no currency can be used!");
        return;
    }
    database->Initialise();
    currencies = database->currencies;

    for (int i = 0; i < static_cast<int>(currencies.size()); ++i) {
        Currency* currency = currencies[static_cast<std::size_t>(i)].get();
        // An empty slot is skipped but still uses up its index, so the links keep matching
        // positions in the list.
        if (!currency) continue;
        // The first entry keeps the link: with one type at positions 0 and 2, Find returns entry
        // 0.
        if (currenciesLink.contains(currency->currencyType))
            platform::Log::Error("[Currency Syste]: Currency with type " +
                                 Currency::TypeName(currency->currencyType) + " added to database twice!");
        else
            currenciesLink.emplace(currency->currencyType, i);
        // Duplicates get the same record as the first entry, so both always read one amount.
        Currency::Save* record =
            Velmora::SaveController::GetSaveObject<Currency::Save>(Currency::SaveKey(currency->currencyType));
        // A wallet never holds less than nothing.
        if (record)
            record->amount = Velmora::LoadedInRange(record->amount, 0, std::numeric_limits<int>::max(),
                                                    Currency::SaveKey(currency->currencyType) + " amount");
        currency->SetSave(record);
    }

    // Comes last, so the bar receives entries that already have their saved records.
    if (uiController) uiController->Initialise(currencies);
}

void CurrenciesController::OnDestroy() {
    // A newer component may have taken over as the instance; the comparison stops an older one
    // from clearing it.
    if (currenciesController == this) currenciesController = nullptr;
}

Currency* CurrenciesController::Find(Currency::Type type) {
    const auto it = currenciesLink.find(type);
    if (it == currenciesLink.end()) {
        platform::Log::Error("[Currency Syste]: Currency with type " + Currency::TypeName(type) +
                             " isn't in the database!");
        return nullptr;
    }
    return currencies[static_cast<std::size_t>(it->second)].get();
}

// A missing type gives false even for an amount of 0, whereas Get would report 0 for it.
bool CurrenciesController::HasAmount(Currency::Type type, int amount) {
    const Currency* currency = Find(type);
    return currency && currency->Amount() >= amount;
}

int CurrenciesController::Get(Currency::Type type) {
    const Currency* currency = Find(type);
    return currency ? currency->Amount() : 0;
}

Currency* CurrenciesController::GetCurrency(Currency::Type type) {
    return Find(type);
}

const std::vector<std::shared_ptr<Currency>>& CurrenciesController::Currencies() {
    return currencies;
}

// Takes the wanted balance as long long so that callers can add without 32-bit overflow. The
// difference is passed on as requested, not recomputed after clamping: adding 10 to 2147483645
// stores 2147483647 and still reports 10.
void CurrenciesController::Apply(Currency& currency, long long amount, int reportedDifference,
                                 bool redrawUI) {
    // Amounts are 32-bit: a sum past either end stays at the end instead of wrapping round.
    const long long clamped =
        std::clamp<long long>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (clamped != amount)
        platform::Log::Warning("[Currency Syste]: " + Currency::TypeName(currency.currencyType) +
                               " amount out of range, kept at " + std::to_string(clamped));
    // Stored before the redraw and the event, since both are given the new amount.
    currency.SetAmount(static_cast<int>(clamped));
    Velmora::SaveController::MarkAsSaveIsRequired();
    if (redrawUI && uiController) uiController->RedrawCurrency(currency.currencyType, currency.Amount());
    OnCurrencyAmountChanged.Invoke(currency.currencyType, currency.Amount(), reportedDifference);
}

void CurrenciesController::Add(Currency::Type type, int amount, bool redrawUI) {
    if (Currency* currency = Find(type))
        Apply(*currency, static_cast<long long>(currency->Amount()) + amount, amount, redrawUI);
}

void CurrenciesController::Substract(Currency::Type type, int amount, bool redrawUI) {
    // Taking 30 from 100 stores 70 and reports -30. The smallest int has no positive counterpart
    // in 32 bits, so negating it would overflow; 2147483647 is reported instead. The balance
    // itself is computed in 64 bits and needs no such case.
    if (Currency* currency = Find(type))
        Apply(*currency, static_cast<long long>(currency->Amount()) - amount,
              amount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amount,
              redrawUI);
}

// Setting the amount already held still marks the save and raises the event.
void CurrenciesController::Set(Currency::Type type, int amount, bool redrawUI) {
    if (Currency* currency = Find(type)) Apply(*currency, amount, 0, redrawUI);
}
