/*
 * Gathers simulated frame time and changes the save once a full second is reached; the remainder
 * carries over, so 1.25 s leaves 0.25 s.
 */
#include "bot/coin_churn.h"

#include "core/save/save_controller.h"
#include "economy/currencies_controller.h"
#include "platform/time.h"

void CoinChurn::OnEndOfFrame() {
    seconds_ += platform::Time::deltaTime();
    if (seconds_ < 1.0) return;
    seconds_ -= 1.0;
    if (!CurrenciesController::Currencies().empty())
        CurrenciesController::Add(Currency::Type::Money, 1, false);
    else if (Velmora::SaveController::IsSaveLoaded())
        Velmora::SaveController::MarkAsSaveIsRequired();
}
