/*
 * Feeds raw bytes to the game's own loaders and aborts the process when a result breaks the rule
 * its target checks. Loaders that read files get the bytes through one scratch folder shared by
 * the whole process, while the save and record decoders take them from memory. A refused input is
 * a normal outcome, and several targets write accepted input out and read it again, where any
 * difference is a finding. FuzzSaveFields goes furthest: it frames its bytes, hands them to
 * FuzzSaveFile and then takes them twice through RunOver. FindTarget maps a target's name to its
 * function.
 */
#include "fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/init_module_factory.h"
#include "content/level/level_scene_layout.h"
#include "core/data/data_file.h"
#include "core/save/global_save.h"
#include "core/save/record_json.h"
#include "core/save/save_file_format.h"
#include "core/save/string_hash.h"
#include "economy/currency.h"
#include "economy/upgrade_savable_object.h"
#include "economy/upgrades_controller.h"
#include "level/level_save.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/remote_config.h"
#include "player/character_selection_controller.h"
#include "player/character_selection_save.h"
#include "sim/input_recording.h"
#include "tutorial/tutorial_save.h"

namespace fuzzing {

namespace {

// One scratch folder per process: the loaders under test read real files.
const std::string& Scratch() {
    // The lambda runs once, on the first call. mkdtemp replaces the X's in place, so pattern has
    // to be a writable array and not a pointer to a literal.
    static const std::string dir = [] {
        platform::Log::SetEcho(false);
        char pattern[] = "/tmp/toyshop-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return dir;
}

// Truncating matters because targets reuse one path for every input: a shorter input would
// otherwise keep the tail of a longer one. The stream closes on return, so the loader that runs
// next sees the whole content.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The view does not own the bytes, so data must outlive it.
std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A record with every kind of member the game's records use.
struct Sample {
    int amount = 0;
    float ratio = 0.0f;
    bool flag = false;
    std::string name;
    std::vector<int> list;
    TOYSHOP_RECORD_FIELDS(amount, ratio, flag, name, list)
};
// Sample appears both as a list element and as a direct member, so the round trip in
// FuzzRecordJson covers both kinds of nesting.
struct SampleRecord {
    int level = 0;
    std::vector<Sample> entries;
    Sample nested;
    TOYSHOP_RECORD_FIELDS(level, entries, nested)
};

// A run over a decoded save as the game does it: each record asked for under its key, then the flush that
// writes them all back. The file written must be what a second run over it writes again.
std::string RunOver(Velmora::GlobalSave save) {
    using Velmora::StringHash;
    save.Init(0.0f);
    save.GetSaveObject<LevelSave>(StringHash("level"));
    save.GetSaveObject<TutorialSave>(StringHash("tutorial"));
    save.GetSaveObject<CharacterSelectionSave>(StringHash(CharacterSelectionController::SAVE_KEY));
    for (const Currency::Type type : {Currency::Type::Money, Currency::Type::SkipIt})
        save.GetSaveObject<Currency::Save>(StringHash(Currency::SaveKey(type)));
    // The loop includes NurseStrength and stops there, so an upgrade type with a higher value
    // would not be visited until this bound is moved.
    for (int type = 0; type <= static_cast<int>(Velmora::Upgrades::UpgradeType::NurseStrength); ++type)
        save.GetSaveObject<Velmora::Upgrades::UpgradeSavableObject>(
            StringHash(UpgradesController::SaveKey(static_cast<Velmora::Upgrades::UpgradeType>(type))));
    save.Flush();
    save.lastExitTime = Velmora::DateTime{};  // the flush's clock is not the file's content
    return Velmora::SaveFileFormat::Encode(save);
}

}  // namespace

// The two encodings are compared with each other and not with the input, so an input that the
// encoder would write differently still passes.
int FuzzSaveFile(const std::uint8_t* data, std::size_t size) {
    Velmora::GlobalSave save;
    std::string reason;
    if (Velmora::SaveFileFormat::Decode(Bytes(data, size), save, reason)) {
        // Whatever decodes must encode back to a file that decodes to the same bytes again.
        const std::string again = Velmora::SaveFileFormat::Encode(save);
        Velmora::GlobalSave second;
        if (!Velmora::SaveFileFormat::Decode(again, second, reason) ||
            Velmora::SaveFileFormat::Encode(second) != again)
            std::abort();
    }
    return 0;
}

int FuzzPrefsFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = Scratch() + "/prefs.json";
    WriteFile(path, data, size);
    platform::Prefs::Open(path);
    // The values read are dropped. These lookups only run each typed getter against whatever the
    // input left under its key.
    platform::Prefs::GetInt("cln", 1);
    platform::Prefs::GetFloat("settings_Volume", 1.0f);
    platform::Prefs::GetString("settings_Vibration", "True");
    platform::Prefs::SetInt("cln", 2);
    platform::Prefs::Close();
    platform::Prefs::Open(path);  // what it wrote must read back
    // The fallback 0 differs from the 2 written above, so a lost key aborts just as a wrong value
    // does.
    if (platform::Prefs::GetInt("cln", 0) != 2) std::abort();
    platform::Prefs::Close();
    // Both files go, so that the next input, which uses the same path, does not meet leftovers of
    // this one.
    std::remove(path.c_str());
    std::remove((path + ".unreadable").c_str());
    return 0;
}

int FuzzRemoteConfigFile(const std::uint8_t* data, std::size_t size) {
    static platform::RemoteConfig config(Scratch());
    // A static initializer runs once, so the defaults are set on the first input only and stay
    // with the shared config. They hold one key of each kind, bool, integer, double and string, to
    // match the four getters below.
    static const bool defaults = [] {
        config.SetDefaults({{"ShowInterstitial", true},
                            {"InterstitialTime", std::int64_t{30}},
                            {"AdRatio", 0.5},
                            {"Placement", std::string("main")}});
        return true;
    }();
    (void)defaults;
    WriteFile(config.FilePath().string(), data, size);
    bool answered = false;
    config.FetchAndActivateAsync(0.0, [&](bool) { answered = true; });
    config.Advance(1.0);
    config.GetBool("ShowInterstitial");
    config.GetInt("InterstitialTime");
    config.GetDouble("AdRatio");
    config.GetString("Placement");
    return 0;
}

// Only DataError counts as a refusal. An exception of any other type leaves the function and ends
// the run as a finding.
int FuzzStartupData(const std::uint8_t* data, std::size_t size) {
    WriteFile(Scratch() + "/startup.json", data, size);
    try {
        InitModuleFactory::Load(Scratch());
    } catch (const DataError&) {
        // The one-line refusal is the expected answer to bad data.
    }
    return 0;
}

// Texts are compared, not records: what ToText writes must read back and produce the same text
// again. The input may be spaced or ordered differently without failing.
int FuzzRecordJson(const std::uint8_t* data, std::size_t size) {
    SampleRecord record;
    Velmora::RecordReadReport report;
    if (Velmora::RecordJson::FromText(Bytes(data, size), record, report)) {
        const std::string text = Velmora::RecordJson::ToText(record);
        SampleRecord back;
        Velmora::RecordReadReport again;
        if (!Velmora::RecordJson::FromText(text, back, again) || Velmora::RecordJson::ToText(back) != text)
            std::abort();
    }
    return 0;
}

int FuzzSaveFields(const std::uint8_t* data, std::size_t size) {
    Scratch();  // quiet: a record the game cannot read is logged
    Velmora::ByteWriter file;
    file.PutRaw(Velmora::SaveFileFormat::MAGIC);
    file.PutU32(Velmora::SaveFileFormat::VERSION);
    file.PutRaw(Bytes(data, size));
    // The argument is computed before PutU32 appends it, so the checksum covers the magic, the
    // version and the fields but not itself.
    file.PutU32(Velmora::SaveFileFormat::Crc32(file.Bytes()));
    const std::string& bytes = file.Bytes();
    FuzzSaveFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());

    Velmora::GlobalSave save;
    std::string reason;
    if (!Velmora::SaveFileFormat::Decode(bytes, save, reason)) return 0;
    // The first run may change the save, for instance by adding records the input lacked. The
    // second starts from the file the first wrote and must give identical bytes, so a record that
    // shifts with each load and flush is caught here.
    const std::string written = RunOver(save);
    Velmora::GlobalSave reread;
    if (!Velmora::SaveFileFormat::Decode(written, reread, reason) || RunOver(reread) != written) std::abort();
    return 0;
}

int FuzzReplayFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = Scratch() + "/inputs.jsonl";
    WriteFile(path, data, size);
    InputReplay replay;
    std::string error;
    // A refusal must say where: the file and its line.
    if (!replay.Load(path, error) && error.find(path) == std::string::npos) std::abort();
    return 0;
}

int FuzzLevelData(const std::uint8_t* data, std::size_t size) {
    WriteFile(Scratch() + "/level.json", data, size);
    try {
        LevelSceneLayout::Load(Scratch(), "level.json");
    } catch (const DataError&) {
        // The one-line refusal is the expected answer to bad data.
    }
    return 0;
}

// Names match exactly, and an unknown one gives null, which must not be called. A new target needs
// a line here to be reachable by name.
Entry FindTarget(std::string_view name) {
    if (name == "save_file") return &FuzzSaveFile;
    if (name == "prefs_file") return &FuzzPrefsFile;
    if (name == "remote_config_file") return &FuzzRemoteConfigFile;
    if (name == "startup_data") return &FuzzStartupData;
    if (name == "record_json") return &FuzzRecordJson;
    if (name == "save_fields") return &FuzzSaveFields;
    if (name == "replay_file") return &FuzzReplayFile;
    if (name == "level_data") return &FuzzLevelData;
    return nullptr;
}

}  // namespace fuzzing
