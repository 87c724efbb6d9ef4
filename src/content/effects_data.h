#pragma once

#include <string>
#include <vector>

#include "core/particles/particles_controller.h"
#include "platform/prefab.h"
#include "ui/floating_text_style.h"

class DataNode;

/// The look of the game's short-lived effects, read from the tuning files: the floating-text styles
/// ("floating_texts.json") and the particle effects ("particles.json"). The templates are built from
/// the values, so the same content serves every build of the game scene.
struct EffectsData {
    /// One floating-text style and the template bound to it.
    struct FloatingText {
        FloatingTextStyle style = FloatingTextStyle::Default;
        platform::Prefab prefab;
    };

    /// Reads {"floatingTexts": [{"style", "offset", "time", "easing", "scaleTime", "scaleCurve", "fontSize",
    /// "color", "scale", "rotation"?}, …]}, one entry per style; throws DataError when it is wrong.
    static std::vector<FloatingText> FloatingTextsFromData(const DataNode& root);
    /// Reads {"particles": [{"name", "poolSize"?, emission values…}, …]}, names unique; throws DataError.
    static std::vector<Velmora::ParticlesController::Particle> ParticlesFromData(const DataNode& root);
    /// The style named `name` ("Money"), or throws DataError at `node`.
    static FloatingTextStyle ReadStyle(const DataNode& node);
};
