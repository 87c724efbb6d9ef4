/*
 * Turns progress into eased progress, either with formulas picked by Ease::Type or with named
 * curves held in a process-wide registry. Both kinds are reachable as IEasingFunction objects: the
 * built-in ones sit in a table made on first use, the named ones are created by Ease::Initialise,
 * which has to run before a lookup by name or hash can succeed. Each Initialise destroys the
 * previous set, so a pointer obtained from an earlier lookup must not be used after it. The
 * registry takes no lock, so registering and looking up must not overlap across threads.
 */
#include "core/tween/ease.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/save/string_hash.h"
#include "core/tween/easing_settings.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace Velmora {

namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float HALF_PI = PI * 0.5f;

// Four parabolas that meet at the value 1, at p = 4/11, 8/11 and 9/10; each join is one touch of
// the bounce. The coefficients belong together: changing one piece alone makes the curve jump at
// its joins.
float BounceOut(float p) {
    if (p < 4.0f / 11.0f) return (121.0f * p * p) / 16.0f;
    if (p < 8.0f / 11.0f) return (363.0f / 40.0f * p * p) - (99.0f / 10.0f * p) + 17.0f / 5.0f;
    if (p < 9.0f / 10.0f) return (4356.0f / 361.0f * p * p) - (35442.0f / 1805.0f * p) + 16061.0f / 1805.0f;
    return (54.0f / 5.0f * p * p) - (513.0f / 25.0f * p) + 268.0f / 25.0f;
}

// BounceOut turned half round, so the small bounces come first and the big rise last.
float BounceIn(float p) {
    return 1.0f - BounceOut(1.0f - p);
}

// The "back" shape without an overshoot constant: dips below 0 before rising.
float BackShape(float f) {
    // At f = 0.5 this is 0.125 - 0.5 = -0.375; at f = 1 the sine term vanishes and 1 is left.
    return f * f * f - f * std::sin(f * PI);
}

// Progress is not clamped here, so Linear returns 1.2 for 1.2. The two-part curves split at p =
// 0.5 and both halves give 0.5 there; keep that when editing one half.
float Evaluate(float p, Ease::Type type) {
    using T = Ease::Type;
    switch (type) {
        case T::Linear:
            return p;
        case T::QuadIn:
            return p * p;
        case T::QuadOut:
            return -(p * (p - 2.0f));
        case T::QuadOutIn:
            // Slow at both ends and fastest in the middle: 0.25 gives 0.125 and 0.75 gives 0.875.
            return p < 0.5f ? 2.0f * p * p : (-2.0f * p * p) + (4.0f * p) - 1.0f;
        case T::CubicIn:
            return p * p * p;
        case T::CubicOut: {
            const float f = p - 1.0f;
            return f * f * f + 1.0f;
        }
        case T::CubicInOut: {
            if (p < 0.5f) return 4.0f * p * p * p;
            const float f = (2.0f * p) - 2.0f;
            return 0.5f * f * f * f + 1.0f;
        }
        case T::QuartIn:
            return p * p * p * p;
        case T::QuartOut: {
            const float f = p - 1.0f;
            // The last factor is -f, so this is 1 - f^4 and rises towards 1; p = 0.5 gives 1 -
            // 0.0625 = 0.9375.
            return f * f * f * (1.0f - p) + 1.0f;
        }
        case T::QuartInOut: {
            if (p < 0.5f) return 8.0f * p * p * p * p;
            const float f = p - 1.0f;
            return -8.0f * f * f * f * f + 1.0f;
        }
        case T::QuintIn:
            return p * p * p * p * p;
        case T::QuintOut: {
            const float f = p - 1.0f;
            return f * f * f * f * f + 1.0f;
        }
        case T::QuintInOut: {
            if (p < 0.5f) return 16.0f * p * p * p * p * p;
            const float f = (2.0f * p) - 2.0f;
            return 0.5f * f * f * f * f * f + 1.0f;
        }
        case T::SineIn:
            return std::sin((p - 1.0f) * HALF_PI) + 1.0f;
        case T::SineOut:
            return std::sin(p * HALF_PI);
        case T::SineInOut:
            return 0.5f * (1.0f - std::cos(p * PI));
        case T::CircIn:
            // The clamp covers progress slightly above 1, where the radicand turns negative and
            // the square root would be NaN, which would then spread into the animated value.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - (p * p)));
        case T::CircOut:
            return std::sqrt(std::max(0.0f, (2.0f - p) * p));
        case T::CircInOut:
            if (p < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * (p * p))));
            return 0.5f * (std::sqrt(std::max(0.0f, -((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f))) + 1.0f);
        case T::ExpoIn:
            // The power alone gives 2^-10, about 0.001, at p = 0, so the start is pinned to
            // exactly 0; ExpoOut pins its end in the same way.
            return p == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (p - 1.0f));
        case T::ExpoOut:
            return p == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * p);
        case T::ExpoInOut:
            if (p == 0.0f || p == 1.0f) return p;
            if (p < 0.5f) return 0.5f * std::pow(2.0f, (20.0f * p) - 10.0f);
            return -0.5f * std::pow(2.0f, (-20.0f * p) + 10.0f) + 1.0f;
        case T::ElasticIn:
            // The sine swings on both sides of 0 while the power grows from 2^-10 to 1, so results
            // go below 0 on the way. At p = 1 the angle is 6.5 pi, whose sine is 1, and the curve
            // lands on 1.
            return std::sin(13.0f * HALF_PI * p) * std::pow(2.0f, 10.0f * (p - 1.0f));
        case T::ElasticOut:
            return std::sin(-13.0f * HALF_PI * (p + 1.0f)) * std::pow(2.0f, -10.0f * p) + 1.0f;
        case T::ElastinInOut:
            if (p < 0.5f)
                return 0.5f * std::sin(13.0f * HALF_PI * (2.0f * p)) *
                       std::pow(2.0f, 10.0f * ((2.0f * p) - 1.0f));
            return 0.5f * (std::sin(-13.0f * HALF_PI * ((2.0f * p - 1.0f) + 1.0f)) *
                               std::pow(2.0f, -10.0f * (2.0f * p - 1.0f)) +
                           2.0f);
        case T::BackIn:
            return BackShape(p);
        case T::BackOut:
            // Mirrored BackShape: it passes 1 before settling, for example 1.375 at p = 0.5, so
            // setters must accept values beyond the target.
            return 1.0f - BackShape(1.0f - p);
        case T::BackInOut:
            if (p < 0.5f) return 0.5f * BackShape(2.0f * p);
            return 0.5f * (1.0f - BackShape(1.0f - (2.0f * p - 1.0f))) + 0.5f;
        case T::BounceIn:
            return BounceIn(p);
        case T::BounceOut:
            return BounceOut(p);
        case T::BounceInOut:
            if (p < 0.5f) return 0.5f * BounceIn(p * 2.0f);
            return 0.5f * BounceOut(p * 2.0f - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the enumeration, which is treated as Linear.
    return p;
}

class BuiltInEasing final : public Ease::IEasingFunction {
public:
    explicit BuiltInEasing(Ease::Type type = Ease::Type::Linear) : type_(type) {}
    float Interpolate(float p) const override { return Evaluate(p, type_); }

private:
    Ease::Type type_;
};

// The table is built once, on the first call, and is const afterwards, so references into it stay
// valid. The entry index equals the Ease::Type value, which requires the enumeration to run from 0
// without gaps and TYPES_COUNT to match it.
const BuiltInEasing* BuiltIns() {
    static const auto table = [] {
        std::vector<BuiltInEasing> list;
        for (int i = 0; i < Ease::TYPES_COUNT; ++i) list.emplace_back(static_cast<Ease::Type>(i));
        return list;
    }();
    return table.data();
}

// `functions` owns the curves and both maps only point at them. The unique_ptr keeps each object
// at a fixed address while the vector grows. The transparent std::less<> lets byName be searched
// with a string_view without building a string.
struct CustomEasings {
    std::vector<std::unique_ptr<Ease::CurveEasingFunction>> functions;
    std::map<std::string, const Ease::IEasingFunction*, std::less<>> byName;
    std::map<std::int32_t, const Ease::IEasingFunction*> byHash;
};

CustomEasings& Customs() {
    static CustomEasings customs;
    return customs;
}

TOYSHOP_STATIC_RESET({ Customs() = CustomEasings(); });

}  // namespace

float Ease::Interpolate(float p, Type type) {
    return Evaluate(p, type);
}

const Ease::IEasingFunction& Ease::GetFunction(Type type) {
    const int index = static_cast<int>(type);
    // Out-of-range values, for example 31 or -1 cast from data, get entry 0, Linear, matching the
    // fallback in Evaluate.
    if (index < 0 || index >= TYPES_COUNT) return BuiltIns()[0];
    return BuiltIns()[index];
}

void Ease::Initialise(const EasingSettings* settings) {
    CustomEasings& customs = Customs();
    customs = CustomEasings();
    if (settings == nullptr) return;
    for (const EasingSettings::CustomEasing& custom : settings->customEasingFunctions) {
        if (customs.byName.count(custom.name) != 0) {
            platform::Log::Warning("[Tween]: Custom easing \"" + custom.name +
                                   "\" is defined twice; the first one is kept.");
            continue;
        }
        customs.functions.push_back(std::make_unique<CurveEasingFunction>(custom.curve));
        const IEasingFunction* function = customs.functions.back().get();
        customs.byName.emplace(custom.name, function);
        // emplace never overwrites, so if two different names share a hash, the hash finds the
        // first one and the second is reachable by name only.
        customs.byHash.emplace(NameHash(custom.name), function);
    }
}

const Ease::IEasingFunction* Ease::GetCustomEasingFunction(std::string_view name) {
    const CustomEasings& customs = Customs();
    const auto found = customs.byName.find(name);
    if (found != customs.byName.end()) return found->second;
    platform::Log::Error("[Tween]: Custom easing \"" + std::string(name) + "\" is missing!");
    return nullptr;
}

const Ease::IEasingFunction* Ease::GetCustomEasingFunction(std::int32_t nameHash) {
    const CustomEasings& customs = Customs();
    const auto found = customs.byHash.find(nameHash);
    if (found != customs.byHash.end()) return found->second;
    platform::Log::Error("[Tween]: Custom easing with hash " + std::to_string(nameHash) + " is missing!");
    return nullptr;
}

std::int32_t Ease::NameHash(std::string_view name) {
    return StringHash(name);
}

}  // namespace Velmora
