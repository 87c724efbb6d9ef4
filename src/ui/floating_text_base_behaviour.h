#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Text;
}

/// The component on every floating-text template: shows a text and animates it; the object
/// deactivates itself at the end of the animation (back to its pool).
class FloatingTextBaseBehaviour : public platform::Component {
public:
    /// The text element (set by the template).
    platform::Text* floatingText = nullptr;

    void Awake() override;

    /// Shows `text` with the template's pop-up animation, then deactivates.
    virtual void Activate(const std::string& text) = 0;
    /// Shows `text` and only scales it in; it stays until its owner deactivates it. Only the plain
    /// behaviour has this mode; the others log that it is not implemented.
    virtual void ActivateDispenserText(const std::string& text);

    /// The template's local scale, read once when the copy is created.
    const platform::Vector3& DefaultScale() const { return defaultScale; }

protected:
    void SetText(const std::string& text);

    platform::Vector3 defaultScale{1.0f};

private:
    bool scaleRead = false;
};
