#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/date_time.h"
#include "core/save/record_fields.h"

namespace Velmora {

/// Typed user settings (vibration, volume) kept in the preference store under "settings_" + the key's
/// name. The asset's contents (which key has which type and default) are data; its field list lets it be
/// read from JSON like any record. After Init, the static Set/Get operations work on the registered asset.
class PrefsSettings {
public:
    static constexpr std::string_view PREFS_PREFIX = "settings_";
    static constexpr std::string_view INCORRECT_TYPE_ERROR_MESSAGE = "Incorrect settings type";

    enum class Key { Vibration = 0, Volume = 1 };
    enum class FieldType { Bool = 0, Float = 1, Int = 2, Long = 3, String = 4, DateTime = 5, Double = 6 };

    /// Where a key's setting lives: its type and its slot in the array of that type.
    struct SettingInfo {
        Key key = Key::Vibration;
        FieldType fieldType = FieldType::Bool;
        int index = 0;
        TOYSHOP_RECORD_FIELDS(key, fieldType, index)
    };
    /// One setting of type T.
    template <class T>
    struct Setting {
        T defaultValue{};
        T value{};
        TOYSHOP_RECORD_FIELDS(defaultValue, value)
    };
    /// Every setting, by type; `settingInfos` is indexed by the key's value.
    struct SettingsContainer {
        std::vector<SettingInfo> settingInfos;
        std::vector<Setting<bool>> boolSettings;
        std::vector<Setting<float>> floatSettings;
        std::vector<Setting<int>> intSettings;
        std::vector<Setting<std::int64_t>> longSettings;
        std::vector<Setting<std::string>> stringSettings;
        std::vector<Setting<DateTime>> dateTimeSettings;
        std::vector<Setting<double>> doubleSettings;
        TOYSHOP_RECORD_FIELDS(settingInfos, boolSettings, floatSettings, intSettings, longSettings,
                              stringSettings, dateTimeSettings, doubleSettings)
    };

    SettingsContainer settings;
    TOYSHOP_RECORD_FIELDS(settings)

    /// The game's settings: Vibration a bool (on), Volume a float (1).
    static PrefsSettings CreateDefault();

    /// Registers this asset as the process-wide settings (it must outlive its use), then Load().
    void Init();
    /// Reads every key from the preference store, or its default when the store does not have it.
    void Load();
    /// Writes every setting back to the preference store.
    void Save();

    /// "settings_" + the key's name, the preference-store key.
    static std::string PrefsKey(Key key);
    static std::string_view KeyName(Key key);

    // Each Set stores the value and writes the preference; each Get returns it. A key of another type
    // logs "Incorrect settings type" and changes nothing (Set returns false, Get gives T{}).
    static bool SetBool(Key key, bool value);
    static bool GetBool(Key key);
    static bool SetFloat(Key key, float value);
    static float GetFloat(Key key);
    static bool SetInt(Key key, int value);
    static int GetInt(Key key);
    static bool SetLong(Key key, std::int64_t value);
    static std::int64_t GetLong(Key key);
    static bool SetString(Key key, const std::string& value);
    static std::string GetString(Key key);
    static bool SetDateTime(Key key, DateTime value);
    /// From text in the form DateTimeToText writes; text that is no date-time is logged and not stored.
    static bool SetDateTime(Key key, std::string_view text);
    static DateTime GetDateTime(Key key);
    static bool SetDouble(Key key, double value);
    static double GetDouble(Key key);

    /// Whether the preference store holds the key.
    static bool HasKey(Key key);
    /// Deletes the key from the preference store.
    static void RemoveKey(Key key);

    /// The registered asset, or null before Init.
    static PrefsSettings* Instance();

private:
    template <class T>
    static Setting<T>* Find(Key key, FieldType type);
    template <class T>
    static std::vector<Setting<T>>& Array(SettingsContainer& container);
    static void Store(const SettingsContainer& container, const SettingInfo& info);
    template <class T>
    static bool Set(Key key, FieldType type, T value);
    template <class T>
    static T Get(Key key, FieldType type);
};

}  // namespace Velmora
