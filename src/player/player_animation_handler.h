#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"

class PlayerBehavior;

/// On the player's character model: hands the run clip's footstep events to the player, which puts its
/// dust at the foot that stepped.
class PlayerAnimationHandler : public platform::Component {
public:
    static constexpr const char* LEFT_STEP = "LeftStep";
    static constexpr const char* RIGHT_STEP = "RightStep";

    PlayerBehavior* player = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void LeftStepCallback();
    void RightStepCallback();

private:
    void OnAnimationEvent(const std::string& name);
    platform::Subscription listener_;
};
