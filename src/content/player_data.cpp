/*
 * Turns characters.json and power_ups.json into a PlayerData, checking the values as they are
 * read. Load runs both readers; they share no state beyond the helpers that limit numbers and pack
 * colours. Bad data is reported through Fail on the node concerned, and the code after such a
 * check counts on Fail not returning: the skin reader, for example, calls front() on a list it has
 * already required to be non-empty.
 */
#include "content/player_data.h"

#include <algorithm>
#include <cmath>

#include "core/data/data_file.h"
#include "core/data/data_values.h"

namespace {

// Packs a colour as 0xRRGGBB and drops its alpha. Channels are clamped before scaling, so none can
// spill into its neighbour's bits, then rounded: (1, 0.5, 0) gives 255, 128, 0, which is 0xFF8000.
std::uint32_t ReadHex(const DataNode& node) {
    const platform::Color color = DataValues::ReadColor(node);
    auto channel = [](float value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
}

// Zero is within the range, so a caller that needs more must check for itself, as boardSeconds
// does.
int NonNegative(const DataNode& node, const std::string& key, int fallback, int max) {
    return node.Int(key, fallback, {0, max});
}

float Positive(const DataNode& node, const std::string& key, float fallback, float max) {
    const float value = node.Float(key, fallback, {0.0f, max});
    // The range above includes 0, which is refused here. The negated test also catches NaN, for
    // which any comparison is false, and it applies to the fallback too.
    if (!(value > 0.0f)) node[key].Fail("must be above 0");
    return value;
}

// One day, 24 * 60 * 60: the upper limit for the times in the power-up settings.
constexpr int MAX_SECONDS = 86400;

}  // namespace

// Makes a new database instead of emptying the old one, so other holders of the earlier shared
// pointer keep their list.
void PlayerData::CharactersFromData(const DataNode& root, PlayerData& data) {
    const DataNode list = root["characters"];
    if (!list.IsArray()) list.Fail("expected a list of skins");
    if (list.size() == 0) list.Fail("expected at least one skin");
    data.characters = std::make_shared<CharacterDatabase>();
    data.looks.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode entry = list[i];
        Character character;
        // The index is the position in the file, so reordering entries renumbers the skins.
        character.index = static_cast<int>(i);
        character.name = entry.String("name");
        if (character.name.empty()) entry["name"].Fail("a skin needs a name");
        character.currencyPrice = NonNegative(entry, "currencyPrice", 0, DataLimits::MAX_MONEY);
        character.rewardedAdPrice = NonNegative(entry, "rewardedAdPrice", 0, 1000);
        character.isUnlocked = entry.Bool("isUnlocked", false);
        const DataNode look = entry["look"];
        CharacterTemplates::Look skin;
        skin.shirt = ReadHex(look["shirt"]);
        skin.trousers = ReadHex(look["trousers"]);
        skin.skin = ReadHex(look["skin"]);
        skin.hair = ReadHex(look["hair"]);
        skin.hat = NonNegative(look, "hat", 0, 1000);
        // Both lists grow together, so looks[i] always belongs to characters[i].
        data.characters->characters.push_back(character);
        data.looks.push_back(skin);
    }
    // A new game wears skin 0: it must be owned from the start.
    if (!data.characters->characters.front().IsOwned(data.characters->characters.front()))
        list[0].Fail(
            "the first skin is worn by a new game and must be unlocked (isUnlocked, or rewardedAdPrice 0)");
}

// Each default in PowerUpSettings is passed as the fallback for its own key, so the defaults must
// satisfy the same limits as the file's values.
PowerUpSettings PlayerData::PowerUpsFromData(const DataNode& root) {
    PowerUpSettings settings;
    if (!root.IsObject()) root.Fail("expected an object");
    settings.firstSearchDelay = Positive(root, "firstSearchDelay", settings.firstSearchDelay, MAX_SECONDS);
    settings.boardSeconds = NonNegative(root, "boardSeconds", settings.boardSeconds, MAX_SECONDS);
    // Positive reads floats, so this whole number of seconds gets its zero check here; the two
    // respawn times may be 0.
    if (settings.boardSeconds == 0) root["boardSeconds"].Fail("must be above 0");
    settings.respawnSeconds = NonNegative(root, "respawnSeconds", settings.respawnSeconds, MAX_SECONDS);
    settings.briefcaseMoney =
        NonNegative(root, "briefcaseMoney", settings.briefcaseMoney, DataLimits::MAX_MONEY);
    settings.unseenSeconds = Positive(root, "unseenSeconds", settings.unseenSeconds, MAX_SECONDS);
    settings.movedRespawnSeconds =
        NonNegative(root, "movedRespawnSeconds", settings.movedRespawnSeconds, MAX_SECONDS);
    settings.skipItAreaDelay = Positive(root, "skipItAreaDelay", settings.skipItAreaDelay, MAX_SECONDS);
    return settings;
}

// The skins are written into data by reference because they fill two of its fields, while the
// power-ups come back as one value.
PlayerData PlayerData::Load(const std::string& assetsDir) {
    PlayerData data;
    CharactersFromData(LoadDataFile(assetsDir, "characters.json"), data);
    data.powerUps = PowerUpsFromData(LoadDataFile(assetsDir, "power_ups.json"));
    return data;
}
