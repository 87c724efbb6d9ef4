// Random, preference store and file access of the engine substitute.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// The integer range leaves out its upper bound, while the float range may return it, hence
// ASSERT_LT for one and ASSERT_LE for the other.
TEST(Random, RangeRulesAndSeededRepeatability) {
    Random::InitState(7);
    bool sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawMax |= v == 2;
    }
    // The bounds checks alone would pass if 2 were never drawn; this shows the largest allowed
    // value does come up in the 10000 draws.
    EXPECT_TRUE(sawMax);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    const auto a = Random::NextBits();
    Random::InitState(42);
    EXPECT_EQ(Random::NextBits(), a);
}

TEST(Prefs, ValuesKeepTheirTypesAcrossARestart) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    EngineConfig cfg;
    cfg.dataDir = dir.path();
    {
        // The block ends the first engine before the second one starts on the same dataDir, which
        // stands for closing and reopening the program.
        Engine engine(cfg);
        Prefs::SetInt("cln", 3);
        Prefs::SetFloat("settings_Volume", 0.25f);
        Prefs::SetString("settings_Vibration", "False");
        engine.Tick(0.016f);
    }
    Engine engine(cfg);
    EXPECT_EQ(Prefs::GetInt("cln"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("settings_Volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("settings_Vibration"), "False");
    EXPECT_EQ(Prefs::GetInt("settings_Volume", -1), -1);  // wrong type reads as missing
    EXPECT_FALSE(Prefs::HasKey("missing"));
}

TEST(Prefs, UnreadableFileIsKeptAsideAndDefaultsApply) {
    Log::SetEcho(false);
    Log::Clear();
    testing_support::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before the engine starts.
    std::ofstream(dir.File("prefs.json")) << "{ not json";
    EngineConfig cfg;
    cfg.dataDir = dir.path();
    Engine engine(cfg);
    // The caller's default of 1 comes back, since nothing could be loaded.
    EXPECT_EQ(Prefs::GetInt("cln", 1), 1);
    EXPECT_TRUE(Files::Exists(dir.File("prefs.json.unreadable")));
    EXPECT_TRUE(Log::Contains(dir.File("prefs.json") + " is unreadable"));
}

TEST(Files, AtomicWriteReplacesWholeAndFailsCleanly) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    const std::string path = dir.File("save");
    ASSERT_TRUE(Files::WriteAtomic(path, "first"));
    ASSERT_TRUE(Files::WriteAtomic(path, "second"));
    EXPECT_EQ(*Files::ReadAll(path), "second");
    Log::Clear();
    // Missing parent folders are not created: the write returns false and logs, and the file saved
    // earlier keeps its content.
    EXPECT_FALSE(Files::WriteAtomic(dir.File("no/such/folder/save"), "x"));
    EXPECT_TRUE(Log::Contains("could not write"));
    EXPECT_EQ(*Files::ReadAll(path), "second");
}

TEST(FilesTest, SweepRemovesOnlyTheTempFilesOfEndedWriters) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    // A pid far above any the kernel hands out stands for a run that was killed mid-write.
    const std::string ended = dir.File("save.tmp-2147483000-3");
    // Carries this process's own id, so its writer counts as still running and the sweep must
    // leave it.
    const std::string running = dir.File("save.tmp-" + std::to_string(::getpid()) + "-0");
    // Near misses of the name pattern: no temp suffix at all, a process id that is not a number,
    // and nothing after the prefix.
    const std::string lookalikes[] = {dir.File("save"), dir.File("notes.tmp-abc-1"), dir.File("save.tmp-")};
    for (const std::string& path : {ended, running}) ASSERT_TRUE(Files::WriteAtomic(path, "x"));
    for (const std::string& path : lookalikes) ASSERT_TRUE(Files::WriteAtomic(path, "x"));

    // The result is the number of files removed, here just the one of the ended process.
    EXPECT_EQ(Files::SweepStaleTemps(dir.path()), 1);
    EXPECT_FALSE(Files::Exists(ended));
    EXPECT_TRUE(Files::Exists(running));
    for (const std::string& path : lookalikes) EXPECT_TRUE(Files::Exists(path)) << path;
}

}  // namespace
