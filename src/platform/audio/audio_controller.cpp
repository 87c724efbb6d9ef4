/*
 * Keeps the sound service's state in one file-local struct and works out what is sounding from the
 * unscaled clock, so nothing here needs a per-frame update. A one-shot has its volume scaled by
 * the setting, is recorded in the history and the per-name counts, and joins the voices with a
 * fixed end time. Its record id doubles as its handle, which stopping and querying look up among
 * the voices. Music sits beside the voices as a single optional clip without an end time. Sources
 * that play on their own reach only the records, through RecordSourcePlay.
 */
#include "platform/audio/audio_controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace platform {

namespace {
struct State {
    AudioSettings settings = AudioSettings::Default();
    bool initialised = false;
    std::function<float()> volumeSource;
    // Ids start at 1 because 0 marks an empty AudioCase.
    std::uint64_t nextId = 1;
    std::vector<ActiveSound> voices;
    std::deque<PlayedSound> history;
    // The transparent comparator lets PlayCount look up a string_view without building a string.
    std::map<std::string, int, std::less<>> counts;
    std::optional<AudioClip> music;
    float musicStart = 0.0f;
};
State state;

// Runs when a sound starts and when the voices are listed. Finished voices can linger in between,
// which is why IsPlaying compares the end time itself.
void Prune(float now) {
    std::erase_if(state.voices, [now](const ActiveSound& v) { return now >= v.endTime; });
}

// One-shots, music and sources share this, so their ids come from one sequence and their plays add
// to the same counts. The history drops its oldest entry past the capacity while the counts keep
// growing, so PlayCount can exceed what the history holds.
std::uint64_t Record(const AudioClip& clip, float volume, float effective, float pitch, bool music) {
    PlayedSound played;
    played.id = state.nextId++;
    played.name = clip.name;
    played.volume = volume;
    played.effectiveVolume = effective;
    played.pitch = pitch;
    played.time = Time::unscaledTime();
    played.music = music;
    state.history.push_back(played);
    if (state.history.size() > AudioController::HISTORY_CAPACITY) state.history.pop_front();
    if (auto it = state.counts.find(clip.name); it != state.counts.end())
        ++it->second;
    else
        state.counts.emplace(clip.name, 1);
    return played.id;
}
}  // namespace

// Also drops the volume getter, so VolumeSetting gives 1 until one is set again.
TOYSHOP_STATIC_RESET({ state = State(); });

// ---------------------------------------------------------------------------------------------
// AudioCase

void AudioCase::Stop() const {
    AudioController::StopSound(*this);
}
bool AudioCase::IsPlaying() const {
    return AudioController::IsPlaying(*this);
}

// ---------------------------------------------------------------------------------------------
// AudioController

void AudioController::Init(const AudioSettings& settings) {
    state.settings = settings;
    state.initialised = true;
}

bool AudioController::IsInitialised() {
    return state.initialised;
}
const AudioSettings& AudioController::Settings() {
    return state.settings;
}
const Sounds& AudioController::GetSounds() {
    return state.settings.sounds;
}

AudioCase AudioController::PlaySound(const AudioClip& clip, float volume, float pitch) {
    if (!clip.valid()) {
        Log::Warning("[Audio Controller]: a sound without a clip was asked to play");
        return {};
    }
    const float now = Time::unscaledTime();
    Prune(now);
    volume = Clamp01(volume);
    // A zero or negative pitch would never end; play it at the slowest rate instead.
    const float rate = std::max(std::abs(pitch), 0.01f);
    // The setting is read once, at the start; changing it later leaves this voice as loud as it
    // began.
    const float effective = volume * VolumeSetting();
    ActiveSound voice;
    voice.id = Record(clip, volume, effective, pitch, false);
    voice.clip = clip;
    voice.effectiveVolume = effective;
    voice.pitch = pitch;
    voice.startTime = now;
    // A 0.2 s clip at pitch 2 ends 0.1 s from now; at pitch 0 the 0.01 floor stretches it to 20 s.
    // A negative length counts as 0.
    voice.endTime = now + std::max(clip.length, 0.0f) / rate;
    // A clip of zero length is still recorded and gets a valid handle, but never becomes a voice,
    // so IsPlaying is false for it at once.
    if (voice.endTime > now) state.voices.push_back(voice);
    return AudioCase(voice.id);
}

AudioCase AudioController::PlaySound(std::string_view soundName, float volume, float pitch) {
    const AudioClip* clip = state.settings.sounds.Find(soundName);
    if (!clip) {
        Log::Warning("[Audio Controller]: there is no sound " + std::string(soundName) +
                     " in the sound table");
        return {};
    }
    return PlaySound(*clip, volume, pitch);
}

void AudioController::StopSound(const AudioCase& sound) {
    if (!sound.valid()) return;
    std::erase_if(state.voices, [&](const ActiveSound& v) { return v.id == sound.id(); });
}

bool AudioController::IsPlaying(const AudioCase& sound) {
    if (!sound.valid()) return false;
    const float now = Time::unscaledTime();
    return std::any_of(state.voices.begin(), state.voices.end(),
                       [&](const ActiveSound& v) { return v.id == sound.id() && now < v.endTime; });
}

void AudioController::StopAllSounds() {
    state.voices.clear();
}

void AudioController::PlayMusic(const AudioClip& clip) {
    if (!clip.valid()) {
        Log::Warning("[Audio Controller]: music without a clip was asked to play");
        return;
    }
    state.music = clip;
    state.musicStart = Time::unscaledTime();
    Record(clip, 1.0f, MusicVolume(), 1.0f, true);
}

void AudioController::PlayRandomMusic() {
    const auto& list = state.settings.music;
    if (list.empty()) return;
    int index = Random::Range(0, static_cast<int>(list.size()));
    // Tracks are compared by name. If the draw hits the current one, the next in the list is
    // taken, wrapping at the end: with three tracks, index 2 becomes (2 + 1) % 3 = 0.
    if (list.size() > 1 && state.music && list[index].name == state.music->name)
        index = (index + 1) % static_cast<int>(list.size());
    PlayMusic(list[index]);
}

void AudioController::StopMusic() {
    state.music.reset();
}

// Points into the stored state: starting another track changes the clip behind the pointer, and
// StopMusic ends its lifetime.
const AudioClip* AudioController::CurrentMusic() {
    return state.music ? &*state.music : nullptr;
}

// Worked out on each call, so unlike a one-shot the running track follows changes of the setting.
float AudioController::MusicVolume() {
    return VolumeSetting();
}

void AudioController::AddMusic(AudioSource* source) {
    if (source) source->group = AudioGroup::Music;
}

void AudioController::SetVolumeSource(std::function<float()> source) {
    state.volumeSource = std::move(source);
}

float AudioController::VolumeSetting() {
    if (!state.volumeSource) return 1.0f;
    const float v = state.volumeSource();
    // A NaN or infinite value from the getter counts as full volume; finite ones are clamped, so
    // 1.5 gives 1.
    return std::isfinite(v) ? Clamp01(v) : 1.0f;
}

std::vector<ActiveSound> AudioController::ActiveSounds() {
    Prune(Time::unscaledTime());
    return state.voices;
}

const std::deque<PlayedSound>& AudioController::PlayedSounds() {
    return state.history;
}

int AudioController::PlayCount(std::string_view soundName) {
    auto it = state.counts.find(soundName);
    return it != state.counts.end() ? it->second : 0;
}

// The id sequence carries on, so new sounds cannot share an id with handles given out before the
// clearing.
void AudioController::ClearRecords() {
    state.history.clear();
    state.counts.clear();
}

std::uint64_t AudioController::RecordSourcePlay(const AudioClip& clip, float volume, float effectiveVolume,
                                                float pitch, bool music) {
    return Record(clip, volume, effectiveVolume, pitch, music);
}

}  // namespace platform
