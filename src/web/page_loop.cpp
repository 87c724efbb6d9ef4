#include "web/page_loop.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "web/touch_input.h"

namespace platform::web {

void PageLoop::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    input_.SetBlocked(hidden);
    // Going to the background writes what changed since the last save (the save store hears the pause).
    engine_.SetApplicationPaused(hidden);
    if (!hidden) return;
    Log::Info("Page hidden: the game pauses and its save is written");
    Prefs::Save(true);
}

bool PageLoop::Step(float dt) {
    if (hidden_) return false;
    engine_.Tick(dt);
    return true;
}

}  // namespace platform::web
