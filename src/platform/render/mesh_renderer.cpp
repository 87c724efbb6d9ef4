/*
 * Holds what a renderer draws and works out its final colour, floats and world box on request.
 * Enabling puts the renderer in a file-wide list that AllLive() exposes; disabling or destroying
 * takes it out. Material changes made through material() go to a private copy.
 */
#include "platform/render/mesh_renderer.h"

#include <limits>

#include "platform/game_object.h"
#include "platform/statics.h"
#include "platform/transform.h"

namespace platform {

namespace {
LiveRegistry<MeshRenderer> liveRenderers;
}  // namespace

TOYSHOP_STATIC_RESET({ liveRenderers.Clear(); });

void MeshRenderer::SetShape(MeshShape newShape, const Vector3& boxSize, const Vector3& boxCenter) {
    shape = newShape;
    size = boxSize;
    center = boxCenter;
    if (newShape != MeshShape::Mesh) meshId.clear();
}

void MeshRenderer::SetMesh(std::string id) {
    shape = MeshShape::Mesh;
    meshId = std::move(id);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // After an earlier material() call the flag is true; left so, the next call would hand out
    // this shared material itself instead of a copy.
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = std::make_shared<Material>(sharedMaterial_ ? *sharedMaterial_ : Material());
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

Color MeshRenderer::GetColor(std::string_view property) const {
    // The block's getter answers white for a missing name, which would hide the material's colour,
    // so presence is tested first.
    if (propertyBlock_.HasColor(property)) return propertyBlock_.GetColor(property);
    return sharedMaterial_ ? sharedMaterial_->GetColor(property) : Color::white();
}

float MeshRenderer::GetFloat(std::string_view property) const {
    if (propertyBlock_.HasFloat(property)) return propertyBlock_.GetFloat(property);
    return sharedMaterial_ ? sharedMaterial_->GetFloat(property) : 0.0f;
}

Bounds MeshRenderer::bounds() const {
    const Matrix4& toWorld = transform().localToWorldMatrix();
    const Vector3 half = glm::abs(size) * 0.5f;
    Vector3 lo(std::numeric_limits<float>::max());
    Vector3 hi(std::numeric_limits<float>::lowest());
    // Bits 0, 1 and 2 of i pick the sign on x, y and z, so i = 5 gives +x, -y, +z. Rotation can
    // make any corner the extreme: a unit cube turned 45 degrees about y spans about 1.41 on x.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                (i & 4) ? half.z : -half.z);
        const Vector3 world = Vector3(toWorld * Vector4(corner, 1.0f));
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

const std::vector<MeshRenderer*>& MeshRenderer::AllLive() {
    return liveRenderers.Items();
}

void MeshRenderer::OnEnable() {
    liveRenderers.Add(this);
}
void MeshRenderer::OnDisable() {
    liveRenderers.Remove(this);
}
MeshRenderer::~MeshRenderer() {
    // Does nothing after OnDisable, which leaves liveIndex_ at -1; otherwise it keeps a dangling
    // pointer out of the list.
    liveRenderers.Remove(this);
}

}  // namespace platform
