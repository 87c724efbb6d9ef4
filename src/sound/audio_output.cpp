/*
 * Turns the game's audio state into 16-bit mono blocks and streams them through one OpenAL source.
 * Update captures a snapshot on the game's thread and leaves it in pending_ under the mutex;
 * Refresh copies it to snapshot_, and Mix renders from that copy without holding the lock. With
 * threads, Run opens, pumps and closes the device on the mixer thread; without them Start, Update
 * and Stop do the same work on the caller's thread.
 */
#include "sound/audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <set>

#include "platform/audio/audio_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/threads.h"

namespace platform::sound {

namespace {
// One block lasts 1024 / 44100 s, about 23 ms; volume changes and stops take effect at block
// boundaries.
constexpr int BUFFER_FRAMES = 1024;
// One-shot sounds and music are kept well below full scale so several can overlap without clipping.
constexpr float SOUND_GAIN = 0.32f;
constexpr float MUSIC_GAIN = 0.09f;
}  // namespace

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() {
    Stop();
}

AudioOutput::Snapshot AudioOutput::Capture(bool muted) {
    Snapshot s;
    s.muted = muted;
    for (const ActiveSound& sound : AudioController::ActiveSounds())
        s.voices.push_back({sound.id, sound.clip, sound.effectiveVolume, sound.pitch, false});
    for (AudioSource* source : AudioSource::AllLive()) {
        // An idle source is left out, and Mix takes a missing key as a stop.
        if (!source->isPlaying() || !source->clip.valid()) continue;
        // A source restarted by Play is a new voice: its play count is part of the key.
        const auto key = (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source)) << 8) ^
                         static_cast<std::uint64_t>(source->playCount()) ^ (1ull << 63);
        // Mix multiplies each voice by SOUND_GAIN, so a Music source is prescaled by 0.09 / 0.32,
        // about 0.28, and ends up at MUSIC_GAIN.
        const float gain = source->group == AudioGroup::Music ? MUSIC_GAIN / SOUND_GAIN : 1.0f;
        s.voices.push_back(
            {key, source->clip, source->effectiveVolume() * gain, source->pitch, source->loop});
    }
    // Copied by value, so the snapshot carries no pointer to the controller's clip across threads.
    if (const AudioClip* music = AudioController::CurrentMusic()) s.music = *music;
    s.musicVolume = AudioController::MusicVolume();
    return s;
}

void AudioOutput::Start() {
    if (running_) return;
    // Set before the thread exists, because Run leaves its loop as soon as it reads false.
    running_ = true;
    if constexpr (THREADS_AVAILABLE) {
        thread_ = std::thread([this] { Run(); });
    } else if (!Open()) {
        running_ = false;
    }
}

void AudioOutput::Stop() {
    // Ends Run's loop, and the join waits until Run has closed the device on its own thread. A
    // repeated Stop finds nothing to join or close.
    running_ = false;
    if (thread_.joinable()) thread_.join();
    if constexpr (!THREADS_AVAILABLE) Close();
}

void AudioOutput::Update(bool muted) {
    // Captured outside the lock, which is then held only for the move. A snapshot the mixer has
    // not fetched yet is replaced by the newer one.
    Snapshot s = Capture(muted);
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(s);
    }
    // Without a mixer thread the frame tops the queue up; its blocks cover several frames, so a slow frame
    // does not run it dry.
    if constexpr (!THREADS_AVAILABLE)
        if (running_ && device_) Pump();
}

void AudioOutput::Mix(const Snapshot& snapshot, std::int16_t* out, int frames) {
    std::set<std::uint64_t> present;
    for (const Voice& v : snapshot.voices) {
        present.insert(v.key);
        auto it = voices_.find(v.key);
        if (it == voices_.end()) {
            // Clip, pitch and loop are fixed when a key first appears; later snapshots change only
            // the volume.
            SynthVoice voice(v.clip, v.volume, v.pitch, SAMPLE_RATE);
            voice.SetLoop(v.loop);
            voices_.emplace(v.key, voice);
        } else {
            it->second.SetVolume(v.volume);  // volume tweens reach sounding voices
        }
    }
    // A voice whose key is gone fades out before it is erased, so it does not end in a click.
    // FadeOut only sets a flag, so calling it again for each block is harmless.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!present.count(it->first)) it->second.FadeOut();  // stopped by the game
        if (it->second.finished() || it->second.fadedOut())
            it = voices_.erase(it);
        else
            ++it;
    }
    music_.SetClip(snapshot.music ? &*snapshot.music : nullptr, SAMPLE_RATE);
    const float musicTarget = music_.playing() ? MUSIC_GAIN * snapshot.musicVolume : 0.0f;
    for (int i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (auto& [key, voice] : voices_) sum += voice.Next();
        sum *= SOUND_GAIN;
        // Each sample closes 0.05 % of the gap, a time constant of 2000 samples or about 45 ms.
        musicGain_ += (musicTarget - musicGain_) * 0.0005f;  // a gentle fade in and out of the music
        sum += music_.Next() * musicGain_;
        // Muting comes after Next, so voices and music keep advancing in silence.
        if (snapshot.muted) sum = 0.0f;
        // tanh bounds the sum to −1..1, so the result stays within ±32000 and fits 16 bits; a sum
        // of 1.0 gives about 24371.
        out[i] = static_cast<std::int16_t>(std::tanh(sum) * 32000.0f);
    }
}

bool AudioOutput::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info("Sound: no audio device could be opened; the game plays silently");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Info("Sound: the audio device refused a context; the game plays silently");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = true;
    al_.device = device;
    al_.context = context;
    alGenSources(1, &al_.source);
    alGenBuffers(BUFFER_COUNT, al_.buffers);
    block_.assign(BUFFER_FRAMES, 0);
    Refresh();
    for (ALuint b : al_.buffers) {
        Mix(snapshot_, block_.data(), BUFFER_FRAMES);
        alBufferData(b, AL_FORMAT_MONO16, block_.data(), BUFFER_FRAMES * 2, SAMPLE_RATE);
    }
    alSourceQueueBuffers(al_.source, BUFFER_COUNT, al_.buffers);
    alSourcePlay(al_.source);
    return true;
}

void AudioOutput::Refresh() {
    std::lock_guard lock(mutex_);
    // Copied, not moved, so pending_ still holds the current state if the next refresh comes
    // before another Update.
    snapshot_ = pending_;
}

void AudioOutput::Pump() {
    ALint processed = 0;
    alGetSourcei(al_.source, AL_BUFFERS_PROCESSED, &processed);
    if (processed > 0) Refresh();
    // A block must leave the queue before it can be refilled, then goes to the back. Blocks
    // refilled in one pass share one snapshot.
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(al_.source, 1, &b);
        Mix(snapshot_, block_.data(), BUFFER_FRAMES);
        alBufferData(b, AL_FORMAT_MONO16, block_.data(), BUFFER_FRAMES * 2, SAMPLE_RATE);
        alSourceQueueBuffers(al_.source, 1, &b);
    }
    ALint state = 0;
    alGetSourcei(al_.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(al_.source);  // recovered from an underrun
}

// The source goes before the buffers it has queued, and the context is released before it and then
// the device are closed.
void AudioOutput::Close() {
    if (!device_) return;
    alSourceStop(al_.source);
    alDeleteSources(1, &al_.source);
    alDeleteBuffers(BUFFER_COUNT, al_.buffers);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(al_.context));
    alcCloseDevice(static_cast<ALCdevice*>(al_.device));
    al_ = {};
    device_ = false;
}

void AudioOutput::Run() {
    if (!Open()) return;
    while (running_) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Close();
}

}  // namespace platform::sound
