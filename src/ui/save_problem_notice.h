#pragma once

#include "platform/component.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

/// The HUD's note that progress is not reaching the disk (a full or read-only storage): a small strip at
/// the top of the screen, shown while the newest save write has failed and hidden again as soon as one
/// succeeds. The game plays on either way; the player just has to know that quitting now would lose play.
class SaveProblemNotice : public platform::Component {
public:
    static constexpr const char* TEXT = "Progress cannot be saved: the storage is full or locked";

    /// Builds the notice (hidden) under `parent` and returns it.
    static SaveProblemNotice& Build(platform::Transform& parent);

    void LateUpdate() override;

    /// The strip that is shown and hidden.
    platform::GameObject* panel = nullptr;
};
