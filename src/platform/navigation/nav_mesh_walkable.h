#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

/// Marks its object as walkable floor for `NavMeshSurface`: a box (`center`, `size` in the object's local
/// units, so a unit size follows the transform's scale) whose top is walked on.
class NavMeshWalkable : public Component {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

}  // namespace platform
