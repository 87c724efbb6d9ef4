#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/dravix.h"
#include "analytics/analytics_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/outside_services_module.h"
#include "platform/time.h"
#include "support/temp_dir.h"

namespace test {

/// Boots an engine on a fresh data folder with the outside services, the ad facade and a monetisation
/// component whose networks answer quickly: start 0.1 s, loads 0.5 s, shows 0.2 s, ads 5 s long.
class AdsFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        platform::EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(config);
        services = &platform::OutsideServicesModule::Get();
        for (platform::AdNetwork* network : {&services->Primary(), &services->Secondary()}) {
            platform::AdNetworkSettings settings;
            settings.initDelay = 0.1;
            settings.sourceName = network->Name() + " Source";
            for (auto& format : settings.formats) {
                format.loadDelay = 0.5;
                format.showDelay = 0.2;
                format.duration = 5.0;
                format.revenue = 0.02;
            }
            network->Configure(settings);
        }
        Velmora::AdsManager::Init(Velmora::AdsSettings{}, true);
        RemoteConfig(R"({"SDKEnableOpenAds": false})");
    }

    void TearDown() override { engine.reset(); }

    /// The remote configuration the start-up will find; by default app-open ads are off so that tests
    /// start quietly.
    void RemoteConfig(const std::string& json) { WriteFile("remote_config.json", json); }
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
    }

    /// Changes one format's behaviour on a network.
    void SetBehaviour(platform::AdFormat format, const platform::AdFormatBehaviour& b,
                      bool secondary = false) {
        (secondary ? services->Secondary() : services->Primary()).SetFormat(format, b);
    }
    void SetEnding(platform::AdFormat format, platform::AdEnding ending, bool secondary = false) {
        platform::AdFormatBehaviour b =
            (secondary ? services->Secondary() : services->Primary()).Settings().Format(format);
        b.ending = ending;
        SetBehaviour(format, b, secondary);
    }
    void SetFill(platform::AdFormat format, bool fill, bool secondary = false) {
        platform::AdFormatBehaviour b =
            (secondary ? services->Secondary() : services->Primary()).Settings().Format(format);
        b.fill = fill;
        SetBehaviour(format, b, secondary);
    }

    /// Creates the monetisation component with settings naming every unit, and runs frames until its
    /// start-up is over (networks started, first loads answered).
    Dravix& Boot(bool waitForStart = true) {
        platform::GameObject& object = engine->CreateGameObject("Dravix");
        Dravix& component = object.AddComponent<Dravix>();
        component.settings.version = "9.8.7";
        component.settings.primaryNetworkName = "Primary Network";
        component.settings.secondaryNetworkName = "Secondary Network";
        for (DravixNetworkSettings* network : {&component.settings.primary, &component.settings.secondary}) {
            network->appKey = "key";
            for (std::size_t i = 0; i < platform::AD_FORMAT_COUNT; ++i)
                network->adUnits[i] =
                    "unit-" + std::string(platform::AdFormatName(static_cast<platform::AdFormat>(i)));
        }
        dravix = &component;
        if (waitForStart) {
            RunUntil([&] { return component.AdsSDKInitialized && component.IsStartupWaitOver(); }, 20.0f);
            Run(1.0f);  // first loads
        }
        return component;
    }

    void Run(float seconds) { engine->Run(seconds, FRAME); }
    void Frame() { engine->Tick(FRAME); }
    /// Frames until `done` holds (fails the test after `limit` seconds).
    template <typename F>
    void RunUntil(F done, float limit) {
        for (float t = 0.0f; !done(); t += FRAME) {
            if (t > limit) {
                ADD_FAILURE() << "condition not reached in " << limit << " s";
                return;
            }
            Frame();
        }
    }

    std::vector<std::string> Events() { return services->GetAnalytics().EventNames(); }
    /// Event names from `from` on, in order.
    std::vector<std::string> EventsSince(std::size_t from) {
        std::vector<std::string> names = Events();
        return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::OutsideServices* services = nullptr;
    Dravix* dravix = nullptr;
};

}  // namespace test
