/*
 * Answers whether an effect is playing, emitting or visible by comparing the clock with a few
 * stored times; no method advances it. Play records a start time, Stop may record a fade deadline,
 * and Emit appends its own timed records, which count towards IsAlive() but not IsPlaying(). The
 * flag playing_ stays true when a one-shot run simply ends, so PlaySelf and StopSelf ask
 * IsPlaying() instead.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace platform {

namespace {
LiveRegistry<ParticleSystem> liveSystems;
}  // namespace

TOYSHOP_STATIC_RESET({ liveSystems.Clear(); });

float ParticleSystem::Now() const {
    return useUnscaledTime ? Time::unscaledTime() : Time::time();
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        system->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        ClearSelf();
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        system->ClearSelf();
}

void ParticleSystem::Restart(bool withChildren) {
    // Ending the run first is what lets Play begin a new one, since PlaySelf returns early while a
    // run is playing.
    Stop(withChildren, ParticleStopBehavior::StopEmittingAndClear);
    Play(withChildren);
}

void ParticleSystem::PlaySelf() {
    if (IsPlaying()) return;
    playing_ = true;
    startTime_ = Now();
    aliveUntil_ = -1.0f;
    ++playCount_;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    const float now = Now();
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        ClearSelf();
    } else if (IsPlaying()) {
        // Particles born up to now fade out over their lifetime; a run that had not begun emitting has none.
        const float elapsed = now - startTime_ - startDelay;
        // With start 10, delay 0.5 and lifetime 1, stopping at 12 gives a deadline of 13, while
        // stopping at 10.2 gives elapsed -0.3 and sets none.
        if (elapsed >= 0.0f) aliveUntil_ = std::max(aliveUntil_, now + std::max(startLifetime, 0.0f));
    }
    // Comes last because IsPlaying() above reads this flag.
    playing_ = false;
}

void ParticleSystem::ClearSelf() {
    aliveUntil_ = -1.0f;
    emits_.clear();
    // A run that is playing keeps going; only what was out is gone. Starting the clock again here
    // would be wrong for looping systems, so the run's start time is left alone.
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const float now = Now();
    // Dropping expired records on each call keeps repeated Emit calls from piling them up.
    TrimEmits(now);
    emits_.push_back({now, count});
    emittedCount_ += count;
}

void ParticleSystem::TrimEmits(float now) {
    const float lifetime = std::max(startLifetime, 0.0f);
    // Mirrors the test in IsAlive(): with lifetime 1, a record made at 5 counts as alive until
    // just before 6 and is dropped from 6 on.
    std::erase_if(emits_, [&](const EmitRecord& e) { return now - e.time >= lifetime; });
}

bool ParticleSystem::IsPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    // With delay 0.5, duration 2 and lifetime 1, a run plays for 3.5 seconds but emits only from
    // 0.5 to 2.5.
    return Now() - startTime_ < startDelay + std::max(duration, 0.0f) + std::max(startLifetime, 0.0f);
}

bool ParticleSystem::IsEmitting() const {
    if (!playing_) return false;
    const float elapsed = Now() - startTime_ - startDelay;
    if (elapsed < 0.0f) return false;
    return loop || elapsed < std::max(duration, 0.0f);
}

bool ParticleSystem::IsAlive() const {
    const float now = Now();
    if (IsPlaying() || now < aliveUntil_) return true;
    const float lifetime = std::max(startLifetime, 0.0f);
    return std::any_of(emits_.begin(), emits_.end(),
                       [&](const EmitRecord& e) { return now - e.time < lifetime; });
}

float ParticleSystem::runTime() const {
    return Now() - startTime_;
}

float ParticleSystem::time() const {
    if (!IsPlaying()) return 0.0f;
    const float elapsed = std::max(Now() - startTime_ - startDelay, 0.0f);
    // Looping with duration 2 and delay 0.5, 5 seconds after Play, elapsed is 4.5 and the result
    // 0.5. A zero duration skips fmod, which would give NaN, and ends up as 0 below.
    if (loop && duration > 0.0f) return std::fmod(elapsed, duration);
    return std::min(elapsed, std::max(duration, 0.0f));
}

const std::vector<ParticleSystem*>& ParticleSystem::AllLive() {
    return liveSystems.Items();
}

void ParticleSystem::OnEnable() {
    liveSystems.Add(this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // A switched-off effect is gone, as on the real engine; it starts again only by Play or playOnAwake.
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
    liveSystems.Remove(this);
}

ParticleSystem::~ParticleSystem() {
    // Covers destruction without a prior OnDisable; after one, Remove finds liveIndex_ at -1 and
    // returns.
    liveSystems.Remove(this);
}

}  // namespace platform
