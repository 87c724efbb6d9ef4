/*
 * Keeps typed settings in memory and mirrors them to the platform's preference store. A table
 * indexed by the key's numeric value gives each setting's type and its slot in the array for that
 * type. Init must run first: it installs the object that the static getters and setters work on
 * and loads its values. After that, getters read memory only, while setters change memory and the
 * store together. HasKey and RemoveKey go straight to the store and leave memory alone.
 */
#include "core/save/prefs_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/statics.h"

namespace Velmora {

namespace {

// The object on which Init was last called. It is not owned, so that object must stay alive and at
// the same address while settings are in use.
PrefsSettings* instance = nullptr;

// The keys that Load visits. A new key also needs a name in KeyName and a table entry at the
// position equal to its numeric value.
constexpr PrefsSettings::Key ALL_KEYS[] = {PrefsSettings::Key::Vibration, PrefsSettings::Key::Volume};

// std::to_chars writes the shortest text that reads back as exactly the same double, whatever the
// locale. It adds no terminator, hence the string is built from the end pointer.
std::string DoubleText(double value) {
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// The result is a view into the caller's text. The casts matter because std::isspace is undefined
// for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Case is ignored because Store writes "True" and "False". Other spellings, such as "1", do not
// convert.
std::optional<bool> ParseBool(std::string_view text) {
    std::string lower(Trim(text));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" stops early and is refused, as are an empty text and
    // a number too large for T.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const char* TypeName(PrefsSettings::FieldType type) {
    switch (type) {
        case PrefsSettings::FieldType::Bool:
            return "bool";
        case PrefsSettings::FieldType::Float:
            return "float";
        case PrefsSettings::FieldType::Int:
            return "int";
        case PrefsSettings::FieldType::Long:
            return "long";
        case PrefsSettings::FieldType::String:
            return "string";
        case PrefsSettings::FieldType::DateTime:
            return "date-time";
        case PrefsSettings::FieldType::Double:
            return "double";
    }
    return "unknown type";
}

// Reads a setting stored as text; text that does not convert keeps the default, with one warning.
template <class T, class Parse>
void LoadFromText(PrefsSettings::Setting<T>& setting, const std::string& prefsKey,
                  PrefsSettings::FieldType type, Parse parse) {
    const std::string text = platform::Prefs::GetString(prefsKey);
    if (const std::optional<T> value = parse(text)) {
        setting.value = *value;
    } else {
        // The stored text itself is not changed here, so the warning returns at each load until
        // the setting is stored again.
        setting.value = setting.defaultValue;
        platform::Log::Warning("[Prefs Settings]: preference " + prefsKey + " holds \"" +
                               platform::JsonText::Excerpt(text) + "\", which is not a " + TypeName(type) +
                               "; using the default");
    }
}

}  // namespace

TOYSHOP_STATIC_RESET({ instance = nullptr; });

PrefsSettings* PrefsSettings::Instance() {
    return instance;
}

// Each index counts within the array of its own type, which is why both are 0: Vibration is the
// first bool, Volume the first float. The entries must stand in the order of the key values, as
// lookups go by position. The result is not in use until Init is called on the object that holds
// it.
PrefsSettings PrefsSettings::CreateDefault() {
    PrefsSettings asset;
    asset.settings.settingInfos = {{Key::Vibration, FieldType::Bool, 0}, {Key::Volume, FieldType::Float, 0}};
    asset.settings.boolSettings = {{true, true}};
    asset.settings.floatSettings = {{1.0f, 1.0f}};
    return asset;
}

// These names form part of the preference keys; changing one makes values already stored under the
// old name unreachable.
std::string_view PrefsSettings::KeyName(Key key) {
    switch (key) {
        case Key::Vibration:
            return "Vibration";
        case Key::Volume:
            return "Volume";
    }
    return "Unknown";
}

std::string PrefsSettings::PrefsKey(Key key) {
    return std::string(PREFS_PREFIX) + std::string(KeyName(key));
}

// Picks the array by type at compile time. The last branch serves double; a new type needs its own
// branch.
template <class T>
std::vector<PrefsSettings::Setting<T>>& PrefsSettings::Array(SettingsContainer& container) {
    if constexpr (std::is_same_v<T, bool>)
        return container.boolSettings;
    else if constexpr (std::is_same_v<T, float>)
        return container.floatSettings;
    else if constexpr (std::is_same_v<T, int>)
        return container.intSettings;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return container.longSettings;
    else if constexpr (std::is_same_v<T, std::string>)
        return container.stringSettings;
    else if constexpr (std::is_same_v<T, DateTime>)
        return container.dateTimeSettings;
    else
        return container.doubleSettings;
}

// Resolves a key to its setting in steps: key value, table entry, type check, array slot. A step
// that fails logs an error and gives null. The pointer leads into a vector, so it must not be kept
// across a change to that array's size.
template <class T>
PrefsSettings::Setting<T>* PrefsSettings::Find(Key key, FieldType type) {
    if (!instance) {
        platform::Log::Error("[Prefs Settings]: settings are used before Init");
        return nullptr;
    }
    const auto slot = static_cast<std::size_t>(key);
    SettingsContainer& container = instance->settings;
    if (slot >= container.settingInfos.size()) {
        platform::Log::Error("[Prefs Settings]: no setting is defined for " + std::string(KeyName(key)));
        return nullptr;
    }
    const SettingInfo& info = container.settingInfos[slot];
    // T selects the array but the index was meant for the type in the table, so a mismatch would
    // reach an unrelated setting.
    if (info.fieldType != type) {
        platform::Log::Error(std::string(INCORRECT_TYPE_ERROR_MESSAGE));
        return nullptr;
    }
    auto& settings = Array<T>(container);
    if (info.index < 0 || static_cast<std::size_t>(info.index) >= settings.size()) {
        platform::Log::Error("[Prefs Settings]: setting " + std::string(KeyName(key)) + " points at " +
                             TypeName(type) + " slot " + std::to_string(info.index) +
                             ", which does not exist");
        return nullptr;
    }
    return &settings[static_cast<std::size_t>(info.index)];
}

// The way each type is written must match how Load reads it: float, int and string use the store
// directly or by their own call, while bool, long, date-time and double go through text. An index
// outside its array is skipped without a message; Find and Load report it.
void PrefsSettings::Store(const SettingsContainer& container, const SettingInfo& info) {
    const std::string prefsKey = PrefsKey(info.key);
    const auto at = static_cast<std::size_t>(info.index);
    // The sign is tested first, since a negative index has already turned into a huge `at`.
    const auto has = [&](const auto& settings) { return info.index >= 0 && at < settings.size(); };
    switch (info.fieldType) {
        case FieldType::Bool:
            if (has(container.boolSettings))
                platform::Prefs::SetString(prefsKey, container.boolSettings[at].value ? "True" : "False");
            break;
        case FieldType::Float:
            if (has(container.floatSettings))
                platform::Prefs::SetFloat(prefsKey, container.floatSettings[at].value);
            break;
        case FieldType::Int:
            if (has(container.intSettings))
                platform::Prefs::SetInt(prefsKey, container.intSettings[at].value);
            break;
        case FieldType::Long:
            if (has(container.longSettings))
                platform::Prefs::SetString(prefsKey, std::to_string(container.longSettings[at].value));
            break;
        case FieldType::String:
            if (has(container.stringSettings))
                platform::Prefs::SetString(prefsKey, container.stringSettings[at].value);
            break;
        case FieldType::DateTime:
            if (has(container.dateTimeSettings))
                platform::Prefs::SetString(prefsKey, DateTimeToText(container.dateTimeSettings[at].value));
            break;
        case FieldType::Double:
            if (has(container.doubleSettings))
                platform::Prefs::SetString(prefsKey, DoubleText(container.doubleSettings[at].value));
            break;
    }
}

template <class T>
bool PrefsSettings::Set(Key key, FieldType type, T value) {
    // Success also proves that the instance exists and the key has a table entry, so the Store
    // call below can index without checks.
    Setting<T>* setting = Find<T>(key, type);
    if (!setting) return false;
    setting->value = std::move(value);
    // The preference store keeps the value from now on and writes its file at the end of the frame.
    Store(instance->settings, instance->settings.settingInfos[static_cast<std::size_t>(key)]);
    return true;
}

template <class T>
T PrefsSettings::Get(Key key, FieldType type) {
    const Setting<T>* setting = Find<T>(key, type);
    // A failed lookup gives false, zero or an empty value, not the setting's default.
    return setting ? setting->value : T{};
}

// Calling this on a second object makes that one the source of all later static calls.
void PrefsSettings::Init() {
    instance = this;
    Load();
}

// Fills memory from the store. A key without a stored preference takes its default, and nothing is
// written back.
void PrefsSettings::Load() {
    for (Key key : ALL_KEYS) {
        const auto slot = static_cast<std::size_t>(key);
        // A key without a table entry is passed over quietly here; using it later logs an error in
        // Find.
        if (slot >= settings.settingInfos.size()) continue;
        const SettingInfo& info = settings.settingInfos[slot];
        const auto at = static_cast<std::size_t>(info.index);
        // Built from the loop's key, whereas Store uses the key inside the table entry. Both name
        // the same preference only while each entry sits at its own key's position.
        const std::string prefsKey = PrefsKey(key);
        const bool stored = platform::Prefs::HasKey(prefsKey);
        // Shared by all types: checks the slot, then calls `read` only if a preference is stored.
        // `at` is used only once the index is known not to be negative.
        const auto load = [&](auto& array, auto read) {
            if (info.index < 0 || at >= array.size()) {
                platform::Log::Error("[Prefs Settings]: setting " + prefsKey + " points at " +
                                     TypeName(info.fieldType) + " slot " + std::to_string(info.index) +
                                     ", which does not exist");
                return;
            }
            auto& setting = array[at];
            if (stored)
                read(setting);
            else
                setting.value = setting.defaultValue;
        };
        switch (info.fieldType) {
            case FieldType::Bool:
                load(settings.boolSettings,
                     [&](auto& s) { LoadFromText(s, prefsKey, info.fieldType, ParseBool); });
                break;
            case FieldType::Float:
                load(settings.floatSettings,
                     [&](auto& s) { s.value = platform::Prefs::GetFloat(prefsKey, s.defaultValue); });
                break;
            case FieldType::Int:
                load(settings.intSettings,
                     [&](auto& s) { s.value = platform::Prefs::GetInt(prefsKey, s.defaultValue); });
                break;
            case FieldType::Long:
                load(settings.longSettings,
                     [&](auto& s) { LoadFromText(s, prefsKey, info.fieldType, ParseNumber<std::int64_t>); });
                break;
            case FieldType::String:
                load(settings.stringSettings,
                     [&](auto& s) { s.value = platform::Prefs::GetString(prefsKey, s.defaultValue); });
                break;
            case FieldType::DateTime:
                load(settings.dateTimeSettings,
                     [&](auto& s) { LoadFromText(s, prefsKey, info.fieldType, DateTimeFromText); });
                break;
            case FieldType::Double:
                load(settings.doubleSettings,
                     [&](auto& s) { LoadFromText(s, prefsKey, info.fieldType, ParseNumber<double>); });
                break;
        }
    }
}

// Walks the table rather than ALL_KEYS and writes defaults too, so keys that were never set get a
// stored preference.
void PrefsSettings::Save() {
    for (const SettingInfo& info : settings.settingInfos) Store(settings, info);
    platform::Prefs::Save();
}

// The typed calls below pair a C++ type with its FieldType. The two must agree, because Find
// checks the FieldType but picks the array by the C++ type. Setters return false when the lookup
// fails.
bool PrefsSettings::SetBool(Key key, bool value) {
    return Set<bool>(key, FieldType::Bool, value);
}
// False can mean a stored false or a failed lookup; only the logged error tells them apart.
bool PrefsSettings::GetBool(Key key) {
    return Get<bool>(key, FieldType::Bool);
}
bool PrefsSettings::SetFloat(Key key, float value) {
    return Set<float>(key, FieldType::Float, value);
}
float PrefsSettings::GetFloat(Key key) {
    return Get<float>(key, FieldType::Float);
}
bool PrefsSettings::SetInt(Key key, int value) {
    return Set<int>(key, FieldType::Int, value);
}
int PrefsSettings::GetInt(Key key) {
    return Get<int>(key, FieldType::Int);
}
bool PrefsSettings::SetLong(Key key, std::int64_t value) {
    return Set<std::int64_t>(key, FieldType::Long, value);
}
std::int64_t PrefsSettings::GetLong(Key key) {
    return Get<std::int64_t>(key, FieldType::Long);
}
bool PrefsSettings::SetString(Key key, const std::string& value) {
    return Set<std::string>(key, FieldType::String, value);
}
std::string PrefsSettings::GetString(Key key) {
    return Get<std::string>(key, FieldType::String);
}
bool PrefsSettings::SetDateTime(Key key, DateTime value) {
    return Set<DateTime>(key, FieldType::DateTime, value);
}
bool PrefsSettings::SetDateTime(Key key, std::string_view text) {
    // Type check first, so a wrongly typed key reports that rather than the text.
    if (!Find<DateTime>(key, FieldType::DateTime)) return false;
    const std::optional<DateTime> value = DateTimeFromText(text);
    // A text that does not parse changes neither memory nor the store.
    if (!value) {
        platform::Log::Error("[Prefs Settings]: \"" + platform::JsonText::Excerpt(text) +
                             "\" is not a date-time; " + PrefsKey(key) + " is unchanged");
        return false;
    }
    return SetDateTime(key, *value);
}
// A failed lookup gives the epoch, 1970-01-01 00:00 UTC.
DateTime PrefsSettings::GetDateTime(Key key) {
    return Get<DateTime>(key, FieldType::DateTime);
}
bool PrefsSettings::SetDouble(Key key, double value) {
    return Set<double>(key, FieldType::Double, value);
}
double PrefsSettings::GetDouble(Key key) {
    return Get<double>(key, FieldType::Double);
}

// Asks the store only, so it works before Init and does not check the setting's type.
bool PrefsSettings::HasKey(Key key) {
    return platform::Prefs::HasKey(PrefsKey(key));
}
// The value in memory stays, so getters keep returning it until the next Load, and Save would
// store it again.
void PrefsSettings::RemoveKey(Key key) {
    platform::Prefs::DeleteKey(PrefsKey(key));
}

}  // namespace Velmora
