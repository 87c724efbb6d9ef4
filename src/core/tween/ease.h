#pragma once

#include <cstdint>
#include <string_view>

#include "core/tween/animation_curve.h"

namespace Velmora {

struct EasingSettings;

/// The easing curves of the tween scheduler: progress in 0..1 in, eased progress out.
class Ease {
public:
    /// The built-in curves (normalised single-parameter forms; names as the game's data spells them).
    enum class Type {
        Linear = 0,
        QuadIn = 1,
        QuadOut = 2,
        QuadOutIn = 3,
        CubicIn = 4,
        CubicOut = 5,
        CubicInOut = 6,
        QuartIn = 7,
        QuartOut = 8,
        QuartInOut = 9,
        QuintIn = 10,
        QuintOut = 11,
        QuintInOut = 12,
        SineIn = 13,
        SineOut = 14,
        SineInOut = 15,
        CircIn = 16,
        CircOut = 17,
        CircInOut = 18,
        ExpoIn = 19,
        ExpoOut = 20,
        ExpoInOut = 21,
        ElasticIn = 22,
        ElasticOut = 23,
        ElastinInOut = 24,
        BackIn = 25,
        BackOut = 26,
        BackInOut = 27,
        BounceIn = 28,
        BounceOut = 29,
        BounceInOut = 30,
    };
    /// Number of built-in curves.
    static constexpr int TYPES_COUNT = 31;

    /// An easing curve a case can hold; implementations must not allocate in Interpolate.
    class IEasingFunction {
    public:
        virtual ~IEasingFunction() = default;
        /// Eased value of progress `p` (0..1).
        virtual float Interpolate(float p) const = 0;
    };

    /// A curve asset used as an easing function (the curve is copied, so the asset may go away).
    class CurveEasingFunction final : public IEasingFunction {
    public:
        explicit CurveEasingFunction(AnimationCurve curve) : curve_(std::move(curve)) {}
        float Interpolate(float p) const override { return curve_.Evaluate(p); }
        const AnimationCurve& curve() const { return curve_; }

    private:
        AnimationCurve curve_;
    };

    /// Eased value of `p` by a built-in curve.
    static float Interpolate(float p, Type type);
    /// The shared function object of a built-in curve; lives for the whole process.
    static const IEasingFunction& GetFunction(Type type);

    /// Registers the named curves of `settings` (replacing earlier ones); null clears them.
    static void Initialise(const EasingSettings* settings);
    /// The registered curve named `name`, or null (with an error line) when there is none.
    static const IEasingFunction* GetCustomEasingFunction(std::string_view name);
    /// The registered curve whose name has `nameHash` (the game's string hash), or null with an error line.
    static const IEasingFunction* GetCustomEasingFunction(std::int32_t nameHash);

    /// The game's 32-bit string hash of a name (the same one the save store keys use).
    static std::int32_t NameHash(std::string_view name);
};

}  // namespace Velmora
