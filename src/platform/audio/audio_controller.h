#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_settings.h"

namespace platform {

/// A handle on one sound started by AudioController::PlaySound; copies refer to the same sound.
/// An empty handle (default-constructed, or from a sound that could not play) does nothing.
class AudioCase {
public:
    AudioCase() = default;
    explicit AudioCase(std::uint64_t id) : id_(id) {}

    /// Stops the sound if it is still playing.
    void Stop() const;
    /// True while the sound plays (not stopped, not yet at its end).
    bool IsPlaying() const;
    std::uint64_t id() const { return id_; }
    bool valid() const { return id_ != 0; }
    explicit operator bool() const { return valid(); }

private:
    std::uint64_t id_ = 0;
};

/// One sound that was played, as recorded for tests and the simulator.
struct PlayedSound {
    std::uint64_t id = 0;
    std::string name;
    /// Volume asked for, before the Volume setting.
    float volume = 1.0f;
    /// Volume heard: `volume` × the Volume setting.
    float effectiveVolume = 1.0f;
    float pitch = 1.0f;
    /// Real seconds since start-up when it started.
    float time = 0.0f;
    bool music = false;
};

/// A one-shot sound that is still sounding, for the desktop mixer.
struct ActiveSound {
    std::uint64_t id = 0;
    AudioClip clip;
    float effectiveVolume = 1.0f;
    float pitch = 1.0f;
    float startTime = 0.0f;
    float endTime = 0.0f;
};

/// The game's sound service: plays entries of the sound table once with a volume and pitch and hands
/// back a handle that can stop them; plays music (one looping track at a time, or a random one of the
/// settings' list); scales everything by the `Volume` user setting. Audio runs on real time, unaffected
/// by the game's time scale. Headless, it records what played; the desktop reads ActiveSounds() and
/// CurrentMusic() and synthesises them.
///
/// The Volume setting lives with the user settings in the game layer, which this layer cannot see:
/// start-up hands in a getter with SetVolumeSource (without one the volume is 1).
class AudioController {
public:
    static constexpr std::size_t HISTORY_CAPACITY = 2048;

    /// Takes the sound table and the music list (replacing earlier ones; playing sounds carry on).
    static void Init(const AudioSettings& settings);
    static bool IsInitialised();
    static const AudioSettings& Settings();
    /// The sound table.
    static const Sounds& GetSounds();

    /// Plays a clip once. An empty clip logs a warning and gives an empty handle.
    static AudioCase PlaySound(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f);
    /// Plays the table entry of that name; an unknown name logs a warning and gives an empty handle.
    static AudioCase PlaySound(std::string_view soundName, float volume = 1.0f, float pitch = 1.0f);
    static void StopSound(const AudioCase& sound);
    static bool IsPlaying(const AudioCase& sound);
    /// Stops every one-shot sound (music keeps playing).
    static void StopAllSounds();

    /// Starts a looping music track in place of the current one.
    static void PlayMusic(const AudioClip& clip);
    /// Starts a track from the settings' music list at random (another one than the current, when
    /// there is a choice); nothing when the list is empty.
    static void PlayRandomMusic();
    static void StopMusic();
    /// The track playing, or none.
    static const AudioClip* CurrentMusic();
    /// The music track's volume as heard (the Volume setting).
    static float MusicVolume();

    /// Puts an audio source into the music group, whose volume follows the Volume setting.
    static void AddMusic(class AudioSource* source);

    /// Where the Volume setting is read from (0..1); empty means 1.
    static void SetVolumeSource(std::function<float()> source);
    /// The Volume setting now, clamped to 0..1.
    static float VolumeSetting();

    /// Sounds still sounding, oldest first.
    static std::vector<ActiveSound> ActiveSounds();
    /// The most recent sounds played, oldest first (at most HISTORY_CAPACITY).
    static const std::deque<PlayedSound>& PlayedSounds();
    /// How many times a sound of that name was played since start-up (or the last ClearRecords).
    static int PlayCount(std::string_view soundName);
    /// Forgets the records (not the playing sounds).
    static void ClearRecords();

    /// Records a sound started by an AudioSource; returns its id.
    static std::uint64_t RecordSourcePlay(const AudioClip& clip, float volume, float effectiveVolume,
                                          float pitch, bool music);
};

}  // namespace platform
