#pragma once

#include "platform/ui/icon_models.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/mesh_renderer.h"

namespace platform {
class AnimatorController;
class GameObject;
class Material;
class Transform;
}  // namespace platform

/// The shape kit every level template draws with: shared colour materials, pieces made of one
/// procedural shape, a person about five units tall, and price labels.
class LevelLook {
public:
    using MaterialPtr = std::shared_ptr<platform::Material>;

    /// The one shared material of colour `hex` (same colour, same material, for the whole run).
    static MaterialPtr Colour(std::uint32_t hex);
    static MaterialPtr Colour(const platform::Color& color);
    /// Adds a renderer of `shape` filling `size` around `center` to `object`.
    static platform::MeshRenderer& Shape(platform::GameObject& object, platform::MeshShape shape,
                                         const platform::Vector3& size, const MaterialPtr& material,
                                         const platform::Vector3& center = platform::Vector3(0.0f),
                                         float corner = 0.15f);
    /// A child of `parent` at local `position` drawn as one shape.
    static platform::GameObject& Piece(platform::Transform& parent, const std::string& name,
                                       const platform::Vector3& position, platform::MeshShape shape,
                                       const platform::Vector3& size, const MaterialPtr& material,
                                       float corner = 0.15f);
    /// The parameters and layers the people's animators answer to (run, pick, carry pose…).
    static std::shared_ptr<platform::AnimatorController> PersonController();
    /// A person's body under `parent` (facing +Z, feet at the origin): legs, body, head, hair or a hat, and
    /// "arm" nodes that the renderer swings into the carry pose. Returns the look's root.
    static platform::GameObject& Person(platform::Transform& parent, const std::string& name,
                                        std::uint32_t shirt, std::uint32_t trousers, std::uint32_t skin,
                                        std::uint32_t hair, int hat);
    /// The same person as pieces for a UI picture (the skins panel's portraits).
    static std::vector<platform::IconPiece> PersonIcon(std::uint32_t shirt, std::uint32_t trousers,
                                                       std::uint32_t skin, std::uint32_t hair, int hat);
    /// A world-space label standing over an object, facing the camera's side of the level.
    static void Label(platform::Transform& parent, const std::string& text, const platform::Vector3& position,
                      std::uint32_t colour, float scale = 0.05f);
    /// A toy-coloured swatch for an item type, so shelves show what they hold before any is stocked.
    static std::uint32_t ItemColour(int itemType);
    /// Clears the shared materials (a restart).
    static void ResetStatics();
};
