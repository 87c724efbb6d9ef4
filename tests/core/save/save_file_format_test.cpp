/*
 * Holds the binary save format to two promises: an encoded save decodes to the same content, and
 * damaged bytes are refused with a reason. The damage cases patch single bytes of one good
 * encoding at fixed offsets, so they depend on the file layout. A changed body would normally stop
 * at the checksum, so Reseal recomputes it to let Decode reach the checks behind it.
 */
#include "core/save/save_file_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/save/global_save.h"
#include "core/save/record_json.h"

namespace {

using Velmora::GlobalSave;
using Velmora::SaveFileFormat;

GlobalSave SampleSave() {
    GlobalSave save;
    save.levelId = 3;
    // The negative hash covers the sign bit and comes with an empty string and a false flag, so
    // both values of Restored are written.
    for (std::int32_t hash : {1594891052, -1172237503}) {
        Velmora::SavedDataContainer entry;
        entry.hash = hash;
        entry.json = hash > 0 ? R"({"CurrentLevelID":0})" : "";
        entry.Restored = hash > 0;
        save.saveObjects.push_back(entry);
        save.saveObjectsList.push_back(entry);
    }
    save.gameTime = 12.5f;
    save.lastExitTime = Velmora::DateTimeFromCount(1'712'345'678'987'654'321);
    save.lastFlushTime = 0.25f;
    save.Time = 0.75f;
    return save;
}

std::string Text(const GlobalSave& save) {
    return Velmora::RecordJson::ToText(save);
}

TEST(SaveFileFormat, RoundTripsEveryFieldIncludingEmptyStringsAndNanoseconds) {
    const GlobalSave save = SampleSave();
    GlobalSave back;
    std::string reason;
    ASSERT_TRUE(SaveFileFormat::Decode(SaveFileFormat::Encode(save), back, reason)) << reason;
    EXPECT_EQ(Text(back), Text(save));
    EXPECT_EQ(back.lastExitTime, save.lastExitTime);
    EXPECT_EQ(back.saveObjects[1].json, "");
    EXPECT_EQ(back.buildId, "");
}

// Rewrites the checksum so the body's own checks are reached.
std::string Reseal(std::string bytes) {
    // Needs at least four bytes, since the unsigned size would wrap below that.
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = SaveFileFormat::Crc32(bytes);
    // Low byte first: 0xCBF43926 is appended as 26 39 F4 CB.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(crc >> (8 * i)));
    return bytes;
}

TEST(SaveFileFormat, RefusesDamagedFilesWithAReason) {
    const std::string good = SaveFileFormat::Encode(SampleSave());
    std::string otherVersion = good;
    // Not resealed later, so the expected message also shows that the version is judged before the
    // checksum.
    otherVersion[4] = 2;
    std::string badCrc = good;
    badCrc[good.size() / 2] ^= 0x40;
    std::string hugeString = good;  // buildId's length claims 4 GiB
    hugeString[8] = hugeString[9] = hugeString[10] = hugeString[11] = '\xFF';
    std::string hugeCount = good;  // the entry count after buildId (empty) and levelId
    hugeCount[16] = hugeCount[17] = hugeCount[18] = '\xFF';
    std::string badFlag = good;  // first entry's Restored flag
    // The JSON text is 20 bytes long, so this is the byte right after it.
    badFlag[good.find("{\"CurrentLevelID\":0}") + 20] = 7;
    std::mt19937 random(7);
    std::string noise(600, '\0');
    for (char& c : noise) c = static_cast<char>(random());

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Resealing good + "xyz" cuts four bytes, which leaves three bytes of the old checksum as the
    // unexpected tail.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"random bytes", noise, "wrong magic"},
        {"other version", otherVersion, "version 2 is not supported"},
        {"bad checksum", badCrc, "checksum mismatch"},
        {"absurd string length", Reseal(hugeString), "runs past the end"},
        {"absurd entry count", Reseal(hugeCount), "does not fit in the file"},
        {"flag not 0 or 1", Reseal(badFlag), "flag byte 7"},
        {"trailing bytes", Reseal(good + "xyz"), "unexpected bytes"},
    };
    for (const Case& c : cases) {
        GlobalSave save;
        // A marker value: a refused file must leave the caller's save untouched.
        save.levelId = 99;
        std::string reason;
        EXPECT_FALSE(SaveFileFormat::Decode(c.bytes, save, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(save.levelId, 99) << c.what;
    }
}

TEST(SaveFileFormat, EveryTruncationFailsCleanly) {
    const std::string good = SaveFileFormat::Encode(SampleSave());
    for (std::size_t size = 0; size < good.size(); ++size) {
        GlobalSave save;
        std::string reason;
        EXPECT_FALSE(SaveFileFormat::Decode(std::string_view(good).substr(0, size), save, reason)) << size;
        EXPECT_FALSE(reason.empty());
        // Resealed, the truncated body must still be refused by the body's own bounds checks.
        if (size > 12) {
            // Reseal cuts four more bytes, so even the longest case, one byte short of the file,
            // has a body missing its last byte.
            EXPECT_FALSE(SaveFileFormat::Decode(Reseal(good.substr(0, size)), save, reason)) << size;
        }
    }
}

TEST(SaveFileFormat, Crc32IsTheStandardOne) {
    EXPECT_EQ(SaveFileFormat::Crc32("123456789"), 0xCBF43926u);
}

}  // namespace
