#pragma once

#include "core/tween/animation_curve.h"
#include "core/tween/ease.h"
#include "ui/floating_text_base_behaviour.h"

/// The plain floating text: scales in along a curve while drifting by `offset`, then disappears.
class FloatingTextBehaviour : public FloatingTextBaseBehaviour {
public:
    /// World drift over the animation.
    platform::Vector3 offset{0.0f, 3.0f, 0.0f};
    /// Seconds of the drift; the text disappears when it ends.
    float time = 1.0f;
    Velmora::Ease::Type easing = Velmora::Ease::Type::SineOut;
    /// Seconds of the scale-in.
    float scaleTime = 0.3f;
    Velmora::AnimationCurve scaleAnimationCurve = Velmora::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    void Activate(const std::string& text) override;
    void ActivateDispenserText(const std::string& text) override;

protected:
    /// Scale from zero to the template's scale over `scaleTime` along the curve.
    void ScaleInAlongCurve();
    /// Drift by `offset` over `time`, then deactivate.
    void DriftAndDisappear();
};
