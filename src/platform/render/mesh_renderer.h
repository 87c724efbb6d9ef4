#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/live_registry.h"
#include "platform/render/material.h"

namespace platform {

/// What a renderer draws: one of the procedural shapes, or a named mesh the desktop builds from code.
enum class MeshShape { Box, Sphere, Cylinder, Capsule, Cone, RoundedBox, Mesh };

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0.0f};
    /// Half the size on each axis.
    Vector3 extents{0.0f};

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

/// Draws a shape with a material on its object. The shape fills the local box `center` ± `size` / 2
/// (before the transform's scale): a sphere inscribed in it, a cylinder, capsule or cone standing along
/// local Y, a box with edges rounded by `cornerRadius`. Per-renderer overrides (a property block) win over
/// the shared material, so a pooled item can be tinted without copying materials.
class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    /// Which mesh to draw when `shape` is Mesh (the desktop knows the ids).
    std::string meshId;
    /// Centre of the shape's box in local space.
    Vector3 center{0.0f};
    /// Size of the shape's box in local space.
    Vector3 size{1.0f};
    /// Edge radius of a RoundedBox in local units.
    float cornerRadius = 0.1f;
    bool castShadows = true;

    /// Sets a procedural shape filling `boxSize` around `boxCenter`.
    void SetShape(MeshShape newShape, const Vector3& boxSize = Vector3(1.0f),
                  const Vector3& boxCenter = Vector3(0.0f));
    /// Draws the named mesh instead of a procedural shape.
    void SetMesh(std::string id);

    /// The material shared with other renderers (may be none: drawn in plain white).
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: copied from the shared one on first use, so changes stay here.
    Material& material();

    /// Replaces the per-renderer overrides (an empty block removes them).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
    /// Copies the current overrides into `block`.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    const MaterialPropertyBlock& propertyBlock() const { return propertyBlock_; }
    bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }

    /// The colour drawn for `property`: the override, else the material's, else white.
    Color GetColor(std::string_view property = Material::COLOR) const;
    /// The float drawn for `property`: the override, else the material's, else 0.
    float GetFloat(std::string_view property) const;

    /// World-space box around the drawn shape.
    Bounds bounds() const;

    /// Every renderer that is enabled on an active object (order unspecified).
    static const std::vector<MeshRenderer*>& AllLive();

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    friend class LiveRegistry<MeshRenderer>;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    MaterialPropertyBlock propertyBlock_;
    int liveIndex_ = -1;
};

}  // namespace platform
