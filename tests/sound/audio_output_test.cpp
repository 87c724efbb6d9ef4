/*
 * Built only when TOYSHOP_DESKTOP_TESTS is defined. A SynthVoice is drawn sample by sample until
 * it finishes; an AudioOutput mixes snapshots of what should be sounding into blocks of 16-bit
 * samples, judged by their peaks. The output remembers its sounds between Mix calls, so the order
 * of the calls matters.
 */
#ifdef TOYSHOP_DESKTOP_TESTS
#include "sound/audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using platform::AudioClip;
using platform::SynthWave;
using platform::sound::AudioOutput;
using platform::sound::SynthVoice;

namespace {

// The default 0.2 s is what the count of 100 samples in the voice test rests on.
AudioClip Clip(SynthWave wave, float length = 0.2f) {
    return {"beep", length, wave, 660.0f, 990.0f};
}

// The range excludes to and is cut at the end of the block. Samples are widened to int first,
// because -32768 has no positive 16-bit counterpart.
int Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

TEST(SynthVoice, EveryWavePlaysForItsLengthOverPitchAndStaysInRange) {
    for (SynthWave wave :
         {SynthWave::Sine, SynthWave::Square, SynthWave::Triangle, SynthWave::Saw, SynthWave::Noise}) {
        SynthVoice voice(Clip(wave), 1.0f, 2.0f, 1000);
        int samples = 0;
        float peak = 0.0f;
        // The cap ends the loop even if a voice never finishes.
        while (!voice.finished() && samples < 10000) {
            peak = std::max(peak, std::abs(voice.Next()));
            ++samples;
        }
        EXPECT_EQ(samples, 100) << static_cast<int>(wave);  // 0.2 s at pitch 2, 1000 samples a second
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_EQ(voice.Next(), 0.0f);
    }
}

TEST(AudioOutput, MixesTheSnapshotFadesStoppedSoundsAndHonoursMute) {
    AudioOutput out;
    AudioOutput::Snapshot playing;
    playing.voices.push_back({7, Clip(SynthWave::Sine, 1.0f), 1.0f, 1.0f, false});
    std::vector<std::int16_t> block(2048);
    out.Mix(playing, block.data(), static_cast<int>(block.size()));
    EXPECT_GT(Peak(block, 0, block.size()), 2000);

    // The game stopped it: a short fade (15 ms), then silence — no click, no hanging note.
    AudioOutput::Snapshot stopped;
    out.Mix(stopped, block.data(), static_cast<int>(block.size()));
    // A fiftieth of a second is 20 ms, which leaves 5 ms to spare after the fade.
    EXPECT_EQ(Peak(block, AudioOutput::SAMPLE_RATE / 50, block.size()), 0);

    AudioOutput::Snapshot muted = playing;
    // A new key makes this a new sound, not the one just faded out.
    muted.voices[0].key = 8;
    muted.muted = true;
    out.Mix(muted, block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(Peak(block, 0, block.size()), 0);
}

TEST(AudioOutput, MusicFadesInSoftly) {
    AudioOutput out;
    AudioOutput::Snapshot s;
    s.music = AudioClip{"Shop Theme", 32.0f, SynthWave::Triangle, 262.0f, 262.0f};
    std::vector<std::int16_t> block(AudioOutput::SAMPLE_RATE);
    out.Mix(s, block.data(), static_cast<int>(block.size()));
    EXPECT_LT(Peak(block, 0, 200), Peak(block, block.size() / 2, block.size()));
    // Keeps the comparison above from passing on music too faint to hear.
    EXPECT_GT(Peak(block, 0, block.size()), 300);
    EXPECT_LT(Peak(block, 0, block.size()), 12000);  // background music stays well under the sounds
}

}  // namespace
#endif
