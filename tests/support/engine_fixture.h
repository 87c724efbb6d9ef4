#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace testing_support {

/// A running engine on a fresh data folder, log kept quiet; `Restart()` is a new engine on the same
/// folder, exactly as a player quitting and starting again.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        Start();
    }
    void TearDown() override { engine_.reset(); }

    platform::Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dir_.path(); }

    /// Steps `seconds` of frames of `dt`.
    void Step(float seconds, float dt = 1.0f / 60.0f) { engine_->Run(seconds, dt); }
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine_->Tick(dt);
    }
    void Restart() {
        engine_.reset();
        Start();
    }
    /// What a new engine of this fixture is given; override to change the seed or the assets.
    virtual platform::EngineConfig Config() const {
        platform::EngineConfig config;
        config.dataDir = dir_.path();
        return config;
    }

private:
    void Start() { engine_ = std::make_unique<platform::Engine>(Config()); }

    TempDir dir_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
