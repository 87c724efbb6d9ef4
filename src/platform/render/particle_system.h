#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/live_registry.h"

namespace platform {

/// Where new particles start, around the system's transform.
enum class ParticleShape { Sphere, Hemisphere, Cone, Box, Circle };
/// Whether live particles move with the system's transform (Local) or stay where they were born (World).
enum class ParticleSimulationSpace { Local, World };
/// What Stop does with particles already out.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// A number of particles let out at once, `time` seconds into the cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// A particle effect: emission parameters the desktop draws from, and a play state the game controls.
/// Nothing runs per frame: the state is worked out from the clock when asked, so idle and finished
/// effects cost nothing. A run starts at Play(); it emits for `duration` seconds after `startDelay`
/// (for ever when looping), and it stays playing until its last particle has lived `startLifetime`.
/// The desktop draws particles deterministically from (the parameters, `randomSeed`, playCount(),
/// time since the run started), so every run of a given effect looks the same from frame to frame.
class ParticleSystem : public Component {
public:
    // Main module.
    /// Seconds of emission per run (per cycle when looping).
    float duration = 1.0f;
    /// Emits cycle after cycle until stopped.
    bool loop = false;
    /// Play as soon as the component becomes live (also after reactivation).
    bool playOnAwake = false;
    /// Seconds between Play and the first particle.
    float startDelay = 0.0f;
    /// Seconds each particle lives.
    float startLifetime = 1.0f;
    /// Initial speed in units per second, along the shape's emission direction.
    float startSpeed = 5.0f;
    /// Diameter of a new particle.
    float startSize = 1.0f;
    /// Colour of a new particle.
    Color startColor = Color::white();
    /// Colour at the end of a particle's life (the desktop fades between the two).
    Color endColor = Color::white().WithAlpha(0.0f);
    /// Multiplier of a downward pull of 9.81 units/s².
    float gravityModifier = 0.0f;
    /// Particles out at once, at most.
    int maxParticles = 100;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Runs on real time instead of scaled game time.
    bool useUnscaledTime = false;
    /// Seed of the desktop's particle scatter.
    std::uint32_t randomSeed = 1;

    // Emission module.
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    /// Extra particles at set times of each cycle.
    std::vector<ParticleBurst> bursts;

    // Shape module (local space, emission along local +Y for Cone, Hemisphere and Circle).
    ParticleShape shapeType = ParticleShape::Cone;
    /// Radius of the sphere, hemisphere, cone base or circle.
    float shapeRadius = 1.0f;
    /// Half-angle of the cone in degrees.
    float shapeAngle = 25.0f;
    /// Size of the Box shape.
    Vector3 shapeBoxSize{1.0f};

    /// Starts a run unless one is playing (a playing system carries on); children too when asked.
    void Play(bool withChildren = true);
    /// Ends emission; particles already out live on unless cleared.
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Removes every particle out (the run, if any, keeps emitting).
    void Clear(bool withChildren = true);
    /// Stop and clear, then play: a fresh run from the start.
    void Restart(bool withChildren = true);
    /// Lets out `count` particles at once, now, whether playing or not.
    void Emit(int count);

    /// A run was started and has particles to come or still out.
    bool IsPlaying() const;
    /// The run is in its emitting window now.
    bool IsEmitting() const;
    /// Anything is still visible: a run, particles after Stop, or Emit() particles.
    bool IsAlive() const;
    bool IsStopped() const { return !IsAlive(); }
    /// Seconds into the current run (wraps at `duration` when looping), 0 when not playing.
    float time() const;
    /// Seconds since the current (or last) run started, not wrapped.
    float runTime() const;
    /// How many runs were started (a Play on a playing system does not count).
    int playCount() const { return playCount_; }
    /// Total particles let out through Emit().
    int emittedCount() const { return emittedCount_; }

    /// One Emit() call still visible: when and how many.
    struct EmitRecord {
        float time = 0.0f;
        int count = 0;
    };
    /// The Emit() calls whose particles may still be alive (older ones are dropped).
    const std::vector<EmitRecord>& emits() const { return emits_; }

    /// Every live (enabled, active) particle system, order unspecified; the desktop draws the alive ones.
    static const std::vector<ParticleSystem*>& AllLive();

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    friend class LiveRegistry<ParticleSystem>;
    float Now() const;
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void ClearSelf();
    void TrimEmits(float now);

    bool playing_ = false;
    float startTime_ = 0.0f;
    /// After Stop(StopEmitting): particles out fade until this time.
    float aliveUntil_ = -1.0f;
    int playCount_ = 0;
    int emittedCount_ = 0;
    std::vector<EmitRecord> emits_;
    int liveIndex_ = -1;
};

}  // namespace platform
