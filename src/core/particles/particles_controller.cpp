/*
 * Keeps a pool of copies for each registered particle effect and restarts one of them at the
 * wanted position on each play. The registry is file-wide and keyed by the hash of the name, so
 * the static calls need no controller at hand, yet the copies live under the controller's object.
 * Awake or Initialise has to set the current controller before an effect can play. Registration
 * fills a pool, Play lets it grow up to MAX_COPIES, and destroying the current controller empties
 * the registry.
 */
#include "core/particles/particles_controller.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace Velmora {

namespace {
struct Effect {
    std::string name;
    platform::Prefab prefab;
    std::vector<platform::GameObject*> copies;
    // Runs parallel to `copies`: systems[i] belongs to copies[i], although it may sit on a child
    // of that object. AddCopy pushes to both together to keep the indices in step.
    std::vector<platform::ParticleSystem*> systems;
    /// The copy to restart next when every copy is busy and no more may be made.
    std::size_t nextReuse = 0;
    int playCount = 0;
};

ParticlesController* instance = nullptr;
std::map<int, Effect> effects;

// Drops only the records. The pointers in them do not own the copies, so no object is destroyed
// here.
void ForgetAll() {
    instance = nullptr;
    effects.clear();
}

/// Makes one more copy of the effect under the controller; false when the template has no particle system.
bool AddCopy(Effect& effect, platform::Transform& parent) {
    platform::GameObject& copy = parent.gameObject().engine().Instantiate(effect.prefab, &parent);
    platform::ParticleSystem* system = copy.GetComponentInChildren<platform::ParticleSystem>(true);
    if (!system) {
        platform::Destroy(copy);
        return false;
    }
    effect.copies.push_back(&copy);
    effect.systems.push_back(system);
    return true;
}

// Takes the first copy that has finished, else makes a new one, else restarts a busy one. Returns
// null without a current controller or when no copy can be had.
platform::ParticleSystem* Play(Effect& effect, const platform::Vector3& position) {
    if (!instance) return nullptr;
    // An index equal to the size means that no free copy was found.
    std::size_t chosen = effect.systems.size();
    for (std::size_t i = 0; i < effect.systems.size(); ++i) {
        if (!effect.systems[i]->IsAlive()) {
            chosen = i;
            break;
        }
    }
    if (chosen == effect.systems.size()) {
        if (effect.systems.size() < static_cast<std::size_t>(ParticlesController::MAX_COPIES) &&
            AddCopy(effect, instance->transform())) {
            chosen = effect.systems.size() - 1;
        } else {
            if (effect.systems.empty()) return nullptr;
            // Busy copies take turns by index: with 32 of them the picks run 0, 1, up to 31, then
            // 32 % 32 leads back to 0.
            chosen = effect.nextReuse % effect.systems.size();
            effect.nextReuse = chosen + 1;
        }
    }
    platform::GameObject& copy = *effect.copies[chosen];
    // The copy is moved and switched on before the restart, so the effect begins at the new
    // position.
    copy.transform().SetPosition(position);
    if (!copy.activeSelf()) copy.SetActive(true);
    platform::ParticleSystem* system = effect.systems[chosen];
    system->Restart();
    ++effect.playCount;
    return system;
}
}  // namespace

TOYSHOP_STATIC_RESET({ ForgetAll(); });

// Works on unsigned values because their overflow wraps by definition. Reading the characters as
// unsigned char keeps bytes above 127 from being sign-extended. The returned id may be negative;
// it serves only as a key.
int ParticlesController::GetHash(std::string_view particleName) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : particleName) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void ParticlesController::Awake() {
    instance = this;
}

void ParticlesController::OnDestroy() {
    // The copies are this object's children and go with it.
    if (instance == this) ForgetAll();
}

ParticlesController* ParticlesController::Instance() {
    return instance;
}

void ParticlesController::Initialise() {
    instance = this;
    for (const Particle& p : particles)
        RegisterParticle(p.particleName, p.particlePrefab, p.particlesPoolSize);
}

bool ParticlesController::RegisterParticle(const std::string& particleName, const platform::Prefab& prefab,
                                           int poolSize) {
    const int hash = GetHash(particleName);
    // Duplicates are found by hash, so a different name with the same hash is refused too; the
    // warning shows which name holds the place.
    if (auto it = effects.find(hash); it != effects.end()) {
        platform::Log::Warning("[Particles System]: Particle " + particleName +
                               " is registered already (as " + it->second.name + "); the first one is kept");
        return false;
    }
    if (!prefab.valid()) {
        platform::Log::Error("[Particles System]: Particle " + particleName + " has no template!");
        return false;
    }
    Effect effect;
    effect.name = particleName;
    effect.prefab = prefab;
    // A pool size of 0 or less still makes one copy, and 100 is cut to 32.
    const int copies = std::clamp(poolSize, 1, MAX_COPIES);
    for (int i = 0; i < copies; ++i) {
        if (!AddCopy(effect, transform())) {
            platform::Log::Error("[Particles System]: Particle " + particleName + " has no particle system!");
            // AddCopy has already destroyed the copy that failed, so only earlier ones are left to
            // remove. The effect is not in the registry yet, so its name stays free.
            for (platform::GameObject* copy : effect.copies) platform::Destroy(*copy);
            return false;
        }
    }
    effects.emplace(hash, std::move(effect));
    return true;
}

platform::ParticleSystem* ParticlesController::PlayParticle(std::string_view particleName,
                                                            const platform::Vector3& position) {
    auto it = effects.find(GetHash(particleName));
    // Comparing the name as well stops an unregistered name from playing another effect that
    // shares its hash. The overload that takes a hash has no name to compare.
    if (it == effects.end() || it->second.name != particleName) {
        platform::Log::Error("[Particles System]: Particle with type " + std::string(particleName) +
                             " is missing!");
        return nullptr;
    }
    return Play(it->second, position);
}

platform::ParticleSystem* ParticlesController::PlayParticle(int particleHash,
                                                            const platform::Vector3& position) {
    auto it = effects.find(particleHash);
    if (it == effects.end()) {
        platform::Log::Error("[Particles System]: Particle with hash " + std::to_string(particleHash) +
                             " is missing!");
        return nullptr;
    }
    return Play(it->second, position);
}

bool ParticlesController::HasParticle(int particleHash) {
    return effects.count(particleHash) != 0;
}

int ParticlesController::PlayCount(int particleHash) {
    auto it = effects.find(particleHash);
    return it != effects.end() ? it->second.playCount : 0;
}

// Grows beyond the registered pool size when Play has to add copies; an unknown hash gives 0.
int ParticlesController::CopyCount(int particleHash) {
    auto it = effects.find(particleHash);
    return it != effects.end() ? static_cast<int>(it->second.copies.size()) : 0;
}

}  // namespace Velmora
