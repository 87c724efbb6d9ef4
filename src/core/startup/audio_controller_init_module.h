#pragma once

#include "core/startup/init_module.h"
#include "platform/audio/audio_settings.h"

namespace Velmora {

/// Sets up sound and music from the sound table, with volume and vibration read from the settings.
class AudioControllerInitModule : public InitModule {
public:
    AudioControllerInitModule() : InitModule("Audio Controller") {}
    void CreateComponent(Initialiser& initialiser) override;

    platform::AudioSettings audioSettings = platform::AudioSettings::Default();
    bool playRandomMusic = true;
};

}  // namespace Velmora
