#pragma once

#include "core/tween/ease.h"
#include "ui/floating_text_base_behaviour.h"

/// Like the plain text, on rich text, with an eased scale-in instead of a curve.
class FloatingTextFollowBehaviour : public FloatingTextBaseBehaviour {
public:
    platform::Vector3 offset{0.0f, 3.0f, 0.0f};
    float time = 1.0f;
    Velmora::Ease::Type easing = Velmora::Ease::Type::SineOut;
    float scaleTime = 0.3f;
    Velmora::Ease::Type scaleEasing = Velmora::Ease::Type::BackOut;

    void Activate(const std::string& text) override;
};
