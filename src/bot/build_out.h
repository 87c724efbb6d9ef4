#pragma once

#include <deque>
#include <functional>

#include "platform/engine.h"

/// A test aid of the window program (its hidden --build-all flag, used by the full-shop screenshot): once
/// the level is up it buys everything a finished game owns, one purchase every PURCHASE_GAP seconds in the
/// zones' order — each zone, its tables and rack levels, HR desks, automatic machine, cashiers and workers —
/// so the picture shows the whole shop at work.
class BuildOut : public platform::EngineModule {
public:
    /// Seconds of game time between two purchases.
    static constexpr double PURCHASE_GAP = 0.2;

    explicit BuildOut(platform::Engine&) {}
    /// Starts the build-out on `engine` (once; later calls change nothing).
    static void Attach(platform::Engine& engine) { engine.Module<BuildOut>(); }
    void OnEndOfFrame() override;
    /// Every purchase has been made.
    bool Done() const { return planned_ && purchases_.empty(); }

private:
    void Plan();

    bool planned_ = false;
    double wait_ = 0.0;
    std::deque<std::function<void()>> purchases_;
};
