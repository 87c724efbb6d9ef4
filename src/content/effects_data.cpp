/*
 * Turns tuning data into ready-to-use effect templates. Each reader walks its array, checks the
 * values entry by entry and stops at the first bad one by failing on the node at fault, so a
 * caller gets a complete list or none. The checked values are then copied into a prefab's builder
 * function, which puts the components on an object using those copies and no longer needs the data
 * nodes.
 */
#include "content/effects_data.h"

#include <set>

#include "core/data/data_file.h"
#include "core/data/data_values.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/floating_text_behaviour.h"

namespace {

// The values of one floating-text style, gathered first so that the template builder can keep them
// as a single copy.
struct FloatingTextLook {
    platform::Vector3 offset{0.0f, 3.0f, 0.0f};
    float time = 1.0f;
    Velmora::Ease::Type easing = Velmora::Ease::Type::SineOut;
    float scaleTime = 0.3f;
    Velmora::AnimationCurve scaleCurve = Velmora::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    int fontSize = 80;
    platform::Color color = platform::Color::white();
    float scale = 0.02f;
    platform::Vector3 rotation{0.0f};
};

// Reads a float that must lie above 0 and at most max. The range handed to Float includes 0, so
// the exact value 0 needs its own test; with a max of 60, 0.5 passes and 0 fails.
float Positive(const DataNode& node, const std::string& key, float max) {
    const float value = node.Float(key, {0.0f, max});
    if (value <= 0.0f) node[key].Fail("must be above 0");
    return value;
}

platform::Prefab FloatingTextTemplate(const std::string& name, const FloatingTextLook& look) {
    // The look is captured by value because the caller's copy is a loop local that is gone after
    // its pass.
    return platform::Prefab(name, [look](platform::GameObject& root) {
        // A world-space canvas: it is laid out in its own units and scaled down into the world.
        root.AddComponent<platform::RectTransform>().sizeDelta = {400.0f, 120.0f};
        root.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
        // With a scale of 0.02, the 400 by 120 canvas covers 8 by 2.4 world units. The font size
        // is in canvas units too, so changing the scale resizes the text along with it.
        root.transform().SetLocalScale(platform::Vector3(look.scale));
        root.transform().SetLocalEulerAngles(look.rotation);
        platform::GameObject& label = platform::Engine::Current().CreateGameObject("Text", &root.transform());
        // The label is a child that stretches over the root's rectangle, so the centred text sits
        // in the middle of the canvas whatever its length.
        label.AddComponent<platform::RectTransform>().Stretch();
        auto& text = label.AddComponent<platform::Text>();
        text.fontSize = look.fontSize;
        text.color = look.color;
        text.fontStyle = platform::Text::FontStyle::Bold;
        text.alignment = platform::TextAnchor::MiddleCenter;
        auto& behaviour = root.AddComponent<FloatingTextBehaviour>();
        // The behaviour sits on the root but drives the text on the child, so the label has to be
        // built before this pointer can be set.
        behaviour.floatingText = &text;
        behaviour.offset = look.offset;
        behaviour.time = look.time;
        behaviour.easing = look.easing;
        behaviour.scaleTime = look.scaleTime;
        behaviour.scaleAnimationCurve = look.scaleCurve;
    });
}

// Names match exactly, including case: "cone" is refused. A new shape needs a branch here and a
// place in the error message.
platform::ParticleShape ReadParticleShape(const DataNode& node) {
    const std::string name = node.AsString();
    if (name == "Sphere") return platform::ParticleShape::Sphere;
    if (name == "Hemisphere") return platform::ParticleShape::Hemisphere;
    if (name == "Cone") return platform::ParticleShape::Cone;
    if (name == "Box") return platform::ParticleShape::Box;
    if (name == "Circle") return platform::ParticleShape::Circle;
    node.Fail("unknown particle shape \"" + name + "\" (expected Sphere, Hemisphere, Cone, Box or Circle)");
}

}  // namespace

// The match is exact, so "money" fails where "Money" passes. Fail has to end the call by throwing,
// since no value is returned after it.
FloatingTextStyle EffectsData::ReadStyle(const DataNode& node) {
    const std::string name = node.AsString();
    if (name == "Default") return FloatingTextStyle::Default;
    if (name == "Max") return FloatingTextStyle::Max;
    if (name == "Money") return FloatingTextStyle::Money;
    node.Fail("unknown floating-text style \"" + name + "\" (expected Default, Max or Money)");
}

std::vector<EffectsData::FloatingText> EffectsData::FloatingTextsFromData(const DataNode& root) {
    const DataNode list = root["floatingTexts"];
    // An empty array is accepted and gives an empty result; only a node of another kind is
    // refused.
    if (!list.IsArray()) list.Fail("expected an array of floating-text styles");
    std::vector<FloatingText> result;
    std::set<FloatingTextStyle> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode entry = list[i];
        const FloatingTextStyle style = ReadStyle(entry["style"]);
        // The controller binds a style to one template; a second one would stop its start-up.
        if (!seen.insert(style).second)
            entry["style"].Fail("style \"" + entry.String("style") + "\" is listed twice");
        // A fresh look for each entry keeps one style's values out of the next. The entry must
        // supply each field except rotation, which stays at zero when it is left out.
        FloatingTextLook look;
        look.offset = DataValues::ReadVector3(entry["offset"], {-100.0f, 100.0f});
        look.time = Positive(entry, "time", 60.0f);
        look.easing = DataValues::ReadEase(entry["easing"]);
        look.scaleTime = Positive(entry, "scaleTime", 60.0f);
        look.scaleCurve = DataValues::ReadCurve(entry["scaleCurve"]);
        look.fontSize = entry.Int("fontSize", {1, 1000});
        look.color = DataValues::ReadColor(entry["color"]);
        look.scale = Positive(entry, "scale", 100.0f);
        if (auto rotation = entry.Optional("rotation"))
            look.rotation = DataValues::ReadVector3(*rotation, DataLimits::ANGLE);
        // The style's text becomes part of the template's name, as in "Floating Text Money".
        result.push_back({style, FloatingTextTemplate("Floating Text " + entry.String("style"), look)});
    }
    return result;
}

std::vector<Velmora::ParticlesController::Particle> EffectsData::ParticlesFromData(const DataNode& root) {
    const DataNode list = root["particles"];
    if (!list.IsArray()) list.Fail("expected an array of particle effects");
    std::vector<Velmora::ParticlesController::Particle> result;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode entry = list[i];
        Velmora::ParticlesController::Particle particle;
        particle.particleName = entry.String("name");
        if (particle.particleName.empty()) entry["name"].Fail("the name cannot be empty");
        // insert reports false when the name is already in the set, so the second entry with a
        // name is the one blamed.
        if (!names.insert(particle.particleName).second)
            entry["name"].Fail("effect \"" + particle.particleName + "\" is listed twice");
        // The particle's own default pool size is the fallback when the entry gives none.
        particle.particlesPoolSize =
            entry.Int("poolSize", particle.particlesPoolSize, {1, Velmora::ParticlesController::MAX_COPIES});

        // A plain copy of the emission settings for the builder below to capture, since the
        // ParticleSystem they belong to does not exist until the template is built.
        struct Values {
            float duration, startLifetime, startSpeed, startSize, gravityModifier, rateOverTime, shapeRadius,
                shapeAngle;
            int maxParticles;
            bool loop;
            platform::Color startColor, endColor;
            platform::ParticleShape shape;
            platform::ParticleSimulationSpace space;
            std::vector<platform::ParticleBurst> bursts;
        } v{};
        // The duration is read before the bursts because their times are checked against it.
        v.duration = Positive(entry, "duration", 600.0f);
        v.startLifetime = Positive(entry, "startLifetime", 600.0f);
        v.startSpeed = entry.Float("startSpeed", {-1000.0f, 1000.0f});
        v.startSize = Positive(entry, "startSize", 100.0f);
        v.gravityModifier = entry.Float("gravityModifier", 0.0f, {-100.0f, 100.0f});
        v.rateOverTime = entry.Float("rateOverTime", 0.0f, {0.0f, 10000.0f});
        v.shapeRadius = entry.Float("shapeRadius", 1.0f, {0.0f, 100.0f});
        v.shapeAngle = entry.Float("shapeAngle", 25.0f, {0.0f, 180.0f});
        // Each particle is drawn: a few thousand is already far more than any effect shows.
        v.maxParticles = entry.Int("maxParticles", 100, {1, 10000});
        v.loop = entry.Bool("loop", false);
        v.startColor = DataValues::ReadColor(entry["startColor"]);
        v.endColor = DataValues::ReadColor(entry["endColor"]);
        v.shape = ReadParticleShape(entry["shape"]);
        v.space = entry.Bool("worldSpace", true) ? platform::ParticleSimulationSpace::World
                                                 : platform::ParticleSimulationSpace::Local;
        // Without a "bursts" key the list stays empty, and the effect then depends on rateOverTime
        // alone.
        if (auto bursts = entry.Optional("bursts")) {
            if (!bursts->IsArray()) bursts->Fail("expected an array of bursts");
            for (std::size_t b = 0; b < bursts->size(); ++b) {
                const DataNode burst = (*bursts)[b];
                platform::ParticleBurst out;
                out.time = burst.Float("time", DataLimits::SECONDS);
                out.count = burst.Int("count", {1, 10000});
                // Both ends are allowed: with a duration of 2, a burst at 2 passes and one at 2.5
                // fails.
                if (out.time < 0.0f || out.time > v.duration)
                    burst["time"].Fail("must lie within the duration");
                if (out.count < 1) burst["count"].Fail("must be at least 1");
                v.bursts.push_back(out);
            }
        }
        // With a zero rate and no bursts nothing would ever be emitted. An empty "bursts" array
        // counts as having none.
        if (v.rateOverTime == 0.0f && v.bursts.empty())
            entry.Fail("an effect needs a rateOverTime or bursts");

        // v is captured whole, its burst list included, so each object built gets the same
        // settings after this loop pass has ended.
        particle.particlePrefab = platform::Prefab(particle.particleName, [v](platform::GameObject& object) {
            auto& system = object.AddComponent<platform::ParticleSystem>();
            system.duration = v.duration;
            system.loop = v.loop;
            system.startLifetime = v.startLifetime;
            system.startSpeed = v.startSpeed;
            system.startSize = v.startSize;
            system.startColor = v.startColor;
            system.endColor = v.endColor;
            system.gravityModifier = v.gravityModifier;
            system.maxParticles = v.maxParticles;
            system.simulationSpace = v.space;
            system.rateOverTime = v.rateOverTime;
            system.bursts = v.bursts;
            system.shapeType = v.shape;
            system.shapeRadius = v.shapeRadius;
            system.shapeAngle = v.shapeAngle;
        });
        // The move comes last because the prefab above still reads the particle's name; the set
        // used for the duplicate test holds its own copy.
        result.push_back(std::move(particle));
    }
    return result;
}
