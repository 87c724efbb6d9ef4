#pragma once

#include <vector>

#include "platform/component.h"

namespace platform {
class Animator;
class GameObject;
class Transform;
}  // namespace platform

class PlayerBehavior;

/// A character model: its animator, the bones the game hangs things on (the left hand's "Storage"
/// node, the trash chain, the feet) and the super-hero look.
class PlayerGraphics : public platform::Component {
public:
    /// Nodes of the trash chain.
    static constexpr int TRASH_CHAIN_LENGTH = 50;

    platform::Animator* animator = nullptr;
    /// Where a carried stack of items hangs.
    platform::Transform* storageTransform = nullptr;
    /// Where carried trash hangs, one node per piece (pieces past the end share the last node).
    std::vector<platform::Transform*> trashChain;
    platform::Transform* leftFootBone = nullptr;
    platform::Transform* rightFootBone = nullptr;
    /// Shown in super-hero mode.
    platform::GameObject* superHeroObject = nullptr;

    /// Links the model to its player.
    void Inititalise(PlayerBehavior* player) { playerBehavior = player; }
    /// Switches the super-hero look.
    void SuperHero(bool state);

    platform::Animator* Animator() const { return animator; }
    platform::Transform* StorageTransform() const { return storageTransform; }
    /// Trash-chain node `index` (clamped to the chain), or the storage node for a model without a chain.
    platform::Transform* TrashChainNode(int index) const;
    PlayerBehavior* Player() const { return playerBehavior; }

private:
    PlayerBehavior* playerBehavior = nullptr;
};
