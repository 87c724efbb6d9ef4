// Random, preference store, log and file access of the engine substitute.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Each kind of file that cannot be settings: start-up does not hang or crash, the defaults apply, one line
// names the file and the reason, and the thing is kept aside — a second one beside the first, not over it.
TEST(Prefs, UnusableFilesAreKeptAsideEachUnderItsOwnNameAndDefaultsApply) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.json");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON", [&] { std::ofstream(path) << "{ not json"; }, "not valid JSON"},
        {"nested 100 000 deep",
         [&] {
             std::ofstream(path) << R"({"cln": )" << std::string(100000, '[') << std::string(100000, ']')
                                 << "}";
         },
         "nested deeper than 64 levels"},
        // A FIFO would block the open, waiting for a writer that never comes.
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "not a regular file"},
    };
    int aside = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        Log::Clear();
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        Engine engine(cfg);
        EXPECT_EQ(Prefs::GetInt("cln", 1), 1);
        const std::string kept = path + ".unreadable" + (aside++ == 0 ? "" : "." + std::to_string(aside));
        EXPECT_TRUE(Files::Exists(kept) || Files::IsLink(kept)) << kept;
        EXPECT_FALSE(Files::Exists(path)) << "the file was not moved aside";
        std::size_t lines = 0;
        for (const LogLine& line : Log::Lines())
            if (line.text.find(path + " is unreadable") != std::string::npos) {
                ++lines;
                EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
                EXPECT_NE(line.text.find(kept), std::string::npos) << line.text;
            }
        EXPECT_EQ(lines, 1u);
    }
}

// Settings files are a few lines; one with a huge number of keys must still open, change and close
// without a look-up per key over all the others (which took hours at a million keys).
TEST(Prefs, AFileWithTwoHundredThousandKeysOpensAndSavesWithoutStalling) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    constexpr int KEYS = 200000;
    {
        std::ofstream out(dir.File("prefs.json"));
        out << "{";
        for (int i = 0; i < KEYS; ++i) out << (i ? "," : "") << "\"k" << i << "\":{\"int\":" << i << "}";
        out << "}";
    }
    EngineConfig cfg;
    cfg.dataDir = dir.path();
    {
        Engine engine(cfg);
        EXPECT_EQ(Prefs::GetInt("k123456"), 123456);
        Prefs::SetInt("cln", 2);
        engine.Tick(0.016f);
    }
    Engine engine(cfg);
    EXPECT_EQ(Prefs::GetInt("cln"), 2);
    EXPECT_EQ(Prefs::GetInt("k199999"), 199999);
}

TEST(Log, ALineCarriesAtMostAThousandBytesOfWhatItWasGiven) {
    Log::SetEcho(false);
    Log::Clear();
    Log::Warning("value: " + std::string(1 << 20, 'x'));
    const std::vector<LogLine> lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].text.size(), Log::MAX_LINE_BYTES + 40);
    EXPECT_NE(lines[0].text.find("more bytes"), std::string::npos);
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

// Someone who can put files in the data folder plants links at the names the writer's temp files take.
// The writer must never write through one: the target stays as it was, and a free name is used instead.
TEST(Files, AtomicWriteNeverWritesThroughALinkPlantedAtItsTempName) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    const std::string path = dir.File("save");
    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "precious";
    auto plant = [&](int from, int to, int step) {
        for (int n = from; n < to; n += step)
            ::symlink(victim.c_str(),
                      (path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)).c_str());
    };
    // Every other name: each write meets a link first and must step past it.
    plant(0, 8192, 2);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Files::WriteAtomic(path, "save " + std::to_string(i)));
    EXPECT_EQ(*Files::ReadAll(path), "save 19");
    EXPECT_EQ(*Files::ReadAll(victim), "precious");
    // Every name: the write fails cleanly, with the previous file and the target untouched.
    plant(1, 8192, 2);
    Log::Clear();
    EXPECT_FALSE(Files::WriteAtomic(path, "lost"));
    EXPECT_TRUE(Log::Contains("could not write " + path + " (create: File exists)"));
    EXPECT_EQ(*Files::ReadAll(path), "save 19");
    EXPECT_EQ(*Files::ReadAll(victim), "precious");
}

TEST(Files, ReadAllReadsOnlyRegularFilesWithinTheirLimit) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("small")) << "12345";
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_EQ(::symlink(dir.File("small").c_str(), dir.File("link").c_str()), 0);
    struct Case {
        std::string name;
        std::size_t limit;
        const char* reason;  // null: read
    };
    const Case cases[] = {
        {"small", 5, nullptr},
        {"link", 5, nullptr},
        {"small", 4, "it is 5 bytes, more than the 4 allowed"},
        {"fifo", 5, "it is not a regular file"},
        {"folder", 5, "it is not a regular file"},
        {"missing", 5, "it does not exist"},
    };
    for (const Case& c : cases) {
        std::string reason;
        const auto bytes = Files::ReadAll(dir.File(c.name), &reason, c.limit);
        if (!c.reason) {
            EXPECT_EQ(bytes, std::optional<std::string>("12345")) << c.name;
        } else {
            EXPECT_FALSE(bytes) << c.name;
            EXPECT_EQ(reason, c.reason) << c.name;
        }
    }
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
