#pragma once

#include <cstdint>

#include "platform/audio/audio_settings.h"

namespace platform::sound {

/// One synthesised voice of a clip: a tone that sweeps from the clip's frequency to its end frequency over
/// its length, with a short attack and a soft decay. Produces samples one at a time at a fixed rate.
class SynthVoice {
public:
    SynthVoice() = default;
    SynthVoice(const AudioClip& clip, float volume, float pitch, int sampleRate);

    /// The next sample in −1..1 (times the volume); 0 once the clip has ended.
    float Next();
    /// Whether the clip has played to its end (never, for a looping voice).
    bool finished() const { return !loop_ && sample_ >= length_; }
    /// Plays the clip again and again (looping audio sources).
    void SetLoop(bool loop) { loop_ = loop; }
    /// Starts a short fade to silence (the sound was stopped).
    void FadeOut();
    bool fadedOut() const { return fading_ && fade_ <= 0.0f; }
    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = v; }

private:
    AudioClip clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    int rate_ = 44100;
    std::int64_t sample_ = 0;
    std::int64_t length_ = 0;
    double phase_ = 0.0;
    float lowpass_ = 0.0f;
    std::uint32_t noise_ = 0x12345678u;
    bool loop_ = false;
    bool fading_ = false;
    float fade_ = 1.0f;
};

/// Soft background music made from a music clip: its frequency is the key, its wave the instrument, its
/// length one pass of a four-chord loop with an arpeggio over a quiet bass. Each clip name gives its own
/// tune.
class MusicSynth {
public:
    /// Switches to `clip` (restarting only when it is another track).
    void SetClip(const AudioClip* clip, int sampleRate);
    /// The next sample (−1..1 before the volume).
    float Next();
    bool playing() const { return playing_; }

private:
    AudioClip clip_;
    bool playing_ = false;
    int rate_ = 44100;
    std::int64_t sample_ = 0;
    std::uint32_t tune_ = 0;
    double leadPhase_ = 0.0, bassPhase_ = 0.0;
};

/// A sample of `wave` at phase `phase` (in cycles).
float WaveSample(SynthWave wave, double phase, std::uint32_t& noise);

}  // namespace platform::sound
