/*
 * Checks how records with declared fields turn into JSON text and back. Small sample records are
 * written, read into a fresh object and compared, while a report collects one line for each member
 * that could not be used. A bad member does not fail the read: it keeps its default and is
 * reported. Text that is not a JSON object fails as a whole and leaves the record as it was.
 */
#include "core/save/record_json.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Velmora::RecordJson;
using Velmora::RecordReadReport;

// The gap in the values shows that an enum is written as its number: Happy appears as 2, not as
// its position 1.
enum class Mood { Calm = 0, Happy = 2 };

struct Seat {
    int id = 0;
    bool taken = false;
    TOYSHOP_RECORD_FIELDS(id, taken)
};

// Most defaults differ from zero, so a member that kept its default can be told from one that was
// cleared.
struct Shop {
    std::string name = "toys";
    std::int32_t level = 1;
    Mood mood = Mood::Calm;
    float speed = 0.1f;
    std::vector<Seat> seats;
    std::array<int, 2> pair{7, 8};
    Velmora::DateTime opened{};
    TOYSHOP_RECORD_FIELDS(name, level, mood, speed, seats, pair, opened)
};

// Fields of the base are written before those added here.
struct BigShop : Shop {
    std::uint64_t visitors = 0;
    TOYSHOP_RECORD_FIELDS_WITH_BASE(Shop, visitors)
};

TEST(RecordJson, WritesFieldsByNameInDeclarationOrder) {
    Shop shop;
    shop.mood = Mood::Happy;
    shop.seats = {{3, true}};
    shop.opened = Velmora::DateTimeFromCount(1'700'000'000'123'456'789);
    // The speed must appear as 0.1. Widened to double first, the float would print as
    // 0.10000000149011612.
    EXPECT_EQ(RecordJson::ToText(shop),
              R"({"name":"toys","level":1,"mood":2,"speed":0.1,"seats":[{"id":3,"taken":true}],"pair":[7,8],)"
              R"("opened":"2023-11-14T22:13:20.123456789Z"})");

    BigShop big;
    big.visitors = 5;
    const auto json = RecordJson::ToJson(big);
    // With keys sorted by name "level" would come first, so finding "name" shows that declaration
    // order is kept through the base as well.
    EXPECT_EQ(json.begin().key(), "name");
    EXPECT_EQ(json.back(), 5);
}

TEST(RecordJson, RoundTripsEveryKindOfMember) {
    Shop shop;
    // Empty text differs from the default "toys", so it must be read as a real value and not as a
    // missing one.
    shop.name = "";
    shop.level = -42;
    shop.mood = Mood::Happy;
    shop.speed = 3.14159f;
    shop.seats = {{1, false}, {2, true}};
    shop.pair = {-1, 1};
    shop.opened = Velmora::DateTimeFromCount(-5);  // just before the epoch, to the nanosecond
    Shop back;
    RecordReadReport report;
    ASSERT_TRUE(RecordJson::FromText(RecordJson::ToText(shop), back, report));
    EXPECT_TRUE(report.Ok()) << report.Summary();
    EXPECT_EQ(RecordJson::ToText(back), RecordJson::ToText(shop));
    // Equal texts alone would not reveal digits lost in writing, since both sides could be cut the
    // same way. The float and the time are therefore compared as values too.
    EXPECT_EQ(back.speed, shop.speed);
    EXPECT_EQ(back.opened, shop.opened);
}

// Texts written by older or newer builds, or edited by hand: what can be used is, the rest keeps its default.
TEST(RecordJson, ReadsByNameAndKeepsDefaultsForWhatIsMissingOrWrong) {
    struct Case {
        const char* text;
        int level;
        const char* name;
        std::size_t problems;
    };
    // The expected values lean on the defaults, level 1 and name "toys". 4294967296 is 2 to the
    // power 32, which cut to 32 bits would give 0, so the expected 1 shows the number was refused
    // and not wrapped.
    const Case cases[] = {
        {R"({"level":5})", 5, "toys", 0},                                // missing members keep defaults
        {R"({"extra":{"x":1},"name":"cars","level":2})", 2, "cars", 0},  // unknown ignored, order irrelevant
        {R"({"level":"5","name":7})", 1, "toys", 2},                     // wrong types keep defaults
        {R"({"level":4294967296})", 1, "toys", 1},                       // out of range for int32
        {R"({"level":3.0})", 3, "toys", 0},                              // an integral number is an integer
        {R"({"level":3.5})", 1, "toys", 1},
    };
    for (const Case& c : cases) {
        Shop shop;
        RecordReadReport report;
        // Problems with single members still count as a successful read, so callers must look at
        // the report to learn of them.
        ASSERT_TRUE(RecordJson::FromText(c.text, shop, report)) << c.text;
        EXPECT_EQ(shop.level, c.level) << c.text;
        EXPECT_EQ(shop.name, c.name) << c.text;
        EXPECT_EQ(report.problems.size(), c.problems) << c.text << ": " << report.Summary();
    }
}

// A number the field cannot hold must not be stored as infinity, which JSON writes as null: the record
// would be saved in a form that never loads again.
TEST(RecordJson, ANumberAFloatCannotHoldKeepsTheDefaultSoTheRecordStillRoundTrips) {
    struct Case {
        const char* text;
        float speed;
        std::size_t problems;
    };
    // The largest float is about 3.4028e38. So 3.4e38 is read, while -3.5e38 is just too large in
    // size and leaves 0.1 with one problem.
    const Case cases[] = {
        {R"({"speed":77777777777777777777777777777777777777770.5})", 0.1f, 1},
        {R"({"speed":-1e39})", 0.1f, 1},
        {R"({"speed":-3.5e38})", 0.1f, 1},
        {R"({"speed":3.4e38})", 3.4e38f, 0},
        {R"({"speed":-2.5})", -2.5f, 0},
    };
    for (const Case& c : cases) {
        Shop shop;
        RecordReadReport report;
        ASSERT_TRUE(RecordJson::FromText(c.text, shop, report)) << c.text;
        EXPECT_EQ(shop.speed, c.speed) << c.text;
        EXPECT_EQ(report.problems.size(), c.problems) << c.text << ": " << report.Summary();
        // The second trip uses its own report, which must stay empty: a speed written as null
        // would show up here as a problem.
        Shop back;
        RecordReadReport again;
        ASSERT_TRUE(RecordJson::FromText(RecordJson::ToText(shop), back, again)) << c.text;
        EXPECT_TRUE(again.Ok()) << c.text << ": " << again.Summary();
        EXPECT_EQ(back.speed, shop.speed) << c.text;
    }
}

TEST(RecordJson, ReportsWhereNestedProblemsAreAndStrictModeFlagsUnknownMembers) {
    Shop shop;
    RecordReadReport report;
    ASSERT_TRUE(
        RecordJson::FromText(R"({"seats":[{"id":1},{"id":true,"taken":true}],"pair":[1]})", shop, report));
    ASSERT_EQ(shop.seats.size(), 2u);
    // Only the bad member falls back. The boolean id keeps 0, while "taken" in the same seat is
    // still read.
    EXPECT_EQ(shop.seats[1].id, 0);
    EXPECT_TRUE(shop.seats[1].taken);
    // A short array fills what it has: 1 replaces the 7, and the second element keeps its default
    // 8.
    EXPECT_EQ(shop.pair, (std::array<int, 2>{1, 8}));
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_EQ(report.problems[0], "seats[1].id: expected an integer in range, found boolean");
    EXPECT_EQ(report.problems[1], "pair: expected 2 elements, found 1");

    RecordReadReport strict;
    // Strictness is set on the report before reading. Without it an unknown member is ignored, as
    // "extra" was in the earlier table.
    strict.strict = true;
    ASSERT_TRUE(RecordJson::FromText(R"({"levle":3})", shop, strict));
    EXPECT_EQ(strict.Summary(), "levle: unknown member");
}

TEST(RecordJson, RefusesTextThatIsNotAnObject) {
    // The first two do not parse at all; the other three are valid JSON but not objects.
    for (const char* text : {"", "{", "[1,2]", "null", "\"x\""}) {
        Shop shop;
        // The value 9 is not the default, so a record that was reset before the refusal would be
        // noticed.
        shop.level = 9;
        RecordReadReport report;
        EXPECT_FALSE(RecordJson::FromText(text, shop, report)) << text;
        EXPECT_EQ(shop.level, 9);
        EXPECT_FALSE(report.Ok());
    }
}

TEST(RecordJson, WritesInvalidUtf8WithoutThrowing) {
    Shop shop;
    // The byte 0xFF never occurs in valid UTF-8. The test asks only that writing does not throw,
    // not what the text then holds.
    shop.name = "bad\xFF";
    EXPECT_NO_THROW(RecordJson::ToText(shop));
}

}  // namespace
