#pragma once

#include <functional>
#include <vector>

namespace platform {

/// Registry of resets for process-wide game state (controller instances, static events, counters).
/// Each class with static fields registers one reset beside them; destroying the Engine runs them all,
/// so a new Engine on the same data folder is exactly a restart of the game.
class Statics {
public:
    using Reset = std::function<void()>;

    /// Adds a reset; returns true so it can initialise a namespace-scope flag at static-init time.
    static bool Register(Reset reset);
    /// Runs every registered reset, in registration order.
    static void ResetAll();

private:
    static std::vector<Reset>& resets();
};

}  // namespace platform

/// Registers `body` as a reset of this file's static state:  TOYSHOP_STATIC_RESET({ instance = nullptr; });
#define TOYSHOP_STATIC_RESET_CAT2(a, b) a##b
#define TOYSHOP_STATIC_RESET_CAT(a, b) TOYSHOP_STATIC_RESET_CAT2(a, b)
#define TOYSHOP_STATIC_RESET(body)                                              \
    static const bool TOYSHOP_STATIC_RESET_CAT(toyshopStaticReset_, __LINE__) = \
        ::platform::Statics::Register([] body)
