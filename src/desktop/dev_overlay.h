#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "render/world_renderer.h"

namespace platform {
class GameObject;
}

namespace platform::desktop {

/// What the overlay shows about the frame.
struct FrameInfo {
    float frameMs = 0.0f;
    float tickMs = 0.0f;
    float renderMs = 0.0f;
    render::RenderStats stats;
    int drawCalls = 0;
    int uiItems = 0;
    /// Where the mouse is, in screen pixels (origin bottom-left).
    Vector2 pointer{0.0f};
    bool audioDevice = false;
    bool paused = false;
};

/// The developer overlay behind F1: frame time, the time scale, money and skip-its for testing, the
/// tutorial stage, and the object under the cursor with its components.
class DevOverlay {
public:
    bool visible = false;

    void Draw(const FrameInfo& info);

    /// The object under a screen point: the topmost UI graphic, else the nearest renderer the camera's
    /// ray through the point meets. Null when there is none.
    static GameObject* Pick(const Vector2& screenPoint);
    /// "Root/Child/Name" of an object.
    static std::string PathOf(const GameObject& object);
    /// Readable type names of the object's components.
    static std::vector<std::string> ComponentNames(const GameObject& object);

private:
    std::array<float, 120> history_{};
    int head_ = 0;
};

}  // namespace platform::desktop
