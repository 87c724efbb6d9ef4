#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

/// A box that blocks walking: with `carving` on, the next navigation build cuts it (grown by the agent
/// radius) out of the walkable floor. `center` and `size` are in the object's local units.
class NavMeshObstacle : public Component {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    bool carving = true;
};

}  // namespace platform
