/*
 * Reads items.json into the item database, the toy list of each zone and the pieces for the UI
 * icons. FromData goes through the entries once and checks them as it goes, so a bad entry ends
 * the read with an error instead of a partial result. An item's look is used twice: for a prefab
 * that holds the model with a hidden shopping bag, and as icon pieces that are kept until
 * RegisterIconModels hands them to the UI.
 */
#include "content/items_data.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/data/data_file.h"
#include "core/data/data_values.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "shop/item_color_behaviour.h"

namespace {

// ParseItemType scans these two bounds inclusively, so a type numbered outside them cannot be
// named in the data.
constexpr int FIRST_SPECIAL = -13;
constexpr int LAST_PRODUCT = 30;
// Zones are few; a larger number is a typing slip, not a level.
constexpr int MAX_ZONE = 15;

/// A pooled item comes back unwrapped: the bag a customer walked off with is for that customer only.
class ItemLookReset : public platform::Component {
public:
    void OnEnable() override {
        if (auto* looks = GetComponent<ItemColorBehaviour>()) looks->UpdateMaterial(0);
    }
};

platform::Prefab ItemModel(const std::string& name, std::vector<DataValues::ShapePart> parts,
                           std::vector<DataValues::ShapePart> bag) {
    // The builder owns its copies of both part lists, because it can run long after the caller's
    // vectors are gone.
    return platform::Prefab(
        name, [parts = std::move(parts), bag = std::move(bag)](platform::GameObject& root) {
            platform::Engine& engine = platform::Engine::Current();
            // The look is the first child: trash pieces and shelves expect the model there.
            platform::GameObject& look = engine.CreateGameObject("Look", &root.transform());
            DataValues::BuildShapeParts(look.transform(), parts);
            platform::GameObject& bagObject = engine.CreateGameObject("Bag", &root.transform());
            DataValues::BuildShapeParts(bagObject.transform(), bag);
            bagObject.SetActive(false);
            auto& looks = root.AddComponent<ItemColorBehaviour>();
            looks.items = {&look};
            looks.bagItem = &bagObject;
            root.AddComponent<ItemLookReset>();
        });
}

std::vector<DataValues::ShapePart> BagParts(float height) {
    // Nine tenths of the item height, held between 0.8 and 2: a height of 2 gives 1.8, 0.5 is
    // raised to 0.8 and 5 is cut to 2.
    const float h = std::clamp(height * 0.9f, 0.8f, 2.0f);
    DataValues::ShapePart body;
    body.shape = platform::MeshShape::RoundedBox;
    body.size = {1.0f, h, 0.6f};
    body.center = {0.0f, h / 2.0f, 0.0f};
    body.cornerRadius = 0.06f;
    body.material = platform::Material::Create("Shopping Bag", platform::Color::FromHex(0xD9B38C));
    // Starts as a copy of the body and is 0.02 larger in width and depth, so its faces stand just
    // outside the bag's and do not coincide with them. With h at 1.8 its centre is at 1.26.
    DataValues::ShapePart band = body;
    band.shape = platform::MeshShape::Box;
    band.size = {1.02f, 0.18f, 0.62f};
    band.center = {0.0f, h * 0.7f, 0.0f};
    band.material = platform::Material::Create("Shopping Bag Band", platform::Color::FromHex(0xE8543F));
    return {body, band};
}

}  // namespace

std::optional<Item::Type> ItemsData::ParseItemType(const std::string& name) {
    // Unknown is compared before the scan, so its name gives Unknown even if another value in the
    // range had the same text.
    if (name == ItemTypeName(Item::Type::Unknown)) return Item::Type::Unknown;
    for (int value = FIRST_SPECIAL; value <= LAST_PRODUCT; ++value)
        if (ItemTypeName(static_cast<Item::Type>(value)) == name) return static_cast<Item::Type>(value);
    return std::nullopt;
}

ItemsData ItemsData::FromData(const DataNode& root) {
    ItemsData data;
    data.database = std::make_shared<ItemsDatabase>();
    const DataNode list = root["items"];
    if (!list.IsArray() || list.size() == 0) list.Fail("expected a non-empty array of items");
    std::set<Item::Type> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode entry = list[i];
        const DataNode typeNode = entry["itemType"];
        const auto type = ParseItemType(typeNode.AsString());
        if (!type || *type == Item::Type::Unknown || *type == Item::Type::None)
            typeNode.Fail("unknown item type \"" + typeNode.AsString() + "\"");
        // insert reports false when the type is already in the set, which catches a repeat
        // anywhere in the list, not just next to the first.
        if (!seen.insert(*type).second)
            typeNode.Fail("item type \"" + typeNode.AsString() + "\" is listed twice");

        auto item = std::make_shared<Item>();
        item->itemType = *type;
        item->icon = entry.String("icon");
        item->modelHeight = entry.Float("modelHeight", {0.0f, 20.0f});
        // The range above lets 0 through, so the lower bound is made exclusive here.
        if (item->modelHeight <= 0.0f) entry["modelHeight"].Fail("the height must be above 0");
        // A customer pays the reward times the profit multiplier (twice for a VIP): the sum must stay money.
        item->rewardAmount = entry.Int("rewardAmount", {0, 1'000'000});
        if (auto look = entry.Optional("look")) {
            const std::string name = typeNode.AsString();
            const std::vector<DataValues::ShapePart> parts = DataValues::ReadShapeParts(*look, name);
            item->model = ItemModel(name, parts, BagParts(item->modelHeight));
            // A part without a material is drawn white in the icon.
            std::vector<platform::IconPiece> pieces;
            for (const DataValues::ShapePart& part : parts)
                pieces.push_back({part.shape, part.center, part.size, part.rotation,
                                  part.material ? part.material->color() : platform::Color::white()});
            if (!item->icon.empty()) data.iconModels.emplace_back(item->icon, std::move(pieces));
        }

        if (auto zoneNode = entry.Optional("zone")) {
            const int zone = zoneNode->AsInt({0, MAX_ZONE});
            // The model is set only from a look, so this check relies on the look having been read
            // first.
            if (!item->model) entry.Fail("a toy sold in a zone needs a \"look\"");
            if (static_cast<int>(*type) < 0)
                zoneNode->Fail("only products (types 0 and up) are sold on racks");
            // Grows the list just far enough: zone 3 in an empty list makes four entries, with 0
            // to 2 left empty unless other items fill them.
            if (data.zoneToys.size() <= static_cast<std::size_t>(zone)) data.zoneToys.resize(zone + 1);
            data.zoneToys[static_cast<std::size_t>(zone)].push_back(*type);
        }
        data.database->items.push_back(std::move(item));
    }
    return data;
}

void ItemsData::RegisterIconModels() const {
    for (const auto& [icon, pieces] : iconModels) platform::IconModels::Register(icon, pieces);
}

ItemsData ItemsData::Load(const std::string& assetsDir) {
    return FromData(LoadDataFile(assetsDir, "items.json"));
}
