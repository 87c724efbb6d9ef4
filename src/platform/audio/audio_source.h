#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_settings.h"
#include "platform/component.h"
#include "platform/render/live_registry.h"

namespace platform {

/// Which volume control a source answers to: both follow the Volume setting; Music is what
/// AudioController::AddMusic hands over (room tunes, the level's drummer).
enum class AudioGroup { Sound, Music };

/// A sound player on an object: a clip with its own volume (which tweens may animate), pitch and loop.
/// Like the one-shot sounds it runs on real time and is worked out from the clock when asked, so a
/// silent source costs nothing per frame.
class AudioSource : public Component {
public:
    AudioClip clip;
    /// The source's own volume, 0..1, before the group's.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    AudioGroup group = AudioGroup::Sound;

    /// Starts the clip from the beginning (also when already playing).
    void Play();
    void Stop();
    /// True from Play until Stop, or until a clip that does not loop has ended.
    bool isPlaying() const;
    /// Seconds into the clip (wrapping when looping), 0 when not playing.
    float time() const;
    /// What the listener hears: volume × the Volume setting, 0 when muted.
    float effectiveVolume() const;
    /// How many times Play was called.
    int playCount() const { return playCount_; }

    /// Every enabled source on an active object (order unspecified), for the desktop mixer.
    static const std::vector<AudioSource*>& AllLive();

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    friend class LiveRegistry<AudioSource>;
    bool playing_ = false;
    float startTime_ = 0.0f;
    int playCount_ = 0;
    int liveIndex_ = -1;
};

}  // namespace platform
