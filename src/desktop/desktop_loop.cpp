#include "desktop/desktop_loop.h"

#include "desktop/input_bridge.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace platform::desktop {

void DesktopLoop::Apply(bool paused, bool iconified) {
    const bool wasHalted = halted();
    paused_ = paused;
    iconified_ = iconified;
    if (halted() == wasHalted) return;
    // A finger or key held into the pause would otherwise steer on by itself once the game plays on.
    input_.SetBlocked(halted());
    engine_.SetApplicationPaused(halted());
}

bool DesktopLoop::Step(float dt, bool iconified) {
    if (input_.TakeFocusLost()) Log::Info("Window lost focus: keys and the finger were released");
    for (int i = input_.TakeOverlayToggles(); i > 0; --i) overlayVisible = !overlayVisible;
    bool paused = paused_;
    for (int i = input_.TakeEscapes(); i > 0; --i) paused = !paused;
    Apply(paused, iconified);
    if (halted()) return false;
    engine_.Tick(dt);
    return true;
}

}  // namespace platform::desktop
