#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {

class Animator;

/// Stands in for the animation clip a state plays: while the animator's bool parameter is on, a looping
/// cycle of `cycleSeconds` runs (faster with the animator's speed and, when named, a float parameter)
/// and each event is delivered through the animator's OnAnimationEvent as the cycle passes its time, the
/// way a clip's footstep events reach the scripts that listen for them.
class AnimationEvents : public Component {
public:
    struct Event {
        /// Share of the cycle, 0 to 1.
        float time = 0.0f;
        std::string name;
    };

    /// The animator on this object unless set.
    Animator* animator = nullptr;
    /// The bool that plays the clip ("Run").
    std::string playingParameter = "Run";
    /// A float that scales the pace (empty: none); values below `minimumPace` count as that.
    std::string paceParameter;
    float minimumPace = 0.3f;
    /// Seconds of one cycle at pace 1.
    float cycleSeconds = 0.45f;
    std::vector<Event> events;

    void Awake() override;
    void Update() override;
    /// How far into the cycle the clip is, 0 to 1 (0 while it does not play).
    float Phase() const { return phase_; }

private:
    float phase_ = 0.0f;
    bool playing_ = false;
};

}  // namespace platform
