// Every kept input of every loader target — seeds and the crash inputs fuzzing once found — runs
// through the same entry as the fuzzer, under the normal and the sanitized builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/save/global_save.h"
#include "core/save/save_file_format.h"
#include "fuzz/fuzz_targets.h"
#include "platform/log.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegression, EveryKeptInputLoadsWithoutCrashing) {
    platform::Log::SetEcho(false);
    const std::filesystem::path corpus = TOYSHOP_FUZZ_CORPUS;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int inputs = 0;
    for (const auto& targetDir : std::filesystem::directory_iterator(corpus)) {
        if (!targetDir.is_directory()) continue;
        const std::string name = targetDir.path().filename().string();
        const fuzzing::Entry entry = fuzzing::FindTarget(name);
        ASSERT_NE(entry, nullptr) << "no fuzz target named " << name;
        for (const auto& file : std::filesystem::directory_iterator(targetDir.path())) {
            if (!file.is_regular_file()) continue;
            const std::vector<std::uint8_t> bytes = ReadBytes(file.path());
            SCOPED_TRACE(file.path().string());
            EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 5);
}

// The fields fuzzer starts from a save the game wrote; once the format changes, a seed that no longer
// decodes would leave it stuck at the first check again, so a stale seed fails here, not in silence.
TEST(FuzzRegression, TheSaveFieldsSeedIsASaveOfTheCurrentFormat) {
    const std::vector<std::uint8_t> body =
        ReadBytes(std::filesystem::path(TOYSHOP_FUZZ_CORPUS) / "save_fields" / "seed_fields");
    Velmora::ByteWriter file;
    file.PutRaw(Velmora::SaveFileFormat::MAGIC);
    file.PutU32(Velmora::SaveFileFormat::VERSION);
    file.PutRaw({reinterpret_cast<const char*>(body.data()), body.size()});
    file.PutU32(Velmora::SaveFileFormat::Crc32(file.Bytes()));
    Velmora::GlobalSave save;
    std::string reason;
    ASSERT_TRUE(Velmora::SaveFileFormat::Decode(file.Bytes(), save, reason)) << reason;
    EXPECT_GE(save.saveObjects.size(), 5u) << "the seed should hold the records of a played game";
}

}  // namespace
