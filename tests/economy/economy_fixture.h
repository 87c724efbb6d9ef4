#pragma once

#include <memory>

#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_database.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/audio_settings.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"

namespace economy_testing {

/// Money (shown always) and SkipIt, as the game's asset lists them.
inline std::shared_ptr<CurrenciesDatabase> TwoCurrencies() {
    auto database = std::make_shared<CurrenciesDatabase>();
    database->currencies.push_back(std::make_shared<Currency>(Currency::Type::Money, "icon_money", true));
    database->currencies.push_back(std::make_shared<Currency>(Currency::Type::SkipIt, "icon_skipit", false));
    return database;
}

/// An engine with the tween scheduler running, the save store open, the sound table loaded and the
/// currencies initialised; Reboot() is a restart of the game on the same data folder.
class EconomyFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Boot();
    }
    void Reboot() {
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
        Restart();
        Boot();
    }
    /// Makes the currencies controller; override to give it a bar or another asset.
    virtual void BootCurrencies() {
        auto& controller =
            engine().CreateGameObject("CurrenciesController").AddComponent<CurrenciesController>();
        controller.currenciesDatabase = TwoCurrencies();
        controller.Initialise();
    }

private:
    void Boot() {
        engine().CreateGameObject("Tween").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        Velmora::SaveController::Initialise(0.0f, false, false);
        platform::AudioController::Init(platform::AudioSettings::Default());
        BootCurrencies();
    }
};

}  // namespace economy_testing
