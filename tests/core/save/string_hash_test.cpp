#include "core/save/string_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HashCase {
    std::string key;
    std::int32_t hash;
};

// Keys of real saves: a change here would orphan every entry of every existing save file.
TEST(StringHash, MatchesTheKeysOfExistingSaves) {
    const HashCase cases[] = {
        {"level", 1594891052},
        {"tutorial", 1462263128},
        {"CharacterSelection", -1989818139},
        {"currency:0", -1172237503},
        {"currency:1", 1556645852},
        {"", 371857150},
        {"PlayerMovementSpeed", 221896407},
        {"PlayerStrength", 1358785622},
        {"ProfitUp", 2106084975},
        {"NurseSpeed", 87539710},
        {"NurseStrength", 128163290},
    };
    for (const HashCase& c : cases) EXPECT_EQ(Velmora::StringHash(c.key), c.hash) << '"' << c.key << '"';
}

TEST(StringHash, HashesUtf16CodeUnitsAndStopsAtZero) {
    // "é" is one UTF-16 unit (0xE9) and "😀" two (a surrogate pair); hashing the units by hand must agree.
    const auto byUnits = [](std::initializer_list<std::uint32_t> units) {
        std::uint32_t h1 = 5381, h2 = 5381;
        std::size_t i = 0;
        for (std::uint32_t u : units) {
            std::uint32_t& h = i++ % 2 == 0 ? h1 : h2;
            h = (h * 33u) ^ u;
        }
        return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
    };
    EXPECT_EQ(Velmora::StringHash("a\xC3\xA9"), byUnits({'a', 0xE9}));
    EXPECT_EQ(Velmora::StringHash("\xF0\x9F\x98\x80x"), byUnits({0xD83D, 0xDE00, 'x'}));
    EXPECT_EQ(Velmora::StringHash(std::string("level\0tail", 10)), Velmora::StringHash("level"));
}

}  // namespace
