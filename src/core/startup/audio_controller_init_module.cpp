#include "core/startup/audio_controller_init_module.h"

#include "core/save/prefs_settings.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"

namespace Velmora {

void AudioControllerInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    // Before the settings asset is registered its getters log and return 0, which would mute every
    // sound: until then volume and vibration keep their defaults.
    platform::AudioController::SetVolumeSource([] {
        return PrefsSettings::Instance() ? PrefsSettings::GetFloat(PrefsSettings::Key::Volume) : 1.0f;
    });
    platform::Haptics::SetVibrationSource(
        [] { return !PrefsSettings::Instance() || PrefsSettings::GetBool(PrefsSettings::Key::Vibration); });
    platform::AudioController::Init(audioSettings);
    if (playRandomMusic) platform::AudioController::PlayRandomMusic();
}

}  // namespace Velmora
