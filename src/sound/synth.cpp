/*
 * Computes sound samples by arithmetic alone from a clip's wave, frequencies, length and name.
 * SynthVoice and MusicSynth both advance a phase counted in cycles by frequency / rate and pass it
 * to WaveSample, so a change of pitch bends the wave without a jump. Next moves this state on, so
 * it has to be called once per output sample. MusicSynth stays silent until SetClip gives it a
 * valid clip.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace platform::sound {

namespace {
constexpr double TWO_PI = 6.283185307179586;
}

float WaveSample(SynthWave wave, double phase, std::uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case SynthWave::Sine:
            return static_cast<float>(std::sin(TWO_PI * p));
        case SynthWave::Square:
            return p < 0.5 ? 0.6f : -0.6f;  // squares are loud: kept lower
        case SynthWave::Triangle:
            // Rises from −1 at p = 0 to 1 at p = 0.5 and falls back; p = 0.75 gives 0.
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case SynthWave::Saw:
            return static_cast<float>(2.0 * p - 1.0) * 0.7f;
        case SynthWave::Noise:
            // A xorshift step on the caller's state, which must not start at zero because zero
            // would stay zero. The result is scaled to −1..1.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

SynthVoice::SynthVoice(const AudioClip& clip, float volume, float pitch, int sampleRate)
    : clip_(clip), volume_(volume), pitch_(pitch > 0.01f ? pitch : 0.01f), rate_(sampleRate) {
    // A higher pitch also shortens the sound: 0.5 s at pitch 2 and 44100 Hz gives 11025 samples.
    // The lower bound on pitch_ keeps the division finite.
    length_ = static_cast<std::int64_t>(std::max(clip.length, 0.01f) / pitch_ * static_cast<float>(rate_));
}

void SynthVoice::FadeOut() {
    fading_ = true;
}

float SynthVoice::Next() {
    if (finished() || fadedOut()) return 0.0f;
    std::int64_t n = sample_++;
    // Wrapping the position restarts the sweep and the envelope on each pass, while sample_ itself
    // keeps counting.
    if (loop_ && length_ > 0) n %= length_;
    const float t = static_cast<float>(n) / static_cast<float>(length_);  // 0..1 through the clip
    const double f0 = std::max(clip_.frequency, 20.0f), f1 = std::max(clip_.endFrequency, 20.0f);
    // The sweep is geometric, so equal times cover equal musical intervals: from 440 to 880 Hz,
    // halfway is about 622 Hz. The 20 Hz floors keep the ratio finite.
    const double freq = f0 * std::pow(f1 / f0, static_cast<double>(t)) * pitch_;
    phase_ += freq / rate_;
    float s = WaveSample(clip_.wave, phase_, noise_);
    if (clip_.wave == SynthWave::Noise) {
        // Noise is shaped by a one-pole low-pass whose corner follows the clip's frequency.
        const float k = static_cast<float>(std::clamp(freq / rate_ * 6.0, 0.01, 1.0));
        // At 735 Hz and a rate of 44100, k is 0.1, so each sample moves a tenth of the way to the
        // new noise value.
        lowpass_ += (s - lowpass_) * k;
        s = std::clamp(lowpass_ * 1.6f, -1.0f, 1.0f);
    }
    const float seconds = static_cast<float>(n) / static_cast<float>(rate_);
    // The attack takes 4 ms, the decay reaches about 0.04 at the end, and the tail ramps down over
    // the last 8 % of the length; at t = 0.96 it is 0.5.
    const float attack = std::min(1.0f, seconds / 0.004f);
    const float decay = std::exp(-3.2f * t);
    const float tail = std::min(1.0f, (1.0f - t) / 0.08f);  // no click at the end
    // Falls from 1 to 0 in 15 ms, about 662 samples at 44100 Hz, after which fadedOut is true.
    if (fading_) fade_ = std::max(0.0f, fade_ - 1.0f / (0.015f * static_cast<float>(rate_)));
    return s * attack * decay * tail * volume_ * fade_;
}

void MusicSynth::SetClip(const AudioClip* clip, int sampleRate) {
    if (!clip || !clip->valid()) {
        playing_ = false;
        return;
    }
    // The name alone decides; a track that was stopped starts again from its beginning.
    if (playing_ && clip->name == clip_.name) return;
    clip_ = *clip;
    rate_ = sampleRate;
    sample_ = 0;
    tune_ = 2166136261u;
    // An FNV-1a hash of the name, so a name gives the same tune on every run. The unsigned cast
    // keeps it independent of the platform's char sign.
    for (char c : clip_.name) tune_ = (tune_ ^ static_cast<unsigned char>(c)) * 16777619u;
    playing_ = true;
}

float MusicSynth::Next() {
    if (!playing_) return 0.0f;
    const double t = static_cast<double>(sample_++) / rate_;
    // 100 beats a minute, four beats a chord, four chords a loop; the clip's length stretches the tempo a
    // little.
    const double loop = std::clamp(static_cast<double>(clip_.length), 8.0, 60.0);
    // A 9.6 s clip gives beats of 0.6 s, which is the 100 a minute above.
    const double beat = loop / 16.0;
    const double inLoop = std::fmod(t, loop);
    const int chord = static_cast<int>(inLoop / (beat * 4.0)) % 4;
    // I – vi – IV – V, or I – IV – vi – V, by tune.
    static constexpr int PROGRESSIONS[2][4] = {{0, 9, 5, 7}, {0, 5, 9, 7}};
    const int root = PROGRESSIONS[tune_ & 1][chord];
    const bool minor = root == 9;
    const int third = minor ? 3 : 4;
    static constexpr int PATTERNS[3][8] = {
        {0, 1, 2, 1, 3, 1, 2, 1}, {0, 2, 1, 2, 3, 2, 1, 2}, {0, 1, 2, 3, 2, 1, 2, 3}};
    const int* pattern = PATTERNS[(tune_ >> 1) % 3];
    const double eighth = beat / 2.0;
    const int step = static_cast<int>(inLoop / eighth) % 8;
    const int offsets[4] = {0, third, 7, 12};
    // In the first progression and pattern, the second chord's second note is 9 + 3 = 12
    // semitones, an octave above the base.
    const int semitone = root + offsets[pattern[step]];
    const double base = std::max(clip_.frequency, 110.0f);
    const double leadFreq = base * std::pow(2.0, semitone / 12.0);
    const double bassFreq = base * 0.5 * std::pow(2.0, root / 12.0);
    leadPhase_ += leadFreq / rate_;
    bassPhase_ += bassFreq / rate_;
    // WaveSample needs a noise state, but neither wave played here is Noise, so it is not touched.
    std::uint32_t unused = 1;
    const double sinceNote = std::fmod(inLoop, eighth);
    const float pluck =
        static_cast<float>(std::exp(-sinceNote * 7.0)) * std::min(1.0f, static_cast<float>(sinceNote / 0.01));
    const double sinceBeat = std::fmod(inLoop, beat);
    const float thump =
        static_cast<float>(std::exp(-sinceBeat * 3.0)) * std::min(1.0f, static_cast<float>(sinceBeat / 0.01));
    const SynthWave lead = clip_.wave == SynthWave::Noise ? SynthWave::Triangle : clip_.wave;
    // The two weights add up to 0.8, which bounds the sample before the music gain.
    return 0.45f * pluck * WaveSample(lead, leadPhase_, unused) +
           0.35f * thump * WaveSample(SynthWave::Sine, bassPhase_, unused);
}

}  // namespace platform::sound
