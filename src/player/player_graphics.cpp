/*
 * Ties a character model to its player and switches its look: linking finds the animator first,
 * because SuperHero then sets the controller on it, and a missing material, controller or cap
 * leaves that part of the model as it is.
 */
#include "player/player_graphics.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_behavior.h"

void PlayerGraphics::Inititalise(PlayerBehavior* player) {
    playerBehavior = player;
    if (!animator) animator = GetComponentInChildren<platform::Animator>(true);
    SuperHero(player && player->IsHoverBoardPermaUnlocked());
}

void PlayerGraphics::SuperHero(bool state) {
    superHero = state;
    if (playerGraphics) {
        const auto& material = state ? superHeroMat : DefualtMat;
        if (material) playerGraphics->SetSharedMaterial(material);
    }
    if (animator) {
        const auto& controller = state ? _superHeroAnim : _defaultAnimator;
        if (controller) animator->SetController(controller);
    }
    if (Cap) Cap->SetActive(state);
}

platform::Transform* PlayerGraphics::TrashChainNode(int index) const {
    if (trashChain.empty()) return storageTransform;
    // With 50 nodes, index 60 gives node 49 and -1 gives node 0.
    const int last = static_cast<int>(trashChain.size()) - 1;
    return trashChain[static_cast<std::size_t>(std::clamp(index, 0, last))];
}
