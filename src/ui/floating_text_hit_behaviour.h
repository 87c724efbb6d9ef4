#pragma once

#include "core/tween/ease.h"
#include "core/tween/tween_case.h"
#include "ui/floating_text_base_behaviour.h"

/// A text that lands tilted and enlarged, straightens and shrinks to its size, then disappears.
class FloatingTextHitBehaviour : public FloatingTextBaseBehaviour {
public:
    /// Seconds before it starts to straighten.
    float delay = 0.0f;
    /// Seconds it stays once straight.
    float disableDelay = 0.5f;
    /// Factor on the template's scale at the start.
    float scale = 1.5f;
    float time = 0.3f;
    Velmora::Ease::Type easing = Velmora::Ease::Type::BackOut;
    float scaleTime = 0.3f;
    Velmora::Ease::Type scaleEasing = Velmora::Ease::Type::BackOut;

    void Activate(const std::string& text) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Velmora::TweenCasePtr disableCase;
};
