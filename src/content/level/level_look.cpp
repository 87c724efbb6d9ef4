/*
 * Turns colours, sizes and positions into game objects, each drawn as one procedural shape. Piece
 * makes a child object and Shape gives it a renderer, while Colour supplies the material from a
 * cache shared by the whole program. Person and PersonIcon read the same part list and colour
 * roles, so a body in the level and its picture in the UI change together. ResetStatics empties
 * the material cache; the animator controller is a static of its own and outlives that call.
 */
#include "content/level/level_look.h"

#include <algorithm>
#include <map>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

using platform::GameObject;
using platform::MeshShape;
using platform::Vector3;

namespace {
// Keyed by the packed RGB number. The map holds one shared reference per colour, so clearing it
// does not destroy a material that a renderer still holds; the next request for that colour makes
// a new one.
std::map<std::uint32_t, LevelLook::MaterialPtr> materials;
}  // namespace

TOYSHOP_STATIC_RESET({ LevelLook::ResetStatics(); });

void LevelLook::ResetStatics() {
    materials.clear();
}

// Looks the colour up before creating anything, so equal numbers give the same material object.
// Changing a returned material therefore changes everything drawn with it.
LevelLook::MaterialPtr LevelLook::Colour(std::uint32_t hex) {
    auto it = materials.find(hex);
    if (it != materials.end()) return it->second;
    MaterialPtr material =
        platform::Material::Create("Colour " + std::to_string(hex), platform::Color::FromHex(hex));
    materials.emplace(hex, material);
    return material;
}

// Packs the channels into 0xRRGGBB and goes through the other overload, so both share one cache.
// Alpha is dropped: two colours that differ only in alpha get the same material.
LevelLook::MaterialPtr LevelLook::Colour(const platform::Color& color) {
    auto channel = [](float v) {
        // Clamping comes first because converting a negative float to an unsigned integer is
        // undefined. Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128, while 1.0 gives
        // 255.5 and is cut to 255.
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return Colour((channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b));
}

platform::MeshRenderer& LevelLook::Shape(GameObject& object, MeshShape shape, const Vector3& size,
                                         const MaterialPtr& material, const Vector3& center, float corner) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetShape(shape, size, center);
    renderer.SetSharedMaterial(material);
    renderer.cornerRadius = corner;
    return renderer;
}

GameObject& LevelLook::Piece(platform::Transform& parent, const std::string& name, const Vector3& position,
                             MeshShape shape, const Vector3& size, const MaterialPtr& material,
                             float corner) {
    GameObject& object = parent.gameObject().engine().CreateGameObject(name, &parent);
    object.transform().SetLocalPosition(position);
    Shape(object, shape, size, material, Vector3(0.0f), corner);
    return object;
}

std::shared_ptr<platform::AnimatorController> LevelLook::PersonController() {
    // Built on the first call and handed out again on later ones, so a parameter or layer added
    // here reaches everyone who uses it.
    static std::shared_ptr<platform::AnimatorController> controller;
    if (!controller) {
        controller = std::make_shared<platform::AnimatorController>("Person");
        controller->AddBool("Run")
            .AddBool("Pick")
            .AddBool("Sit")
            .AddBool("Activity")
            .AddBool("Eating")
            .AddBool("Drinking")
            .AddBool("HoverBoard")
            .AddBool("Skateboard")
            .AddFloat("Speed", 1.0f)
            .AddFloat("Movement Speed", 1.0f)
            .AddFloat("Movement Multiplier", 1.0f)
            .AddLayer("Hands", 0.0f)
            .AddLayer("OneHand", 0.0f);
    }
    return controller;
}

namespace {

/// One fixed piece of a person (legs, body, head, eyes, hair or hat) and the colour it takes.
struct PersonPart {
    const char* name;
    Vector3 position;
    MeshShape shape;
    Vector3 size;
    // A role, not a colour value: ColourOf turns it into the caller's number, which lets one part
    // list serve people of different looks.
    enum Colour { Shirt, Trousers, Skin, Hair, Eyes } colour;
};

/// The person's fixed pieces for a hat variant; the arms come separately (they swing).
std::vector<PersonPart> PersonParts(int hat) {
    std::vector<PersonPart> parts = {
        {"Leg", {-0.5f, 0.8f, 0.0f}, MeshShape::Capsule, {0.75f, 1.7f, 0.75f}, PersonPart::Trousers},
        {"Leg", {0.5f, 0.8f, 0.0f}, MeshShape::Capsule, {0.75f, 1.7f, 0.75f}, PersonPart::Trousers},
        {"Body", {0.0f, 2.45f, 0.0f}, MeshShape::Capsule, {2.0f, 2.3f, 1.5f}, PersonPart::Shirt},
        {"Head", {0.0f, 4.15f, 0.0f}, MeshShape::Sphere, {1.5f, 1.5f, 1.5f}, PersonPart::Skin},
        {"Eye", {-0.3f, 4.3f, 0.68f}, MeshShape::Sphere, {0.22f, 0.22f, 0.12f}, PersonPart::Eyes},
        {"Eye", {0.3f, 4.3f, 0.68f}, MeshShape::Sphere, {0.22f, 0.22f, 0.12f}, PersonPart::Eyes},
    };
    // Variants repeat every four, so hat 5 is the cap with its peak. A negative number can leave a
    // negative remainder, such as -1, and then falls to the default bun.
    switch (hat % 4) {
        case 0:
            parts.push_back(
                {"Hair", {0.0f, 4.55f, -0.1f}, MeshShape::Sphere, {1.6f, 0.9f, 1.6f}, PersonPart::Hair});
            break;
        case 1:
            parts.push_back(
                {"Cap", {0.0f, 4.75f, 0.0f}, MeshShape::Sphere, {1.6f, 0.7f, 1.6f}, PersonPart::Hair});
            parts.push_back(
                {"Peak", {0.0f, 4.6f, 0.75f}, MeshShape::Box, {1.1f, 0.12f, 0.7f}, PersonPart::Hair});
            break;
        case 2:
            parts.push_back(
                {"Hat", {0.0f, 5.0f, 0.0f}, MeshShape::Cylinder, {1.2f, 0.9f, 1.2f}, PersonPart::Hair});
            break;
        default:
            parts.push_back(
                {"Bun", {0.0f, 5.0f, -0.3f}, MeshShape::Sphere, {0.8f, 0.8f, 0.8f}, PersonPart::Hair});
            break;
    }
    return parts;
}

std::uint32_t ColourOf(PersonPart::Colour colour, std::uint32_t shirt, std::uint32_t trousers,
                       std::uint32_t skin, std::uint32_t hair) {
    switch (colour) {
        case PersonPart::Shirt:
            return shirt;
        case PersonPart::Trousers:
            return trousers;
        case PersonPart::Skin:
            return skin;
        case PersonPart::Hair:
            return hair;
        case PersonPart::Eyes:
            break;
    }
    // Eyes end up here: they stay dark whatever colours the caller passes.
    return 0x222222;
}

// Where an arm joins the body. Person and PersonIcon both use it, which keeps the portrait's arms
// level with those in the world.
constexpr float ARM_X = 1.2f, ARM_Y = 3.3f;

}  // namespace

GameObject& LevelLook::Person(platform::Transform& parent, const std::string& name, std::uint32_t shirt,
                              std::uint32_t trousers, std::uint32_t skin, std::uint32_t hair, int hat) {
    GameObject& root = parent.gameObject().engine().CreateGameObject(name, &parent);
    platform::Transform& t = root.transform();
    for (const PersonPart& part : PersonParts(hat))
        Piece(t, part.name, part.position, part.shape, part.size,
              Colour(ColourOf(part.colour, shirt, trousers, skin, hair)));
    for (float side : {-1.0f, 1.0f}) {
        GameObject& arm =
            parent.gameObject().engine().CreateGameObject(side < 0 ? "LeftArm" : "RightArm", &t);
        // The node sits at the shoulder and its capsule is centred 0.8 below it, so turning the
        // node swings the arm from near its top end and not about its middle.
        arm.transform().SetLocalPosition({side * ARM_X, ARM_Y, 0.0f});
        Shape(arm, MeshShape::Capsule, {0.5f, 1.8f, 0.5f}, Colour(shirt), {0.0f, -0.8f, 0.0f});
        Piece(arm.transform(), "Hand", {0.0f, -1.75f, 0.0f}, MeshShape::Sphere, {0.5f, 0.5f, 0.5f},
              Colour(skin));
    }
    return root;
}

std::vector<platform::IconPiece> LevelLook::PersonIcon(std::uint32_t shirt, std::uint32_t trousers,
                                                       std::uint32_t skin, std::uint32_t hair, int hat) {
    std::vector<platform::IconPiece> pieces;
    auto colour = [](std::uint32_t hex) { return platform::Color::FromHex(hex); };
    for (const PersonPart& part : PersonParts(hat))
        pieces.push_back({part.shape,
                          part.position,
                          part.size,
                          {},
                          colour(ColourOf(part.colour, shirt, trousers, skin, hair))});
    // The arms hang at the body's sides, behind it.
    for (float side : {-1.0f, 1.0f}) {
        // Icon pieces have no parents, so shoulder and offset are added up here: the arm's centre
        // is at 3.3 - 0.8 = 2.5 and the hand's at 1.55, the same heights as in Person.
        pieces.push_back({MeshShape::Capsule,
                          {side * ARM_X, ARM_Y - 0.8f, -0.01f},
                          {0.5f, 1.8f, 0.5f},
                          {},
                          colour(shirt)});
        pieces.push_back(
            {MeshShape::Sphere, {side * ARM_X, ARM_Y - 1.75f, 0.0f}, {0.5f, 0.5f, 0.5f}, {}, colour(skin)});
    }
    return pieces;
}

void LevelLook::Label(platform::Transform& parent, const std::string& text, const Vector3& position,
                      std::uint32_t colour, float scale) {
    GameObject& canvas =
        platform::UIFactory::CreateCanvas("Label", 0, platform::RenderMode::WorldSpace, &parent);
    canvas.transform().SetLocalPosition(position);
    canvas.transform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    canvas.transform().SetLocalScale(Vector3(scale));
    // Size in canvas units, which the scale above turns into world units: at the default 0.05 the
    // label is 11 wide and 2.5 high.
    canvas.GetComponent<platform::RectTransform>()->sizeDelta = {220.0f, 50.0f};
    platform::Text& label = platform::UIFactory::CreateText("Text", canvas.transform(), text, 34,
                                                            platform::TextAnchor::MiddleCenter);
    label.color = platform::Color::FromHex(colour);
    label.fontStyle = platform::Text::FontStyle::Bold;
    label.rectTransform()->Stretch();
}

std::uint32_t LevelLook::ItemColour(int itemType) {
    static const std::uint32_t PALETTE[] = {0xFFD93D, 0xFF6B6B, 0x4D96FF, 0x6BCB77, 0xC77DFF, 0xFF9F45,
                                            0x00C2D1, 0xF15BB5, 0x9B5DE5, 0x8AC926, 0xFF595E, 0x1982C4};
    // The remainder of a negative number is negative in C++, so 12 is added and the remainder
    // taken again: -1 gives 11 and 13 gives 1.
    const int index = ((itemType % 12) + 12) % 12;
    return PALETTE[index];
}
