#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace platform

/// The character-selection stage in the level: a pedestal with one display model per skin, seen through
/// its own virtual camera while the HUD's skins panel is up. The stick and the rest of the HUD are away
/// meanwhile.
class CharacterSelectionBehaviour : public platform::Component {
public:
    /// Display models, by skin index.
    std::vector<platform::GameObject*> characters;
    /// The stage's fill effect (may be absent).
    platform::GameObject* teaFillQuad = nullptr;
    /// Where the stage's camera stands and what it looks at.
    platform::Transform* camLocation = nullptr;
    platform::Transform* camFocusPoint = nullptr;
    platform::GameObject* light = nullptr;
    /// The rig's character-selection camera (taken from the camera controller when unset).
    platform::VirtualCamera* charSelectionCam = nullptr;
    /// Seconds the camera takes over to the stage and back.
    float transitionDelay = 1.2f;

    /// Opens the stage: HUD layer and stick away, the stage's camera on, the current skin shown.
    void Activate();
    /// Shows display model `index` alone (nothing for an index without a model).
    void ShowCharacter(int index);
    /// Closes the stage: back to the main camera, the HUD and the stick; the selection is saved.
    void CloseCharSelection();
    bool IsOpen() const { return isOpen; }
    /// The display model shown, or -1.
    int ShownCharacter() const { return shownCharacter; }

private:
    bool isOpen = false;
    int shownCharacter = -1;
    platform::Transform* savedFollow = nullptr;
    platform::Transform* savedLookAt = nullptr;
    platform::Vector3 savedOffset{0.0f};
};
