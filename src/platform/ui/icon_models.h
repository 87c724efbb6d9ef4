#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

/// One piece of a small model that a UI picture is drawn from: a shape with its size, centre and turn in
/// the model's own units, and its colour.
struct IconPiece {
    MeshShape shape = MeshShape::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    /// Euler angles in degrees.
    Vector3 rotation{0.0f};
    Color color = Color::white();
};

/// Pictures for sprite ids that name a model rather than a drawn glyph: an item's icon shows the toy as it
/// is built (seen from the front), so an order bubble asks for the toy itself. Process-wide; the game
/// registers its items' models when its scene is built, and a restart forgets them.
class IconModels {
public:
    static void Register(const std::string& id, std::vector<IconPiece> pieces);
    /// The model registered under `id`, or null.
    static const std::vector<IconPiece>* Find(std::string_view id);
    static void Clear();
};

}  // namespace platform
