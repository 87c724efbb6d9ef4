#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Canvas;
class RectTransform;

/// Base of everything the UI draws (images, texts). It fills its RectTransform and, when it is a
/// raycast target, catches the pointer over that rectangle — whatever its colour or alpha.
class Graphic : public platform::Component {
public:
    Color color = Color::white();
    /// Whether the pointer can hit this graphic (false lets pointers through to what lies below).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// Nearest canvas at or above this object.
    Canvas* canvas() const;
};

}  // namespace platform
