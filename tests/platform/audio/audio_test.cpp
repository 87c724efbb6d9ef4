/*
 * Checks sound playback, music, audio sources and haptics through their static interfaces, with a
 * real engine behind them. The fixture builds the engine first, then loads the default sound table
 * and installs two callbacks that read its own fields, so a test changes a setting by assigning a
 * field. Engine ticks move the clock that makes sounds run out. Played sounds and pulses are kept
 * in records shared by the whole process, and the last test shows that a new engine starts with
 * them empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/audio/audio_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/haptics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// The audio service with the default table, a Volume setting the test controls, and the clock moved by
// engine ticks (audio runs on real time, so the time scale does not matter).
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
        AudioController::Init(AudioSettings::Default());
        // The callback captures the fixture and reads the field when asked, so a later assignment
        // to volume takes effect without installing the source again.
        AudioController::SetVolumeSource([this] { return volume; });
        Haptics::SetVibrationSource([this] { return vibration; });
    }
    // Ends the engine while the fields read by the callbacks still exist; dir is declared before
    // engine, so the data directory also outlives it.
    void TearDown() override { engine.reset(); }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    float volume = 1.0f;
    bool vibration = true;
};

TEST(Sounds, TheTableHasTheGameSoundsByName) {
    const Sounds sounds = Sounds::Default();
    for (const char* name : {"buttonSound", "itemPickUpSound", "tableOpenSound", "locationOpenSound",
                             "moneyPickUpSound", "moneyPlaceSound", "moneySpendSound", "itemPlaceSound",
                             "trashPlaceSound", "glassFillSound", "animalPlaceSound"}) {
        const AudioClip* clip = sounds.Find(name);
        // Stops the test on a missing name, because the next lines dereference the pointer.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length, 0.0f) << name;
    }
    // The loop above checks eleven names, so an equal count means that a sound added to the table
    // must be added there too.
    EXPECT_EQ(Sounds::Names().size(), 11u);
    EXPECT_EQ(sounds.Find("gameplaySound"), nullptr);
}

TEST_F(AudioTest, PlayedSoundsAreRecordedWithTheVolumeSetting) {
    volume = 0.5f;
    AudioController::PlaySound(AudioController::GetSounds().moneyPickUpSound, 1.0f, 1.0f);
    AudioController::PlaySound("buttonSound", 0.8f, 1.2f);
    const auto& played = AudioController::PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "moneyPickUpSound");
    EXPECT_EQ(played[0].effectiveVolume, 0.5f);
    EXPECT_EQ(played[1].name, "buttonSound");
    EXPECT_EQ(played[1].volume, 0.8f);
    // The effective volume is the call's volume times the setting, 0.8 × 0.5 = 0.4. The product is
    // rounded in float, hence the tolerance; 1.0 × 0.5 above is exact.
    EXPECT_NEAR(played[1].effectiveVolume, 0.4f, 1e-6f);
    EXPECT_EQ(played[1].pitch, 1.2f);
    EXPECT_EQ(AudioController::PlayCount("buttonSound"), 1);
    EXPECT_EQ(AudioController::PlayCount("glassFillSound"), 0);
    EXPECT_EQ(AudioController::ActiveSounds().size(), 2u);
}

TEST_F(AudioTest, HandlesStopTheirOwnSoundOnly) {
    const AudioCase trash = AudioController::PlaySound("trashPlaceSound");
    const AudioCase item = AudioController::PlaySound("itemPlaceSound");
    ASSERT_TRUE(trash && item);
    // Two sounds playing at once need different ids, otherwise stopping one handle could end the
    // other sound.
    EXPECT_NE(trash.id(), item.id());
    trash.Stop();
    EXPECT_FALSE(trash.IsPlaying());
    EXPECT_TRUE(item.IsPlaying());
    trash.Stop();  // twice is harmless
    // A default-constructed handle refers to no sound, and stopping it must leave the playing ones
    // alone.
    AudioCase().Stop();
    EXPECT_TRUE(item.IsPlaying());
}

TEST_F(AudioTest, SoundsEndByThemselvesAfterTheirLengthOverPitch) {
    AudioClip clip;
    clip.name = "chime";
    clip.length = 1.0f;
    const AudioCase normal = AudioController::PlaySound(clip, 1.0f, 1.0f);
    // Pitch 2 halves the playing time: 1.0 / 2.0 = 0.5 s, against 1.0 s for the normal one.
    const AudioCase fast = AudioController::PlaySound(clip, 1.0f, 2.0f);
    Time::SetTimeScale(0.0f);  // paused game: sounds still run out
    // At 0.6 s the fast sound is past its 0.5 s and the normal one still has 0.4 s left. The next
    // tick brings the total to 1.1 s, past both.
    engine->Tick(0.6f);
    EXPECT_TRUE(normal.IsPlaying());
    EXPECT_FALSE(fast.IsPlaying());
    engine->Tick(0.5f);
    EXPECT_FALSE(normal.IsPlaying());
    EXPECT_TRUE(AudioController::ActiveSounds().empty());
    // Puts the shared time scale back, since it is static state and not part of the fixture.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, UnknownOrEmptySoundsWarnAndGiveAnEmptyHandle) {
    // A failed play returns a handle that converts to false and leaves no entry in the record, as
    // the last check shows.
    EXPECT_FALSE(AudioController::PlaySound("dingSound"));
    EXPECT_TRUE(Log::Contains("[Audio Controller]: there is no sound dingSound in the sound table"));
    EXPECT_FALSE(AudioController::PlaySound(AudioClip()));
    EXPECT_TRUE(AudioController::PlayedSounds().empty());
}

TEST_F(AudioTest, RandomMusicComesFromTheListAndChangesTrack) {
    std::set<std::string> heard;
    std::string previous;
    for (int i = 0; i < 6; ++i) {
        AudioController::PlayRandomMusic();
        ASSERT_NE(AudioController::CurrentMusic(), nullptr);
        const std::string name = AudioController::CurrentMusic()->name;
        // Each call must change the track. On the first pass previous is empty, so this only asks
        // for a track with a name.
        EXPECT_NE(name, previous);
        previous = name;
        heard.insert(name);
    }
    // With two tracks and no repeats in a row, six calls have to alternate, so both names are
    // heard whatever the random choice was.
    EXPECT_EQ(heard, (std::set<std::string>{"Shop Theme", "Play-Land Theme"}));
    volume = 0.3f;
    EXPECT_EQ(AudioController::MusicVolume(), 0.3f);
    AudioController::StopMusic();
    EXPECT_EQ(AudioController::CurrentMusic(), nullptr);

    // Settings without any music: asking for a random track must leave no current one rather than
    // pick from an empty list.
    AudioSettings silent;
    AudioController::Init(silent);
    AudioController::PlayRandomMusic();
    EXPECT_EQ(AudioController::CurrentMusic(), nullptr);
}

TEST_F(AudioTest, SourcesFollowTheVolumeSettingAndRunOut) {
    AudioSource& drummer = engine->CreateGameObject("Drummer").AddComponent<AudioSource>();
    drummer.clip.name = "Zone Tune";
    drummer.clip.length = 2.0f;
    drummer.volume = 0.5f;
    AudioController::AddMusic(&drummer);
    EXPECT_EQ(drummer.group, AudioGroup::Music);
    volume = 0.5f;
    // The source's own volume is multiplied by the setting, 0.5 × 0.5 = 0.25, and this already
    // holds before Play.
    EXPECT_EQ(drummer.effectiveVolume(), 0.25f);
    drummer.Play();
    EXPECT_EQ(AudioController::PlayCount("Zone Tune"), 1);
    EXPECT_TRUE(AudioController::PlayedSounds().back().music);
    engine->Tick(1.0f);
    EXPECT_TRUE(drummer.isPlaying());
    EXPECT_NEAR(drummer.time(), 1.0f, 1e-5f);
    // The total is now 2.5 s, past the clip's 2 s, so a source that does not loop stops by itself.
    engine->Tick(1.5f);
    EXPECT_FALSE(drummer.isPlaying());
    drummer.loop = true;
    drummer.Play();
    // Five seconds cover the 2 s clip more than twice in one tick, so looping has to survive
    // several wraps at once.
    engine->Tick(5.0f);
    EXPECT_TRUE(drummer.isPlaying());
    // Deactivating the object stops even a looping source, which would otherwise not run out.
    drummer.gameObject().SetActive(false);
    EXPECT_FALSE(drummer.isPlaying());
}

TEST_F(AudioTest, HapticPulsesOnlyWhileVibrationIsOn) {
    EXPECT_TRUE(Haptics::Pulse(0.5f, 0.7f));
    vibration = false;
    EXPECT_FALSE(Haptics::Pulse(0.5f, 0.7f));
    vibration = true;
    // Both values are out of range and get clamped to 0..1: intensity 3.0 becomes 1.0 and
    // sharpness -1.0 becomes 0.0.
    EXPECT_TRUE(Haptics::Pulse(3.0f, -1.0f));
    // The pulse refused while vibration was off is not recorded, so index 1 below is the clamped
    // one.
    ASSERT_EQ(Haptics::PulseCount(), 2);
    EXPECT_EQ(Haptics::Pulses()[0].intensity, 0.5f);
    EXPECT_EQ(Haptics::Pulses()[0].sharpness, 0.7f);
    EXPECT_EQ(Haptics::Pulses()[1].intensity, 1.0f);
    EXPECT_EQ(Haptics::Pulses()[1].sharpness, 0.0f);
}

TEST_F(AudioTest, ARestartForgetsRecordsAndSettingSources) {
    AudioController::PlaySound("buttonSound");
    Haptics::Pulse(0.5f, 0.7f);
    // Both settings are moved away from their defaults, so a source that survived the restart
    // would show in the last two checks.
    volume = 0.0f;
    vibration = false;
    // The old engine must be gone before the new one is built. Assigning the new one directly
    // would construct it while the first still existed.
    engine.reset();
    EngineConfig config;
    config.dataDir = dir.path();
    engine = std::make_unique<Engine>(config);
    EXPECT_TRUE(AudioController::PlayedSounds().empty());
    EXPECT_EQ(Haptics::PulseCount(), 0);
    EXPECT_FALSE(AudioController::IsInitialised());
    // Without a source the settings' defaults hold: full volume, vibration on.
    EXPECT_EQ(AudioController::VolumeSetting(), 1.0f);
    EXPECT_TRUE(Haptics::IsVibrationEnabled());
}

}  // namespace
