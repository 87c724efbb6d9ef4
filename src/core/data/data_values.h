#pragma once

#include <memory>
#include <vector>

#include "core/tween/animation_curve.h"
#include "core/tween/ease.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

#include "core/data/data_file.h"

namespace platform {
class Transform;
}

/// Readers for the small value kinds that several tuning files share. Each throws DataError naming the
/// file and JSON path when the value is wrong.
namespace DataValues {

/// "#RRGGBB" or "#RRGGBBAA".
platform::Color ReadColor(const DataNode& node);
/// [x, y, z], each within `range` (a point of the world unless said otherwise).
platform::Vector3 ReadVector3(const DataNode& node, FloatRange range = DataLimits::COORDINATE);
/// [x, z], a point on the floor, each within `range`.
platform::Vector2 ReadVector2(const DataNode& node, FloatRange range = DataLimits::COORDINATE);
/// An easing curve by its name ("SineOut").
Velmora::Ease::Type ReadEase(const DataNode& node);
/// "Box", "Sphere", "Cylinder", "Capsule", "Cone" or "RoundedBox".
platform::MeshShape ReadShape(const DataNode& node);
/// [[time, value], …] joined by straight segments; at least two keys in rising time order.
Velmora::AnimationCurve ReadCurve(const DataNode& node);

/// One coloured procedural shape of a model.
struct ShapePart {
    platform::MeshShape shape = platform::MeshShape::Box;
    platform::Vector3 size{1.0f};
    platform::Vector3 center{0.0f};
    /// Local Euler angles in degrees.
    platform::Vector3 rotation{0.0f};
    float cornerRadius = 0.1f;
    /// Shared by every copy of the model, so copies draw as one batch.
    std::shared_ptr<platform::Material> material;
};

/// A non-empty array of {"shape", "size", "center"?, "rotation"?, "cornerRadius"?, "color"}.
std::vector<ShapePart> ReadShapeParts(const DataNode& node, const std::string& materialName);
/// Adds one child object per part under `parent`.
void BuildShapeParts(platform::Transform& parent, const std::vector<ShapePart>& parts);

}  // namespace DataValues
