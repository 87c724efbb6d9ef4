#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The tone a clip is made of; the game ships no sound files, so the desktop synthesises every clip.
enum class SynthWave { Sine, Square, Triangle, Saw, Noise };

/// A sound the game can play: a name, a length, and how the desktop should synthesise it (a tone that
/// sweeps from `frequency` to `endFrequency` over the clip with a short attack and a decay).
struct AudioClip {
    std::string name;
    /// Seconds at pitch 1.
    float length = 0.2f;
    SynthWave wave = SynthWave::Sine;
    float frequency = 440.0f;
    float endFrequency = 440.0f;

    bool valid() const { return !name.empty(); }
};

/// The game's sound table: one named clip per effect the game plays. Field names are the clip names.
struct Sounds {
    AudioClip buttonSound;
    AudioClip itemPickUpSound;
    AudioClip tableOpenSound;
    AudioClip locationOpenSound;
    AudioClip moneyPickUpSound;
    AudioClip moneyPlaceSound;
    AudioClip moneySpendSound;
    AudioClip itemPlaceSound;
    AudioClip trashPlaceSound;
    AudioClip glassFillSound;
    AudioClip animalPlaceSound;

    /// Every entry filled with a short synthesised sound named after its field.
    static Sounds Default();
    /// The entry with this name, or none.
    const AudioClip* Find(std::string_view name) const;
    AudioClip* Find(std::string_view name);
    /// The names of the entries, in declaration order.
    static const std::vector<std::string_view>& Names();
};

/// What the audio controller is set up with: the sound table and the music it picks from.
struct AudioSettings {
    Sounds sounds = Sounds::Default();
    std::vector<AudioClip> music;

    /// The default table and two synthesised music loops.
    static AudioSettings Default();
};

}  // namespace platform
