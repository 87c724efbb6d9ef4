#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/tween/animation_curve.h"

namespace Velmora {

/// Data asset of named easing curves that cases can use by name (or name hash) in place of a built-in curve.
struct EasingSettings {
    /// One named curve; the curve is sampled on 0..1.
    struct CustomEasing {
        std::string name;
        AnimationCurve curve;
    };

    std::vector<CustomEasing> customEasingFunctions;

    /// Reads {"customEasingFunctions": [{"name": "...", "keys": [[time, value, inTangent, outTangent],
    /// ...]}]}. On a malformed document logs one line naming `fileName` and what is wrong, and returns false
    /// leaving `out` untouched.
    static bool FromJson(const nlohmann::json& json, const std::string& fileName, EasingSettings& out);
    /// Reads the JSON file at `path` in that form; a missing, unreadable or malformed file logs one line
    /// naming it and returns false, leaving `out` untouched.
    static bool LoadFile(const std::string& path, EasingSettings& out);
};

}  // namespace Velmora
