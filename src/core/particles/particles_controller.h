#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/render/particle_system.h"

namespace Velmora {

/// The game's particle-effect registry: the scene's effects are registered by name at start-up and
/// played by name or by the name's hash at a world position. Each effect keeps a few copies of its
/// template under the controller and reuses one that has finished, so effects fired in quick
/// succession overlap instead of cutting each other off.
class ParticlesController : public platform::Component {
public:
    /// Copies made of an effect, at most; beyond that the oldest copy is restarted.
    static constexpr int MAX_COPIES = 32;

    /// One effect of the scene.
    struct Particle {
        std::string particleName;
        /// Template of the effect; it (or a child) carries the ParticleSystem.
        platform::Prefab particlePrefab;
        /// Copies made at registration.
        int particlesPoolSize = 2;
    };

    /// The scene's effects, registered by Initialise.
    std::vector<Particle> particles;

    /// Registers every entry of `particles` (start-up step of the game scene).
    void Initialise();
    /// Registers one effect; a name registered before, or an effect without a particle system, is
    /// logged and skipped.
    bool RegisterParticle(const std::string& particleName, const platform::Prefab& prefab, int poolSize = 2);

    /// The registry's id of an effect name (32-bit FNV-1a), the same in every run.
    static int GetHash(std::string_view particleName);
    /// Plays the effect at `position`; an unknown name logs
    /// "[Particles System]: Particle with type {name} is missing!" and does nothing.
    static platform::ParticleSystem* PlayParticle(std::string_view particleName,
                                                  const platform::Vector3& position);
    /// Plays the effect at `position`; an unknown hash logs
    /// "[Particles System]: Particle with hash {hash} is missing!" and does nothing.
    static platform::ParticleSystem* PlayParticle(int particleHash, const platform::Vector3& position);
    static bool HasParticle(int particleHash);
    /// How many times the effect was played.
    static int PlayCount(int particleHash);
    static int PlayCount(std::string_view particleName) { return PlayCount(GetHash(particleName)); }
    /// Copies of the effect made so far.
    static int CopyCount(int particleHash);
    static ParticlesController* Instance();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Velmora
