/*
 * Checks easing from the curve formulas up to the files that define custom curves. Built-in curves
 * are compared with a table of reference values at shared sample points. Custom ones go from JSON
 * through EasingSettings into Ease::Initialise, which makes them available by name and by name
 * hash. The custom curves and the log are static state, so tests that use them clear what they
 * depend on.
 */
#include "core/tween/ease.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <set>

#include "core/tween/animation_curve.h"
#include "core/tween/easing_settings.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using Velmora::AnimationCurve;
using Velmora::Ease;
using Velmora::EasingSettings;

namespace {

// Each position belongs to the same position in a row's expected values. The points lie in
// mirrored pairs around 0.5, so In and Out rows can be checked against each other: QuadIn gives
// 0.01 at 0.1 and QuadOut gives 1 - 0.01 = 0.99 at 0.9. The point 0.5 is where the two halves of
// an InOut curve meet.
constexpr std::array<float, 7> SAMPLE_POINTS = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f};

// One curve with its value at every sample point. Values may leave the range 0 to 1, as the Back
// and Elastic rows do, so callers cannot take the result as a clamped fraction.
struct EaseRow {
    Ease::Type type;
    std::array<float, 7> expected;
};

// Reference values from an independent double-precision evaluation of the same curves.
const EaseRow EASE_TABLE[] = {
    {Ease::Type::Linear, {0.0f, 0.100000f, 0.250000f, 0.500000f, 0.750000f, 0.900000f, 1.000000f}},
    {Ease::Type::QuadIn, {0.0f, 0.010000f, 0.062500f, 0.250000f, 0.562500f, 0.810000f, 1.000000f}},
    {Ease::Type::QuadOut, {0.0f, 0.190000f, 0.437500f, 0.750000f, 0.937500f, 0.990000f, 1.000000f}},
    {Ease::Type::QuadOutIn, {0.0f, 0.020000f, 0.125000f, 0.500000f, 0.875000f, 0.980000f, 1.000000f}},
    {Ease::Type::CubicIn, {0.0f, 0.001000f, 0.015625f, 0.125000f, 0.421875f, 0.729000f, 1.000000f}},
    {Ease::Type::CubicOut, {0.0f, 0.271000f, 0.578125f, 0.875000f, 0.984375f, 0.999000f, 1.000000f}},
    {Ease::Type::CubicInOut, {0.0f, 0.004000f, 0.062500f, 0.500000f, 0.937500f, 0.996000f, 1.000000f}},
    {Ease::Type::QuartIn, {0.0f, 0.000100f, 0.003906f, 0.062500f, 0.316406f, 0.656100f, 1.000000f}},
    {Ease::Type::QuartOut, {0.0f, 0.343900f, 0.683594f, 0.937500f, 0.996094f, 0.999900f, 1.000000f}},
    {Ease::Type::QuartInOut, {0.0f, 0.000800f, 0.031250f, 0.500000f, 0.968750f, 0.999200f, 1.000000f}},
    {Ease::Type::QuintIn, {0.0f, 0.000010f, 0.000977f, 0.031250f, 0.237305f, 0.590490f, 1.000000f}},
    {Ease::Type::QuintOut, {0.0f, 0.409510f, 0.762695f, 0.968750f, 0.999023f, 0.999990f, 1.000000f}},
    {Ease::Type::QuintInOut, {0.0f, 0.000160f, 0.015625f, 0.500000f, 0.984375f, 0.999840f, 1.000000f}},
    {Ease::Type::SineIn, {0.0f, 0.012312f, 0.076120f, 0.292893f, 0.617317f, 0.843566f, 1.000000f}},
    {Ease::Type::SineOut, {0.0f, 0.156434f, 0.382683f, 0.707107f, 0.923880f, 0.987688f, 1.000000f}},
    {Ease::Type::SineInOut, {0.0f, 0.024472f, 0.146447f, 0.500000f, 0.853553f, 0.975528f, 1.000000f}},
    {Ease::Type::CircIn, {0.0f, 0.005013f, 0.031754f, 0.133975f, 0.338562f, 0.564110f, 1.000000f}},
    {Ease::Type::CircOut, {0.0f, 0.435890f, 0.661438f, 0.866025f, 0.968246f, 0.994987f, 1.000000f}},
    {Ease::Type::CircInOut, {0.0f, 0.010102f, 0.066987f, 0.500000f, 0.933013f, 0.989898f, 1.000000f}},
    {Ease::Type::ExpoIn, {0.0f, 0.001953f, 0.005524f, 0.031250f, 0.176777f, 0.500000f, 1.000000f}},
    {Ease::Type::ExpoOut, {0.0f, 0.500000f, 0.823223f, 0.968750f, 0.994476f, 0.998047f, 1.000000f}},
    {Ease::Type::ExpoInOut, {0.0f, 0.001953f, 0.015625f, 0.500000f, 0.984375f, 0.998047f, 1.000000f}},
    {Ease::Type::ElasticIn, {0.0f, 0.001740f, -0.005104f, -0.022097f, 0.067650f, -0.226995f, 1.000000f}},
    {Ease::Type::ElasticOut, {0.0f, 1.226995f, 0.932350f, 1.022097f, 1.005104f, 0.998260f, 1.000000f}},
    {Ease::Type::ElastinInOut, {0.0f, -0.001580f, -0.011049f, 0.500000f, 1.011049f, 1.001580f, 1.000000f}},
    {Ease::Type::BackIn, {0.0f, -0.029902f, -0.161152f, -0.375000f, -0.108455f, 0.450885f, 1.000000f}},
    {Ease::Type::BackOut, {0.0f, 0.549115f, 1.108455f, 1.375000f, 1.161152f, 1.029902f, 1.000000f}},
    {Ease::Type::BackInOut, {0.0f, -0.054779f, -0.187500f, 0.500000f, 1.187500f, 1.054779f, 1.000000f}},
    {Ease::Type::BounceIn, {0.0f, 0.0f, 0.041136f, 0.281250f, 0.527344f, 0.924375f, 1.000000f}},
    {Ease::Type::BounceOut, {0.0f, 0.075625f, 0.472656f, 0.718750f, 0.958864f, 1.000000f, 1.000000f}},
    {Ease::Type::BounceInOut, {0.0f, 0.043878f, 0.140625f, 0.500000f, 0.859375f, 0.956122f, 1.000000f}},
};

}  // namespace

TEST(Ease, EveryCurveMatchesReferenceValues) {
    // A set, so a curve listed twice counts once and cannot hide one that has no row.
    std::set<int> covered;
    // Go by the numbers rather than the names: QuadOutIn starts slowly, with 2 * 0.1 * 0.1 = 0.02
    // at 0.1, and is the quadratic partner of the InOut rows.
    for (const EaseRow& row : EASE_TABLE) {
        covered.insert(static_cast<int>(row.type));
        for (std::size_t i = 0; i < SAMPLE_POINTS.size(); ++i) {
            const float p = SAMPLE_POINTS[i];
            // The table has six decimals and the code works in float, so the tolerance of 0.00002
            // covers the rounding of both.
            EXPECT_NEAR(Ease::Interpolate(p, row.type), row.expected[i], 2e-5f)
                << "curve " << static_cast<int>(row.type) << " at " << p;
            // The shared function objects the cases hold must agree with the direct form.
            EXPECT_FLOAT_EQ(Ease::GetFunction(row.type).Interpolate(p), Ease::Interpolate(p, row.type));
        }
    }
    // A curve added to the enum and its count without a row in the table fails here.
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(Ease::TYPES_COUNT));
}

// The plain formula 2^(10 * (p - 1)) gives 2^-10, about 0.00098, at p = 0, so a tween would start
// with a small jump. The ends have to be handled apart, and they are compared without a tolerance
// because the table test would let a tiny remainder pass.
TEST(Ease, ExponentialEndpointsAreExact) {
    EXPECT_EQ(Ease::Interpolate(0.0f, Ease::Type::ExpoIn), 0.0f);
    EXPECT_EQ(Ease::Interpolate(1.0f, Ease::Type::ExpoOut), 1.0f);
    EXPECT_EQ(Ease::Interpolate(0.0f, Ease::Type::ExpoInOut), 0.0f);
    EXPECT_EQ(Ease::Interpolate(1.0f, Ease::Type::ExpoInOut), 1.0f);
}

// The expected numbers are the ones the string hash test uses for the same keys, which ties this
// function to the hash that save files depend on.
TEST(Ease, NameHashIsTheGameStringHash) {
    EXPECT_EQ(Ease::NameHash("level"), 1594891052);
    EXPECT_EQ(Ease::NameHash("tutorial"), 1462263128);
    EXPECT_EQ(Ease::NameHash("CharacterSelection"), -1989818139);
    EXPECT_EQ(Ease::NameHash(""), 371857150);
}

TEST(Ease, CustomCurvesAreFoundByNameAndHashUntilReplaced) {
    platform::Log::SetEcho(false);
    platform::Log::Clear();
    EasingSettings settings;
    // The two curves differ only in their end value, 2 and 9, so at 0.5 the first gives 1.0 and
    // the second 4.5.
    settings.customEasingFunctions.push_back({"Pop", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f)});
    settings.customEasingFunctions.push_back({"Pop", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 9.0f)});
    Ease::Initialise(&settings);
    EXPECT_TRUE(platform::Log::Contains("defined twice"));

    const Ease::IEasingFunction* byName = Ease::GetCustomEasingFunction("Pop");
    ASSERT_NE(byName, nullptr);
    EXPECT_FLOAT_EQ(byName->Interpolate(0.5f), 1.0f);  // the first definition wins
    // Compares pointers: both lookups must lead to the same function object, not to two equal
    // ones.
    EXPECT_EQ(Ease::GetCustomEasingFunction(Ease::NameHash("Pop")), byName);

    EXPECT_EQ(Ease::GetCustomEasingFunction("Missing"), nullptr);
    EXPECT_TRUE(platform::Log::Contains("Custom easing \"Missing\" is missing!"));

    // Null empties the shared table. It also keeps "Pop", which comes from settings local to this
    // test, from being found by later ones.
    Ease::Initialise(nullptr);
    EXPECT_EQ(Ease::GetCustomEasingFunction("Pop"), nullptr);
}

TEST(AnimationCurve, HermiteSegmentsClampOutsideTheKeys) {
    // The arguments are start time, start value, end time and end value. The slope is (3 - 1) / (2
    // - 0) = 1, so 0.5 gives 1.5, while times before 0 or after 2 give the nearest end value.
    const AnimationCurve linear = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(5.0f), 3.0f);

    const AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // With both ends flat the curve is 3t² - 2t³, which gives 0.03 - 0.002 = 0.028 here, below the
    // straight line.
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);  // flat start

    // Keys given out of order are sorted, and a middle key is honoured.
    const AnimationCurve bump({{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 0.0f);
    // A curve without keys evaluates to 0 and does not fail.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(EasingSettings, ReadsCurvesAndRejectsMalformedDataWithOneLine) {
    platform::Log::SetEcho(false);
    EasingSettings settings;
    // Keys come in two lengths: time and value, or time and value followed by two more numbers.
    // The middle key uses the long form, and the cases below show that three numbers are refused.
    const auto good = nlohmann::json::parse(
        R"({"customEasingFunctions": [{"name": "Pop", "keys": [[0, 0], [0.5, 1.2, 0, 0], [1, 1]]}]})");
    ASSERT_TRUE(EasingSettings::FromJson(good, "easing.json", settings));
    ASSERT_EQ(settings.customEasingFunctions.size(), 1u);
    EXPECT_EQ(settings.customEasingFunctions[0].name, "Pop");
    EXPECT_FLOAT_EQ(settings.customEasingFunctions[0].curve.Evaluate(0.5f), 1.2f);

    // Every text here is valid JSON with a wrong shape, because the parse call in the loop would
    // throw on anything else. The path names the offending place, with list positions counted from
    // 0.
    struct Bad {
        const char* json;
        const char* path;
    };
    const Bad bad[] = {
        {R"([])", "easing.json: /: "},
        {R"({"customEasingFunctions": {}})", "/customEasingFunctions: "},
        {R"({"customEasingFunctions": [{"keys": [[0, 0]]}]})", "/customEasingFunctions/0/name: "},
        {R"({"customEasingFunctions": [{"name": "A", "keys": []}]})", "/customEasingFunctions/0/keys: "},
        {R"({"customEasingFunctions": [{"name": "A", "keys": [[0, "x"]]}]})",
         "/customEasingFunctions/0/keys/0: "},
        {R"({"customEasingFunctions": [{"name": "A", "keys": [[0, 1, 2]]}]})",
         "/customEasingFunctions/0/keys/0: "},
    };
    for (const Bad& b : bad) {
        platform::Log::Clear();
        // Uses the settings filled by the good read above, so a count of one afterwards means that
        // nothing was replaced, added or cleared.
        EXPECT_FALSE(EasingSettings::FromJson(nlohmann::json::parse(b.json), "easing.json", settings))
            << b.json;
        EXPECT_TRUE(platform::Log::Contains(b.path)) << b.json;
        // One error per bad document: reading stops at the first problem and does not report
        // follow-on errors.
        EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 1u);
        EXPECT_EQ(settings.customEasingFunctions.size(), 1u)
            << "a failed read must keep the previous settings";
    }
}

TEST(EasingSettings, LoadFileNamesTheFileThatCannotBeUsed) {
    platform::Log::SetEcho(false);
    testing_support::TempDir dir;
    EasingSettings settings;
    {
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before they are loaded.
        std::ofstream(dir.File("easing.json"))
            << R"({"customEasingFunctions": [{"name": "In", "keys": [[0, 0], [1, 1]]}]})";
        std::ofstream(dir.File("broken.json")) << "{ not json";
    }
    ASSERT_TRUE(EasingSettings::LoadFile(dir.File("easing.json"), settings));
    EXPECT_EQ(settings.customEasingFunctions.size(), 1u);

    // Cleared once for both failures; each message carries its own file name, so the two checks
    // cannot match the same line.
    platform::Log::Clear();
    EXPECT_FALSE(EasingSettings::LoadFile(dir.File("broken.json"), settings));
    EXPECT_TRUE(platform::Log::Contains("broken.json: not valid JSON"));
    EXPECT_FALSE(EasingSettings::LoadFile(dir.File("missing.json"), settings));
    EXPECT_TRUE(platform::Log::Contains("missing.json: cannot be opened"));
    // Still the one curve from the first load: neither kind of failure touches the settings.
    EXPECT_EQ(settings.customEasingFunctions.size(), 1u);
}
