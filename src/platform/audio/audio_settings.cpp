/*
 * Describes the default sounds and music as synthesiser settings: a name, a length, a waveform and
 * a start and end frequency. ENTRIES ties each name to its Sounds member, and both Find overloads
 * and Names walk that table, while Sounds::Default fills the members directly.
 */
#include "platform/audio/audio_settings.h"

#include <array>

namespace platform {

namespace {
AudioClip Clip(std::string name, float length, SynthWave wave, float frequency, float endFrequency) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.wave = wave;
    clip.frequency = frequency;
    clip.endFrequency = endFrequency;
    return clip;
}

// One table of member pointers keeps the names, Find and Default in step with the fields.
struct Entry {
    std::string_view name;
    AudioClip Sounds::*field;
};
// Raise the count together with the rows: a surplus element would have an empty name and a null
// member pointer, which Find must not follow.
constexpr std::array<Entry, 11> ENTRIES{{
    {"buttonSound", &Sounds::buttonSound},
    {"itemPickUpSound", &Sounds::itemPickUpSound},
    {"tableOpenSound", &Sounds::tableOpenSound},
    {"locationOpenSound", &Sounds::locationOpenSound},
    {"moneyPickUpSound", &Sounds::moneyPickUpSound},
    {"moneyPlaceSound", &Sounds::moneyPlaceSound},
    {"moneySpendSound", &Sounds::moneySpendSound},
    {"itemPlaceSound", &Sounds::itemPlaceSound},
    {"trashPlaceSound", &Sounds::trashPlaceSound},
    {"glassFillSound", &Sounds::glassFillSound},
    {"animalPlaceSound", &Sounds::animalPlaceSound},
}};
}  // namespace

Sounds Sounds::Default() {
    Sounds s;
    // The clip name repeats the ENTRIES key, because AudioController counts plays by clip name; if
    // they differed, PlayCount would miss the table name.
    s.buttonSound = Clip("buttonSound", 0.08f, SynthWave::Square, 880.0f, 660.0f);
    s.itemPickUpSound = Clip("itemPickUpSound", 0.12f, SynthWave::Sine, 520.0f, 780.0f);
    s.tableOpenSound = Clip("tableOpenSound", 0.45f, SynthWave::Triangle, 392.0f, 784.0f);
    s.locationOpenSound = Clip("locationOpenSound", 0.9f, SynthWave::Triangle, 262.0f, 1046.0f);
    s.moneyPickUpSound = Clip("moneyPickUpSound", 0.15f, SynthWave::Sine, 1318.0f, 1760.0f);
    s.moneyPlaceSound = Clip("moneyPlaceSound", 0.1f, SynthWave::Sine, 1046.0f, 1174.0f);
    s.moneySpendSound = Clip("moneySpendSound", 0.25f, SynthWave::Square, 660.0f, 990.0f);
    s.itemPlaceSound = Clip("itemPlaceSound", 0.1f, SynthWave::Triangle, 440.0f, 330.0f);
    s.trashPlaceSound = Clip("trashPlaceSound", 0.18f, SynthWave::Noise, 200.0f, 120.0f);
    s.glassFillSound = Clip("glassFillSound", 0.6f, SynthWave::Sine, 300.0f, 900.0f);
    s.animalPlaceSound = Clip("animalPlaceSound", 0.12f, SynthWave::Triangle, 587.0f, 440.0f);
    return s;
}

// Names must match exactly, including case. The result points into this object and lives no longer
// than it does.
const AudioClip* Sounds::Find(std::string_view name) const {
    for (const Entry& e : ENTRIES)
        if (e.name == name) return &(this->*e.field);
    return nullptr;
}

// Gives write access to the entry, so a caller can change a clip in place.
AudioClip* Sounds::Find(std::string_view name) {
    for (const Entry& e : ENTRIES)
        if (e.name == name) return &(this->*e.field);
    return nullptr;
}

const std::vector<std::string_view>& Sounds::Names() {
    // Built once on first use, in ENTRIES order; the views refer to string literals and so stay
    // valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Entry& e : ENTRIES) out.push_back(e.name);
        return out;
    }();
    return names;
}

AudioSettings AudioSettings::Default() {
    AudioSettings settings;
    // Track names must differ, since PlayRandomMusic recognises the current track by name.
    settings.music.push_back(Clip("Shop Theme", 32.0f, SynthWave::Triangle, 262.0f, 262.0f));
    settings.music.push_back(Clip("Play-Land Theme", 28.0f, SynthWave::Sine, 294.0f, 294.0f));
    return settings;
}

}  // namespace platform
