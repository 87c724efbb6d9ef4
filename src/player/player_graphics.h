#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"

namespace platform {
class Animator;
class AnimatorController;
class GameObject;
class Material;
class MeshRenderer;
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
    /// Shown only in super-hero mode.
    platform::GameObject* Cap = nullptr;
    /// The body that changes material with the super-hero look (may be absent).
    platform::MeshRenderer* playerGraphics = nullptr;
    std::shared_ptr<platform::Material> superHeroMat;
    std::shared_ptr<platform::Material> DefualtMat;
    /// Animation sets of the two looks (either may be absent: the model keeps its own).
    std::shared_ptr<const platform::AnimatorController> _superHeroAnim;
    std::shared_ptr<const platform::AnimatorController> _defaultAnimator;

    /// Links the model to its player and gives it the player's current look.
    void Inititalise(PlayerBehavior* player);
    /// Switches between the super-hero and the default look: material, animation set and cap.
    void SuperHero(bool state);
    bool IsSuperHero() const { return superHero; }

    platform::Animator* Animator() const { return animator; }
    platform::Transform* StorageTransform() const { return storageTransform; }
    /// Trash-chain node `index` (clamped to the chain), or the storage node for a model without a chain.
    platform::Transform* TrashChainNode(int index) const;
    PlayerBehavior* Player() const { return playerBehavior; }

private:
    PlayerBehavior* playerBehavior = nullptr;
    bool superHero = false;
};
