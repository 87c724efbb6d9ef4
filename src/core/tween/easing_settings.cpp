/*
 * Reads named easing curves from JSON and checks every level before converting it. LoadFile goes
 * from file to text to parsed document and hands that to FromJson, which stops at the first
 * problem. Errors found in the document's structure carry a slash-separated path to the faulty
 * element, such as /customEasingFunctions/0/keys/2.
 */
#include "core/tween/easing_settings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace Velmora {

namespace {

// Always returns false, so a check can log and leave in one statement.
bool Fail(const std::string& fileName, const std::string& path, const std::string& what) {
    platform::Log::Error("[Tween]: " + fileName + ": " + path + ": " + what);
    return false;
}

}  // namespace

bool EasingSettings::FromJson(const nlohmann::json& json, const std::string& fileName, EasingSettings& out) {
    if (!json.is_object()) return Fail(fileName, "/", "expected an object");
    // Everything is collected here and moved to `out` only at the end, so a fault in a late entry
    // cannot leave half a list behind.
    EasingSettings read;
    const auto list = json.find("customEasingFunctions");
    // A missing list is valid and yields settings without curves.
    if (list == json.end()) {
        out = std::move(read);
        return true;
    }
    if (!list->is_array()) return Fail(fileName, "/customEasingFunctions", "expected an array");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string path = "/customEasingFunctions/" + std::to_string(i);
        if (!entry.is_object()) return Fail(fileName, path, "expected an object");
        const auto name = entry.find("name");
        // The order of the tests matters: get<std::string>() throws on a value that is not a
        // string, so the type is checked first.
        if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
            return Fail(fileName, path + "/name", "expected a non-empty string");
        const auto keys = entry.find("keys");
        if (keys == entry.end() || !keys->is_array() || keys->empty())
            return Fail(fileName, path + "/keys", "expected a non-empty array of keys");
        std::vector<Keyframe> frames;
        for (std::size_t k = 0; k < keys->size(); ++k) {
            const nlohmann::json& key = (*keys)[k];
            const std::string keyPath = path + "/keys/" + std::to_string(k);
            if (!key.is_array() || (key.size() != 2 && key.size() != 4))
                return Fail(fileName, keyPath,
                            "expected [time, value] or [time, value, inTangent, outTangent]");
            for (const nlohmann::json& number : key)
                if (!number.is_number()) return Fail(fileName, keyPath, "expected numbers");
            // A key of two numbers keeps both tangents at 0. The keys [0, 0] and [1, 1] therefore
            // give a flat-ended S curve, not a straight line.
            Keyframe frame;
            frame.time = key[0].get<float>();
            frame.value = key[1].get<float>();
            if (key.size() == 4) {
                frame.inTangent = key[2].get<float>();
                frame.outTangent = key[3].get<float>();
            }
            frames.push_back(frame);
        }
        // Repeated names are accepted here; Ease::Initialise warns about them and keeps the first.
        read.customEasingFunctions.push_back({name->get<std::string>(), AnimationCurve(std::move(frames))});
    }
    out = std::move(read);
    return true;
}

bool EasingSettings::LoadFile(const std::string& path, EasingSettings& out) {
    std::string reason;
    const std::optional<std::string> text = platform::Files::ReadAll(path, &reason);
    if (!text) {
        platform::Log::Error("[Tween]: " + path + ": cannot be opened (" + reason + ")");
        return false;
    }
    const std::optional<nlohmann::json> json = platform::JsonText::Parse(*text, reason);
    if (!json) {
        platform::Log::Error("[Tween]: " + path + ": " + reason);
        return false;
    }
    return FromJson(*json, path, out);
}

}  // namespace Velmora
