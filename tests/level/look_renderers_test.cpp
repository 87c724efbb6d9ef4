// Renderer helpers for the zone-look tests.

#include <memory>

#include "platform/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace level_testing {

// The object holds the component, so callers must not delete the pointer.
platform::MeshRenderer* AddRenderer(platform::GameObject& object) {
    return &object.AddComponent<platform::MeshRenderer>();
}

// The returned pointer shares ownership, so the material stays alive while a test holds it.
std::shared_ptr<platform::Material> SharedMaterialOf(const platform::MeshRenderer& renderer) {
    return renderer.sharedMaterial();
}

}  // namespace level_testing
