#pragma once

#include "platform/engine.h"

/// A test aid of the programs (their hidden --churn flag, used by the kill, quit and soak tests): one coin
/// per simulated second keeps the save changing, so every auto-save check writes and a quit always has
/// something to save. With no currency in the data it only marks the save changed, so the play clock in
/// it still moves.
class CoinChurn : public platform::EngineModule {
public:
    explicit CoinChurn(platform::Engine&) {}
    /// Starts the churn on `engine` (once; later calls change nothing).
    static void Attach(platform::Engine& engine) { engine.Module<CoinChurn>(); }
    void OnEndOfFrame() override;

private:
    double seconds_ = 0.0;
};
