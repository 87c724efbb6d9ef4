#pragma once

#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
}

/// An item model with several looks: consecutive items cycle through them, shared by every copy.
class ItemModelBehaviour : public platform::Component {
public:
    /// The child models, one per look.
    std::vector<platform::GameObject*> models;

    /// The look the next item shows (shared by all copies).
    static int Index() { return index; }
    static void SetIndex(int value) { index = value; }

    void Start() override;

private:
    static int index;
};
