/*
 * Converts small JSON values into the types the engine and the tweens use, and builds models from
 * them. A reader checks the form first and reports through the node closest to the problem, so the
 * message points at the inner element. ReadShapeParts combines the smaller readers into a list of
 * parts whose materials are made once. BuildShapeParts turns such a list into child objects and
 * may be called with the same list for several parents.
 */
#include "core/data/data_values.h"

#include <cctype>
#include <string>

#include "core/data/data_file.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace DataValues {

namespace {

// ReadEase casts the index of the matching name to the enum, so the order here must follow
// Velmora::Ease::Type. A name left out at the end would leave a null pointer, which cannot be
// compared with a string.
constexpr const char* EASE_NAMES[Velmora::Ease::TYPES_COUNT] = {
    "Linear",    "QuadIn",    "QuadOut",     "QuadOutIn",    "CubicIn",   "CubicOut",   "CubicInOut",
    "QuartIn",   "QuartOut",  "QuartInOut",  "QuintIn",      "QuintOut",  "QuintInOut", "SineIn",
    "SineOut",   "SineInOut", "CircIn",      "CircOut",      "CircInOut", "ExpoIn",     "ExpoOut",
    "ExpoInOut", "ElasticIn", "ElasticOut",  "ElastinInOut", "BackIn",    "BackOut",    "BackInOut",
    "BounceIn",  "BounceOut", "BounceInOut",
};

struct ShapeName {
    const char* name;
    platform::MeshShape shape;
};
// Each name carries its own value, so the order is free. A new shape also has to be added to the
// error text in ReadShape.
constexpr ShapeName SHAPE_NAMES[] = {
    {"Box", platform::MeshShape::Box},           {"Sphere", platform::MeshShape::Sphere},
    {"Cylinder", platform::MeshShape::Cylinder}, {"Capsule", platform::MeshShape::Capsule},
    {"Cone", platform::MeshShape::Cone},         {"RoundedBox", platform::MeshShape::RoundedBox},
};

// Gives 0 to 15 for either letter case and -1 for anything else. The cast to unsigned char is
// needed because tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

platform::Color ReadColor(const DataNode& node) {
    const std::string text = node.AsString();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        node.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
    // The fourth channel stays at 1, fully opaque, when the text has no alpha pair.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Reads digit pairs after the '#'. The length check leaves only 7 or 9 characters, so text[i +
    // 1] always exists. "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0.
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            node.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return platform::Color(channels[0], channels[1], channels[2], channels[3]);
}

platform::Vector3 ReadVector3(const DataNode& node, FloatRange range) {
    if (!node.IsArray() || node.size() != 3) node.Fail("expected [x, y, z]");
    return {node[0].AsFloat(range), node[1].AsFloat(range), node[2].AsFloat(range)};
}

platform::Vector2 ReadVector2(const DataNode& node, FloatRange range) {
    if (!node.IsArray() || node.size() != 2) node.Fail("expected [x, z]");
    return {node[0].AsFloat(range), node[1].AsFloat(range)};
}

Velmora::Ease::Type ReadEase(const DataNode& node) {
    const std::string name = node.AsString();
    for (int i = 0; i < Velmora::Ease::TYPES_COUNT; ++i)
        if (name == EASE_NAMES[i]) return static_cast<Velmora::Ease::Type>(i);
    // Fail never returns, so no value has to follow it.
    node.Fail("unknown easing \"" + name + "\"");
}

platform::MeshShape ReadShape(const DataNode& node) {
    const std::string name = node.AsString();
    for (const ShapeName& entry : SHAPE_NAMES)
        if (name == entry.name) return entry.shape;
    node.Fail("unknown shape \"" + name + "\" (expected Box, Sphere, Cylinder, Capsule, Cone or RoundedBox)");
}

Velmora::AnimationCurve ReadCurve(const DataNode& node) {
    if (!node.IsArray() || node.size() < 2) node.Fail("expected at least two keys [time, value]");
    std::vector<Velmora::Keyframe> keys;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const DataNode key = node[i];
        if (!key.IsArray() || key.size() != 2) key.Fail("expected a key [time, value]");
        Velmora::Keyframe frame;
        frame.time = key[0].AsFloat(DataLimits::SECONDS);
        frame.value = key[1].AsFloat({-1000.0f, 1000.0f});
        // Equal times are refused too, because the slopes below divide by the difference between
        // neighbouring times.
        if (!keys.empty() && frame.time <= keys.back().time) key.Fail("key times must rise");
        keys.push_back(frame);
    }
    // Straight segments: each key's tangents are the slopes of its neighbouring segments.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys [0, 0], [1, 2], [3, 2] give the middle key an inTangent of 2 / 1 = 2 and an
        // outTangent of 0 / 2 = 0. The first key's inTangent and the last key's outTangent have no
        // segment and keep their defaults.
        if (i > 0)
            keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size())
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
    return Velmora::AnimationCurve(std::move(keys));
}

std::vector<ShapePart> ReadShapeParts(const DataNode& node, const std::string& materialName) {
    if (!node.IsArray() || node.size() == 0) node.Fail("expected a non-empty array of shapes");
    std::vector<ShapePart> parts;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const DataNode entry = node[i];
        ShapePart part;
        part.shape = ReadShape(entry["shape"]);
        part.size = ReadVector3(entry["size"], {0.0f, 100.0f});
        // The range above lets 0 through because its ends are included, so zero sizes need this
        // separate test.
        if (part.size.x <= 0.0f || part.size.y <= 0.0f || part.size.z <= 0.0f)
            entry["size"].Fail("every size must be above 0");
        // Members left out keep the defaults of ShapePart: centre and rotation 0, corner radius
        // 0.1.
        if (auto center = entry.Optional("center")) part.center = ReadVector3(*center, {-100.0f, 100.0f});
        if (auto rotation = entry.Optional("rotation"))
            part.rotation = ReadVector3(*rotation, DataLimits::ANGLE);
        part.cornerRadius = entry.Float("cornerRadius", part.cornerRadius, {0.0f, 10.0f});
        // One material per part, even when two parts have the same colour; the index keeps their
        // names apart, as in "<materialName> 0" and "<materialName> 1".
        part.material =
            platform::Material::Create(materialName + " " + std::to_string(i), ReadColor(entry["color"]));
        parts.push_back(std::move(part));
    }
    return parts;
}

// Only adds children: a second call for the same parent leaves two full sets under it.
void BuildShapeParts(platform::Transform& parent, const std::vector<ShapePart>& parts) {
    platform::Engine& engine = platform::Engine::Current();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ShapePart& part = parts[i];
        platform::GameObject& object = engine.CreateGameObject("Part " + std::to_string(i), &parent);
        // The shape sits at its centre with its rotation, so a tilted part turns about its own middle.
        object.transform().SetLocalPosition(part.center);
        object.transform().SetLocalEulerAngles(part.rotation);
        auto& renderer = object.AddComponent<platform::MeshRenderer>();
        renderer.SetShape(part.shape, part.size);
        renderer.cornerRadius = part.cornerRadius;
        renderer.SetSharedMaterial(part.material);
    }
}

}  // namespace DataValues
