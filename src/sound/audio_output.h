#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/audio_settings.h"
#include "platform/threads.h"
#include "sound/synth.h"

namespace platform::sound {

/// Plays what the game's AudioController and audio sources say is sounding, synthesised, through OpenAL's
/// default device. The device is opened on the mixer's own thread so start-up never waits for it; with no
/// device the game runs silently and says so once in the log. Where the build has no threads (the browser)
/// the device opens in Start and each Update tops the queue up.
class AudioOutput {
public:
    static constexpr int SAMPLE_RATE = 44100;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Starts the mixer thread (which opens the device). The browser lets a page make sound only after a
    /// touch or click, so its front end calls this from its first one.
    void Start();
    /// Stops the mixer and closes the device.
    void Stop();
    /// Hands the mixer what is sounding now; called once a frame on the main thread.
    /// `muted` silences everything (the window is paused or iconified).
    void Update(bool muted);
    /// Whether a sound device is open.
    bool hasDevice() const { return device_.load(); }

    /// What is sounding, as the main thread saw it.
    struct Voice {
        std::uint64_t key = 0;
        AudioClip clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    struct Snapshot {
        std::vector<Voice> voices;
        std::optional<AudioClip> music;
        float musicVolume = 1.0f;
        bool muted = false;
    };
    /// The snapshot the engine's audio state gives now (main thread).
    static Snapshot Capture(bool muted);

    /// Mixes `frames` samples of `snapshot` into `out` with the mixer's voices (for the thread and tests).
    void Mix(const Snapshot& snapshot, std::int16_t* out, int frames);

private:
    /// Blocks of 1024 samples queued on the device: 93 ms with a mixer thread to refill them every 5 ms;
    /// twice that when they are refilled only once a frame.
    static constexpr int BUFFER_COUNT = THREADS_AVAILABLE ? 4 : 8;
    /// The OpenAL objects of an open device.
    struct AlState {
        void* device = nullptr;
        void* context = nullptr;
        unsigned source = 0;
        unsigned buffers[BUFFER_COUNT] = {};
    };

    void Run();
    bool Open();
    /// Refills the blocks the device has played.
    void Pump();
    void Close();
    /// Takes the latest snapshot from the main thread.
    void Refresh();

    std::thread thread_;
    AlState al_;
    Snapshot snapshot_;
    std::vector<std::int16_t> block_;
    std::atomic<bool> running_{false};
    std::atomic<bool> device_{false};
    std::mutex mutex_;
    Snapshot pending_;
    std::map<std::uint64_t, SynthVoice> voices_;
    MusicSynth music_;
    float musicGain_ = 0.0f;
};

}  // namespace platform::sound
