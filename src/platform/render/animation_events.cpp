#include "platform/render/animation_events.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render/animator.h"
#include "platform/time.h"

namespace platform {

void AnimationEvents::Awake() {
    if (!animator) animator = GetComponent<Animator>();
}

void AnimationEvents::Update() {
    const bool on = animator && cycleSeconds > 0.0f &&
                    animator->HasParameter(Animator::StringToHash(playingParameter)) &&
                    animator->GetBool(playingParameter);
    if (!on) {
        playing_ = false;
        phase_ = 0.0f;
        return;
    }
    float pace = std::max(animator->speed, 0.0f);
    if (!paceParameter.empty() && animator->HasParameter(Animator::StringToHash(paceParameter)))
        pace *= std::max(animator->GetFloat(paceParameter), minimumPace);
    // A clip that has just started plays its first frame's events too; a long frame plays one cycle at most.
    const float from = playing_ ? phase_ : -1e-6f;
    const float to = std::max(from, 0.0f) + std::min(Time::deltaTime() * pace / cycleSeconds, 1.0f);
    playing_ = true;
    const auto fire = [this](float after, float upTo) {
        for (const Event& event : events)
            if (event.time > after && event.time <= upTo) animator->FireEvent(event.name);
    };
    if (to < 1.0f) {
        fire(from, to);
        phase_ = to;
    } else {
        fire(from, 1.0f);
        phase_ = to - 1.0f;
        fire(-1e-6f, phase_);
    }
}

}  // namespace platform
