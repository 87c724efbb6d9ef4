/*
 * Turns named animation events into footstep calls on the player, ignoring other names. The
 * subscription made on waking is dropped on destruction, because its callback captures this
 * component. The player pointer is filled in from outside, and steps before that do nothing.
 */
#include "player/player_animation_handler.h"

#include "platform/game_object.h"
#include "platform/render/animator.h"
#include "player/player_behavior.h"

void PlayerAnimationHandler::Awake() {
    if (auto* animator = GetComponent<platform::Animator>())
        listener_ =
            animator->OnAnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
}

void PlayerAnimationHandler::OnDestroy() {
    listener_.Reset();
}

void PlayerAnimationHandler::OnAnimationEvent(const std::string& name) {
    if (name == LEFT_STEP)
        LeftStepCallback();
    else if (name == RIGHT_STEP)
        RightStepCallback();
}

void PlayerAnimationHandler::LeftStepCallback() {
    if (player) player->LeftFootParticle();
}

void PlayerAnimationHandler::RightStepCallback() {
    if (player) player->RightFootParticle();
}
