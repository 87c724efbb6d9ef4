/*
 * Works out whether and where a source is playing from its start time and the unscaled clock. Play
 * reports to the controller's records but adds no voice there; the source is found through the
 * live registry instead, which enabling and disabling keep up to date. A clip that runs out leaves
 * the playing flag set, so isPlaying checks the clock as well.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_controller.h"
#include "platform/math.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace platform {

namespace {
LiveRegistry<AudioSource> liveSources;

// Floors the rate at 0.01, as PlaySound does, so pitch 0 gives a long but finite duration.
float ClipSeconds(const AudioClip& clip, float pitch) {
    return clip.length / std::max(std::abs(pitch), 0.01f);
}
}  // namespace

TOYSHOP_STATIC_RESET({ liveSources.Clear(); });

void AudioSource::Play() {
    playing_ = true;
    startTime_ = Time::unscaledTime();
    ++playCount_;
    AudioController::RecordSourcePlay(clip, volume, effectiveVolume(), pitch, group == AudioGroup::Music);
}

void AudioSource::Stop() {
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    return Time::unscaledTime() - startTime_ < ClipSeconds(clip, pitch);
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const float elapsed = (Time::unscaledTime() - startTime_) * std::max(std::abs(pitch), 0.01f);
    // A looping 1 s clip at pitch 2 is 1.4 clip seconds along after 0.7 s, which wraps to 0.4. The
    // length check keeps fmod from a zero divisor.
    return loop && clip.length > 0.0f ? std::fmod(elapsed, clip.length) : elapsed;
}

float AudioSource::effectiveVolume() const {
    return mute ? 0.0f : Clamp01(volume) * AudioController::VolumeSetting();
}

const std::vector<AudioSource*>& AudioSource::AllLive() {
    return liveSources.Items();
}

void AudioSource::OnEnable() {
    liveSources.Add(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
    liveSources.Remove(this);
}

AudioSource::~AudioSource() {
    liveSources.Remove(this);
}

}  // namespace platform
