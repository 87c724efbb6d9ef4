/*
 * Builds the shop's stations from primitive shapes and wires the game components to them.
 * TemplateOf wraps a layout in a prefab recipe that picks the builder by station kind. A typical
 * builder makes a "Graphics" child with the visible pieces and the solid, adds child objects for
 * zones, slots and money, then adds the behaviour and gives it pointers to those children. Larger
 * stations reuse smaller builders, as a rack does with its dispenser and money pile. In local
 * space the working side of most stations faces negative z. Queues and the billing canvas have
 * builders of their own, outside TemplateOf.
 */
#include "content/level/station_templates.h"

#include "platform/ui/icon_models.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/level/level_look.h"
#include "customers/bill_display.h"
#include "customers/customer_activity_behaviour.h"
#include "customers/lobby_machine.h"
#include "customers/queue_manager.h"
#include "customers/stall_queue_manager.h"
#include "economy/money_stack_behaviour.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/animator.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shop/dispenser_building.h"
#include "shop/interactable_zone_behaviour.h"
#include "shop/item_details.h"
#include "shop/product_counter.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "shop/trash_bin_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "tables/table_behaviour.h"
#include "tables/waiting_indicator_behaviour.h"

using platform::GameObject;
using platform::MeshShape;
using platform::Transform;
using platform::Vector3;

namespace {

/// The word on the cashier post's floor plate (white while nobody serves, green while served).
constexpr unsigned POST_WORD_COLOUR = 0x1D3557;

// Creates an empty object under the parent and places it in the parent's local space, so it
// follows when the station is moved or turned. The builders keep the addresses of such children in
// their components.
GameObject& Child(GameObject& parent, const std::string& name, const Vector3& local = Vector3(0.0f)) {
    GameObject& object = parent.engine().CreateGameObject(name, &parent.transform());
    object.transform().SetLocalPosition(local);
    return object;
}

// Adds a volume that reports contact without blocking anyone. Callers pass a centre at half the
// height, for example height 3 with centre 1.5, so that the volume starts at floor level. Unlike
// Obstacle it does not ask for the walkable mesh to be cut.
platform::BoxCollider& Trigger(GameObject& object, const Vector3& size, const Vector3& center) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
    return box;
}

/// A solid that the walkable mesh is cut around, so people walk round the station.
void Obstacle(GameObject& object, const Vector3& size, const Vector3& center) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.size = size;
    box.center = center;
    box.carvesNavMesh = true;
}

// Copies the purchase fields shared by the station types built on TableBehaviour and sets a pad of
// 100 by 100. A station that wants another pad size must set it after this call, as Table and
// HrDesk do, or the value is overwritten.
void CopyPurchaseValues(TableBehaviour& table, const StationLayout& layout) {
    table.priceAmount = layout.price;
    table.objectName = layout.name;
    table.isPermanentOpened = layout.isPermanentOpened;
    table.isOpenedOnRewarded = layout.isOpenedOnRewarded;
    table.purchaseZonePosition = layout.padOffset;
    table.purchaseZoneSize = {100.0f, 100.0f};
}

// Packs a colour into 0xRRGGBB for LevelLook and drops the alpha. Clamping stops a channel above 1
// from spilling into its neighbour, and adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128,
// which is 0x80.
std::uint32_t Hex(const platform::Color& c) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

/// A small stand-in of the toy for signs and machine windows: a ball and a box in the toy's colour.
void ToySign(Transform& parent, Item::Type item, const Vector3& at, float scale) {
    // The offsets are multiplied by the scale along with the sizes, so the sign keeps its
    // proportions. The toy pieces sit at smaller z than the board, on its front.
    const std::uint32_t colour = LevelLook::ItemColour(static_cast<int>(item));
    LevelLook::Piece(parent, "SignBoard", at, MeshShape::RoundedBox, Vector3(2.6f, 1.6f, 0.2f) * scale,
                     LevelLook::Colour(0xFFFFFF), 0.2f);
    LevelLook::Piece(parent, "SignToy", at + Vector3(-0.45f, 0.0f, -0.2f) * scale, MeshShape::Sphere,
                     Vector3(1.0f) * scale, LevelLook::Colour(colour));
    LevelLook::Piece(parent, "SignToyBox", at + Vector3(0.6f, -0.1f, -0.2f) * scale, MeshShape::RoundedBox,
                     Vector3(0.8f) * scale, LevelLook::Colour(colour), 0.15f);
}

/// A rack's upgrade pad in pad units (2.4 world units): the shop's aisles leave little room.
constexpr float RACK_UPGRADE_PAD_SIZE = 40.0f;

/// The dressing of a rack at upgrade `level`: each level shows all of the one before and one thing more
/// (a top trim, an awning, a row of lights, a gilded frame with a star), so a bought level is seen from
/// across the shop.
GameObject& RackTrim(Transform& model, int level, std::uint32_t body) {
    GameObject& trim =
        model.gameObject().engine().CreateGameObject("Upgrade" + std::to_string(level), &model);
    // The crest is part of each level's trim. It takes the rack's own colour up to level 2 and
    // turns gold from level 3.
    LevelLook::Piece(trim.transform(), "Crest", {0.0f, 3.95f, 0.95f}, MeshShape::Box, {6.2f, 0.2f, 0.4f},
                     LevelLook::Colour(level >= 3 ? 0xFFD700 : body));
    // The tests use "at least", which is what makes the levels build on each other. A level above
    // 3 passes the same tests as level 3 and looks the same. Six stripes, each 1 unit wide and
    // centred from -2.5 to 2.5, cover the rack's 6 units without gaps.
    if (level >= 1)
        for (int stripe = 0; stripe < 6; ++stripe)
            LevelLook::Piece(trim.transform(), "Awning", {-2.5f + static_cast<float>(stripe), 4.15f, -0.1f},
                             MeshShape::Box, {1.0f, 0.15f, 2.4f},
                             LevelLook::Colour(stripe % 2 ? 0xFFFFFF : body));
    // Seven bulbs at steps of 0.9 run from -2.7 to 2.7, centred over the rack, with the two
    // colours alternating.
    if (level >= 2)
        for (int bulb = 0; bulb < 7; ++bulb)
            LevelLook::Piece(trim.transform(), "Light",
                             {-2.7f + 0.9f * static_cast<float>(bulb), 3.9f, -1.25f}, MeshShape::Sphere,
                             Vector3(0.3f), LevelLook::Colour(bulb % 2 ? 0xFFD93D : 0xFF6B6B));
    if (level >= 3) {
        for (float side : {-1.0f, 1.0f})
            LevelLook::Piece(trim.transform(), "Gilt", {side * 3.05f, 2.0f, 0.0f}, MeshShape::Box,
                             {0.12f, 3.9f, 2.3f}, LevelLook::Colour(0xFFD700));
        LevelLook::Piece(trim.transform(), "Star", {2.6f, 5.0f, 0.9f}, MeshShape::Sphere, Vector3(0.7f),
                         LevelLook::Colour(0xFFD700));
    }
    // Only the trim of level 0 starts visible. As each trim already holds everything from the
    // levels below, just one needs to be active at a time.
    trim.SetActive(level == 0);
    return trim;
}

}  // namespace

// The band is a little thicker and deeper than the note (0.22 against 0.2 and 0.92 against 0.9),
// so it stands out on both faces instead of sharing a surface with them.
platform::Prefab StationTemplates::Bill() {
    return platform::Prefab("Bill", [](GameObject& root) {
        LevelLook::Shape(root, MeshShape::RoundedBox, {1.6f, 0.2f, 0.9f}, LevelLook::Colour(0x3FAE49),
                         Vector3(0.0f), 0.08f);
        LevelLook::Piece(root.transform(), "Band", {0.0f, 0.0f, 0.0f}, MeshShape::Box, {0.35f, 0.22f, 0.92f},
                         LevelLook::Colour(0xE9F5DB));
    });
}

// Makes the root a money pile with columns * rows * layers holders, one per visible bill position.
// The rack's call with 1, 2 and 8 gives 16 holders, the cash desk's with 2, 3 and 8 gives 48. The
// trigger has a fixed size, while the mat grows with the columns and rows.
MoneyStackBehaviour& StationTemplates::MoneyPile(GameObject& root, int columns, int rows, int layers) {
    Trigger(root, {3.5f, 3.0f, 3.5f}, {0.0f, 1.5f, 0.0f});
    auto& pile = root.AddComponent<MoneyStackBehaviour>();
    pile.moneyPrefab = Bill();
    LevelLook::Piece(
        root.transform(), "Mat", {0.0f, 0.02f, 0.0f}, MeshShape::RoundedBox,
        {1.8f * static_cast<float>(columns) + 0.4f, 0.04f, 1.0f * static_cast<float>(rows) + 0.4f},
        LevelLook::Colour(0xB7E4C7), 0.2f);
    // Layers are the outer loop, so the holder list runs from the floor upwards: a whole layer is
    // listed before the next begins. Swapping the loops would make a pile filled in list order
    // grow as separate towers.
    for (int layer = 0; layer < layers; ++layer)
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                // Columns and rows are centred on the root. Two columns land at x -0.9 and 0.9, a
                // single one at 0. Layers start at 0.15 and rise by 0.32, a little more than a
                // bill's thickness.
                GameObject& holder =
                    Child(root, "Holder",
                          {(static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * 1.8f,
                           0.15f + 0.32f * static_cast<float>(layer),
                           (static_cast<float>(row) - 0.5f * static_cast<float>(rows - 1)) * 1.0f});
                pile.stackElementsHolders.push_back(&holder.transform());
            }
    return pile;
}

// Builds the machine with its tray and pick-up zone towards negative z and returns the component
// on the root. The slot count sets how many item points are made; with 0 the spawn object stays
// without points.
DispenserBuilding& StationTemplates::Dispenser(GameObject& root, Item::Type item, int slots,
                                               std::uint32_t colour) {
    const std::uint32_t toy = LevelLook::ItemColour(static_cast<int>(item));
    GameObject& model = Child(root, "Graphics");
    LevelLook::Shape(model, MeshShape::RoundedBox, {3.4f, 4.2f, 2.6f}, LevelLook::Colour(colour),
                     {0.0f, 2.1f, 0.0f}, 0.3f);
    LevelLook::Piece(model.transform(), "Window", {0.0f, 2.9f, -1.31f}, MeshShape::Box, {2.4f, 1.6f, 0.05f},
                     LevelLook::Colour(0xDFF6FF));
    for (int i = 0; i < 3; ++i)
        LevelLook::Piece(model.transform(), "Goods", {-0.7f + 0.7f * static_cast<float>(i), 2.8f, -1.0f},
                         MeshShape::Sphere, {0.6f, 0.6f, 0.6f}, LevelLook::Colour(toy));
    LevelLook::Piece(model.transform(), "Tray", {0.0f, 1.0f, -1.9f}, MeshShape::RoundedBox,
                     {3.2f, 0.2f, 1.6f}, LevelLook::Colour(0x555B6E), 0.08f);
    // The solid covers the cabinet but not the tray, and it sits on the graphics object rather
    // than on the root.
    Obstacle(model, {3.4f, 4.0f, 2.6f}, {0.0f, 2.0f, 0.0f});

    // Placed just above the tray, whose upper face is at 1.0 + 0.1 = 1.1. The item points are its
    // children, so their positions are relative to the tray.
    GameObject& spawn = Child(root, "ItemSpawn", {0.0f, 1.2f, -1.9f});
    for (int i = 0; i < slots; ++i) {
        // Points fill rows of three from left to right, then go up a layer. Slot 4 has column 1
        // and layer 1, which puts it at x 0 and 0.9 above the first layer.
        const int column = i % 3;
        const int layer = i / 3;
        Child(spawn, "Point",
              {-1.0f + 1.0f * static_cast<float>(column), 0.9f * static_cast<float>(layer), 0.0f});
    }
    // With a depth of 2.6 the zone spans z from -4.5 to -1.9. The cabinet's solid ends at -1.3, so
    // the zone lies wholly on ground that can be walked on.
    GameObject& zoneObject = Child(root, "PickUpZone", {0.0f, 0.0f, -3.2f});
    Trigger(zoneObject, {3.6f, 3.0f, 2.6f}, {0.0f, 1.5f, 0.0f});
    LevelLook::Piece(zoneObject.transform(), "Marker", {0.0f, 0.03f, 0.0f}, MeshShape::RoundedBox,
                     {3.2f, 0.05f, 2.2f}, LevelLook::Colour(0xFFFFFF), 0.4f);

    auto& dispenser = root.AddComponent<DispenserBuilding>();
    dispenser.itemType = item;
    // Both graphics fields point at the same object, so a change made through one is seen through
    // the other.
    dispenser.graphicsObject = &model;
    dispenser.graphicsGameObject = &model;
    dispenser.itemSpawnPosition = &spawn.transform();
    // The zone component goes on the child that carries the trigger, while the dispenser on the
    // root keeps a pointer to it.
    dispenser.interactableZoneBehaviour = &zoneObject.AddComponent<InteractableZoneBehaviour>();
    GameObject& sign = Child(root, "WaitingIndicator", {0.0f, 5.2f, -1.0f});
    sign.transform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    sign.transform().SetLocalScale(Vector3(0.02f));
    dispenser.waitingIndicatorBehaviour = &WaitingIndicatorBehaviour::Build(sign);
    // A default name taken from the item type. Rack replaces it when its own name allows.
    dispenser.objectName = ItemTypeName(item) + " Dispenser";
    return dispenser;
}

// Builds the rack together with its money pile and its dispenser. Both are children of the rack,
// so the offsets in the layout are relative to it and turn with it.
StoreStallBehaviour& StationTemplates::Rack(GameObject& root, const StationLayout& layout) {
    const std::uint32_t body = Hex(layout.color);
    GameObject& model = Child(root, "Graphics");
    LevelLook::Shape(model, MeshShape::RoundedBox, {6.0f, 0.5f, 2.2f}, LevelLook::Colour(body),
                     {0.0f, 0.25f, 0.0f}, 0.15f);
    LevelLook::Piece(model.transform(), "Back", {0.0f, 2.0f, 0.95f}, MeshShape::Box, {6.0f, 3.8f, 0.3f},
                     LevelLook::Colour(body));
    for (float side : {-1.0f, 1.0f})
        LevelLook::Piece(model.transform(), "Side", {side * 2.9f, 2.0f, 0.0f}, MeshShape::Box,
                         {0.25f, 3.8f, 2.2f}, LevelLook::Colour(body));
    for (int board = 0; board < 3; ++board)
        LevelLook::Piece(model.transform(), "Board", {0.0f, 0.55f + 1.2f * static_cast<float>(board), 0.0f},
                         MeshShape::Box, {5.6f, 0.15f, 2.0f}, LevelLook::Colour(0xFFF3E0));
    ToySign(model.transform(), layout.item, {0.0f, 4.7f, 0.6f}, 1.0f);
    Obstacle(model, {6.0f, 3.8f, 2.2f}, {0.0f, 1.9f, 0.0f});

    GameObject& shelf = Child(root, "Shelf");
    auto& rack = root.AddComponent<StoreStallBehaviour>();
    CopyPurchaseValues(rack, layout);
    rack.graphicsObject = &model;
    // Both container fields refer to the one shelf object, so stock placed through either ends up
    // under the same parent.
    rack.storageContainer = rack.storageContainerTea = &shelf.transform();
    // Rounds up so that three boards are always enough. With 7 slots perBoard is (7 + 2) / 3 = 3,
    // and the boards hold 3, 3 and 1. With 0 slots perBoard is 0, but the loop body that divides
    // by it never runs.
    const int perBoard = (layout.shelfSlots + 2) / 3;
    for (int i = 0; i < layout.shelfSlots; ++i) {
        const int board = i / perBoard;
        const int column = i % perBoard;
        // Splits 5 units of board evenly and puts each slot in the middle of its share. With 3 per
        // board the share is about 1.67, giving x of about -1.67, 0 and 1.67. The list runs along
        // the lowest board first, then upwards.
        const float spread = 5.0f / static_cast<float>(perBoard);
        GameObject& slot = Child(root, "Slot",
                                 {-2.5f + spread * (static_cast<float>(column) + 0.5f),
                                  0.65f + 1.2f * static_cast<float>(board), -0.2f});
        rack.positions.push_back(&slot.transform());
    }
    // Each price buys one step, so the number of prices is also the highest level. Three prices
    // mean levels 0 to 3.
    rack.upgradePrices = layout.upgradePrices;
    rack.maxUpgradeLevel = static_cast<int>(layout.upgradePrices.size());
    // The loop includes the highest level, so there is one trim more than there are prices and
    // upModel can be indexed by level. A rack without prices gets no trims at all, not even the
    // crest of level 0.
    if (!layout.upgradePrices.empty())
        for (int level = 0; level <= rack.maxUpgradeLevel; ++level)
            rack.upModel.push_back(&RackTrim(model.transform(), level, body));
    // The pad's anchor is made even when there are no upgrade prices, so the transform pointer is
    // set for racks of both sorts.
    GameObject& upgrade = Child(root, "UpgradeZone", layout.upgradePadOffset);
    rack.upgradeZoneTransform = &upgrade.transform();
    rack.upgradeZoneSize = {RACK_UPGRADE_PAD_SIZE, RACK_UPGRADE_PAD_SIZE};
    // The player stocks the rack by walking up to its front.
    Trigger(root, {7.0f, 3.0f, 3.0f}, {0.0f, 1.5f, -2.4f});

    // Beside the head of the queue, where the paying customer stands.
    GameObject& pile = Child(root, "MoneyPile", {-2.9f, 0.0f, -2.8f});
    rack.moneyStackBehaviour = &MoneyPile(pile, 1, 2, 8);

    GameObject& dispenserObject = Child(root, "Dispenser", layout.dispenserOffset);
    // The dispenser comes back named after its item type and is then renamed from the rack. "Bear
    // Rack" becomes "Bear Dispenser". A name without that ending, or one that is nothing but the
    // ending, leaves the item's name in place.
    rack.dispenser = &Dispenser(dispenserObject, layout.item, layout.dispenserSlots, 0x7FB3D5);
    // The dispenser goes by the rack's own name, which the level gives, not by the toy's identifier.
    if (const std::string rackSuffix = " Rack";
        layout.name.size() > rackSuffix.size() && layout.name.ends_with(rackSuffix))
        rack.dispenser->objectName =
            layout.name.substr(0, layout.name.size() - rackSuffix.size()) + " Dispenser";
    LevelLook::Label(root.transform(), layout.name, {0.0f, 6.2f, 0.6f}, 0x3B2A4A);
    return rack;
}

// Builds the desk, its money pile, the serving post and the cashier for hire, then links counter,
// cashier and worker to each other. The post and the pad for hiring are placed by separate layout
// offsets.
TakeawayCounterBehaviour& StationTemplates::CashDesk(GameObject& root, const StationLayout& layout) {
    GameObject& model = Child(root, "Graphics");
    LevelLook::Shape(model, MeshShape::RoundedBox, {7.0f, 2.4f, 2.4f}, LevelLook::Colour(Hex(layout.color)),
                     {0.0f, 1.2f, 0.0f}, 0.3f);
    LevelLook::Piece(model.transform(), "Top", {0.0f, 2.5f, 0.0f}, MeshShape::RoundedBox, {7.4f, 0.25f, 2.8f},
                     LevelLook::Colour(0xFFF3E0), 0.12f);
    LevelLook::Piece(model.transform(), "Till", {1.8f, 3.1f, 0.3f}, MeshShape::RoundedBox, {1.6f, 1.0f, 1.2f},
                     LevelLook::Colour(0x3D405B), 0.15f);
    LevelLook::Piece(model.transform(), "Screen", {1.8f, 3.9f, 0.6f}, MeshShape::Box, {1.2f, 0.8f, 0.1f},
                     LevelLook::Colour(0x9BF6FF));
    LevelLook::Piece(model.transform(), "Bag", {-2.0f, 3.2f, 0.0f}, MeshShape::RoundedBox, {1.2f, 1.4f, 0.8f},
                     LevelLook::Colour(0xF4A261), 0.2f);
    Obstacle(model, {7.0f, 2.5f, 2.4f}, {0.0f, 1.25f, 0.0f});
    LevelLook::Label(model.transform(), "CASH", {0.0f, 5.2f, 0.0f}, 0x2B9348, 0.06f);

    // The shelf stands on the desk's left end, at about the height of the top, where the bag is
    // drawn.
    GameObject& shelf = Child(root, "Shelf", {-2.0f, 2.6f, 0.0f});
    auto& counter = root.AddComponent<TakeawayCounterBehaviour>();
    CopyPurchaseValues(counter, layout);
    counter.graphicsObject = &model;
    counter.storageContainerTea = &shelf.transform();

    // The mat of a pile 2 columns wide is 4 units across, so from x -5.5 it reaches to -3.5,
    // exactly where the desk's solid begins. More columns would push it under the desk.
    GameObject& pile = Child(root, "MoneyPile", {-5.5f, 0.0f, -1.5f});
    counter.moneyStackBehaviour = &MoneyPile(pile, 2, 3, 8);

    // The post: the player stands behind the desk to serve.
    GameObject& post = Child(root, "CashierPost", layout.cashierOffset);
    // The trigger and the Cashier component share the post object, so the component sits where the
    // contact is reported.
    Trigger(post, {3.0f, 3.0f, 2.6f}, {0.0f, 1.5f, 0.0f});
    Cashier& cashier = post.AddComponent<Cashier>();
    GameObject& canvas = platform::UIFactory::CreateCanvas("PostCanvas", 0, platform::RenderMode::WorldSpace,
                                                           &post.transform());
    canvas.transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    canvas.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    canvas.transform().SetLocalScale(Vector3(0.03f));
    // At a scale of 0.03 the plate measures 3.0 by 2.58 world units, which matches the trigger's
    // 3.0 by 2.6 footprint. Change the two together, or the plate will no longer show where
    // serving works.
    canvas.GetComponent<platform::RectTransform>()->sizeDelta = {100.0f, 86.0f};
    platform::Image& border = platform::UIFactory::CreateImage("Border", canvas.transform(), "pad_border",
                                                               CashierWorkerBehaviour::BORDER_IDLE);
    border.rectTransform()->Stretch();
    border.raycastTarget = false;
    // A pale plate on the light floor is easily walked past: the spot says what it is for.
    platform::Text& word = platform::UIFactory::CreateText("Word", canvas.transform(), "SERVE", 30,
                                                           platform::TextAnchor::MiddleCenter);
    word.color = platform::Color::FromHex(POST_WORD_COLOUR);
    word.fontStyle = platform::Text::FontStyle::Bold;
    word.rectTransform()->Stretch();

    // The hired cashier gets an object of its own at the same offset as the post, so the worker
    // stands exactly where the player would serve.
    GameObject& hire = Child(root, "CashierWorker", layout.cashierOffset);
    GameObject& cashierModel =
        LevelLook::Person(hire.transform(), "Cashier", 0x2B9348, 0x1D3557, 0xC68642, 0x111111, 1);
    cashierModel.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& worker = hire.AddComponent<CashierWorkerBehaviour>();
    worker.graphicsObject = &cashierModel;
    worker.borderImage = &border;
    worker.priceAmount = layout.cashierPrice;
    worker.objectName = "Cashier";
    GameObject& hirePad = Child(root, "CashierPad", layout.cashierPadOffset);
    // The pad is given to the worker both as an object and as an offset. Both come from
    // cashierPadOffset and have to stay equal.
    worker.purchaseZoneTransform = &hirePad.transform();
    worker.purchaseZonePosition = layout.cashierPadOffset;
    // The post knows its worker, and the counter knows both. The worker also holds the post's
    // border image, so the plate can be recoloured from there.
    cashier.cashierWorker = &worker;
    counter.cashier = &cashier;
    counter.cashierWorker = &worker;
    return counter;
}

// Builds the bill card above a desk and returns its canvas still hidden, so whoever uses it must
// activate it. The queue pointer is stored in the display as given and is not owned by it.
GameObject& StationTemplates::BillingCanvas(GameObject& desk, QueueManager* queue) {
    using namespace platform;
    GameObject& canvas =
        UIFactory::CreateCanvas("BillingCanvas", 0, RenderMode::WorldSpace, &desk.transform());
    canvas.transform().SetLocalPosition({0.0f, 7.2f, 0.0f});
    // Upright towards the camera whichever way the desk is turned.
    canvas.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    // 180 by 120 canvas units at 0.03 make a card of 5.4 by 3.6 world units over a desk that is
    // not scaled.
    canvas.transform().SetLocalScale(Vector3(0.03f));
    canvas.GetComponent<RectTransform>()->sizeDelta = {180.0f, 120.0f};
    Image& card = UIFactory::CreateImage("Card", canvas.transform(), "panel_bill_white");
    card.rectTransform()->Stretch();
    card.raycastTarget = false;
    Image& icon = UIFactory::CreateImage("Icon", card.transform(), "icon_cash");
    // Anchored to the middle of the card's left edge, so the icon's x of 40 is counted from that
    // edge rather than from the centre.
    icon.rectTransform()->SetAnchors({0.0f, 0.5f});
    icon.rectTransform()->anchoredPosition = {40.0f, 14.0f};
    icon.rectTransform()->sizeDelta = {56.0f, 56.0f};
    icon.raycastTarget = false;
    // The text starts empty because there is no amount yet; BillDisplay receives the pointer
    // below.
    Text& amount = UIFactory::CreateText("Amount", card.transform(), "", 44, TextAnchor::MiddleLeft);
    amount.rectTransform()->anchoredPosition = {30.0f, 14.0f};
    amount.rectTransform()->sizeDelta = {110.0f, 60.0f};
    amount.fontStyle = Text::FontStyle::Bold;
    amount.color = Color::FromHex(0x2E7D32);
    Image& back = UIFactory::CreateImage("Bar", card.transform(), "bar_back_grey");
    back.rectTransform()->anchoredPosition = {0.0f, -34.0f};
    back.rectTransform()->sizeDelta = {150.0f, 18.0f};
    back.raycastTarget = false;
    Image& fill = UIFactory::CreateImage("Fill", back.transform(), "bar_fill_green");
    fill.rectTransform()->Stretch();
    // The bar is drawn as a horizontal part of the full image. It stays stretched over its back
    // plate and only the fill amount changes, starting at 0 for an empty bar.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.SetFillAmount(0.0f);
    fill.raycastTarget = false;
    auto& bill = canvas.AddComponent<BillDisplay>();
    bill.queue = queue;
    bill.amount = &amount;
    bill.fill = &fill;
    // Hidden only after the display has all its pointers, so it is complete when it is first
    // shown.
    canvas.SetActive(false);
    return canvas;
}

// The behaviour sits on the "DropZone" child, not on the root. The returned component's own object
// is therefore the zone, and a caller that wants to move the whole bin must use the root it passed
// in.
TrashBinBehaviour& StationTemplates::TrashBin(GameObject& root, const StationLayout& layout) {
    LevelLook::Shape(root, MeshShape::Cylinder, {2.4f, 2.8f, 2.4f}, LevelLook::Colour(Hex(layout.color)),
                     {0.0f, 1.4f, 0.0f});
    LevelLook::Piece(root.transform(), "Lid", {0.0f, 2.95f, 0.0f}, MeshShape::Cylinder, {2.7f, 0.3f, 2.7f},
                     LevelLook::Colour(0x2F3E46));
    LevelLook::Piece(root.transform(), "Mark", {0.0f, 1.6f, -1.21f}, MeshShape::Box, {1.0f, 1.0f, 0.05f},
                     LevelLook::Colour(0xFFFFFF));
    Obstacle(root, {2.4f, 2.8f, 2.4f}, {0.0f, 1.4f, 0.0f});
    // Marks a point inside the cylinder, which is 2.8 high, and serves as the container for what
    // is thrown away.
    GameObject& inside = Child(root, "Inside", {0.0f, 2.0f, 0.0f});
    // The zone spans z from -3.4 to -1.0, while the bin's solid ends at -1.2. It therefore starts
    // just inside the bin and is entered from the front.
    GameObject& volume = Child(root, "DropZone", {0.0f, 0.0f, -2.2f});
    Trigger(volume, {3.0f, 3.0f, 2.4f}, {0.0f, 1.5f, 0.0f});
    auto& bin = volume.AddComponent<TrashBinBehaviour>();
    bin.container = &inside.transform();
    LevelLook::Label(root.transform(), "TRASH", {0.0f, 4.0f, 0.0f}, 0x2F3E46, 0.04f);
    return bin;
}

// Takes only the item and the colour from the layout. The price, name and pad values are not
// copied, since this component does not go through CopyPurchaseValues.
ProductCounter& StationTemplates::SelfServiceCounter(GameObject& root, const StationLayout& layout) {
    // Height of the cabinet. The top plate, mat, solid and spawn point are all derived from it, so
    // the counter can be made taller by changing this one value.
    constexpr float TOP = 2.2f;
    GameObject& model = Child(root, "Graphics");
    LevelLook::Shape(model, MeshShape::RoundedBox, {3.6f, TOP, 2.4f}, LevelLook::Colour(Hex(layout.color)),
                     {0.0f, TOP * 0.5f, 0.0f}, 0.2f);
    LevelLook::Piece(model.transform(), "Top", {0.0f, TOP + 0.1f, 0.0f}, MeshShape::RoundedBox,
                     {4.0f, 0.2f, 2.8f}, LevelLook::Colour(0xFFFFFF), 0.08f);
    LevelLook::Piece(model.transform(), "Mat", {0.0f, TOP + 0.22f, 0.0f}, MeshShape::Cylinder,
                     {1.6f, 0.05f, 1.6f}, LevelLook::Colour(0xFFC8DD));
    Obstacle(model, {4.0f, TOP, 2.8f}, {0.0f, TOP * 0.5f, 0.0f});
    LevelLook::Label(root.transform(), "SELF SERVICE", {0.0f, 5.2f, 0.0f}, 0x2F3E46, 0.035f);

    // The player sets toys down from any side.
    GameObject& zoneObject = Child(root, "DropZone");
    // Larger than the solid by 1 unit at the left and right and by 1.2 at front and back, which
    // leaves a strip around the counter where the player can stand and be noticed.
    Trigger(zoneObject, {6.0f, 3.0f, 5.2f}, {0.0f, 1.5f, 0.0f});
    GameObject& sign = Child(root, "WaitingIndicator", {0.0f, 4.2f, 0.0f});
    sign.transform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    sign.transform().SetLocalScale(Vector3(0.02f));

    auto& counter = root.AddComponent<ProductCounter>();
    counter.itemType = layout.item;
    counter.interactableZoneBehaviour = &zoneObject.AddComponent<InteractableZoneBehaviour>();
    counter.waitingIndicatorBehaviour = &WaitingIndicatorBehaviour::Build(sign);
    // This is a position and not an object. At 2.45 it lies just above the mat, whose upper face
    // is at 2.2 + 0.22 + 0.025 = 2.445.
    counter.cupSpawnPosition = {0.0f, TOP + 0.25f, 0.0f};
    return counter;
}

// Builds a table with two or four chairs and gives the component matching lists of seats and item
// spots. The component is added while the root is switched off, so the order of the steps at the
// end matters.
TableBehaviour& StationTemplates::Table(GameObject& root, const StationLayout& layout) {
    constexpr float TOP = 1.9f;
    // The top is wide enough for the trash laid on it; chairs stand on the walkable floor at its sides.
    constexpr float TOP_WIDTH = 3.2f;
    constexpr float CHAIR_DISTANCE = 2.9f;
    // FourChairs gives the long top with two chairs along each side. Any other table type gets the
    // square top with one chair per side.
    const bool big = layout.tableType == TableType::FourChairs;
    const float length = big ? 4.4f : TOP_WIDTH;
    GameObject& model = Child(root, "Graphics");
    LevelLook::Piece(model.transform(), "Top", {0.0f, TOP, 0.0f}, MeshShape::RoundedBox,
                     {TOP_WIDTH, 0.25f, length}, LevelLook::Colour(Hex(layout.color)), 0.1f);
    LevelLook::Piece(model.transform(), "Leg", {0.0f, TOP * 0.5f, 0.0f}, MeshShape::Cylinder,
                     {0.6f, TOP, 0.6f}, LevelLook::Colour(0x5C4033));
    // Only the table top's footprint is solid. The chairs get no solids, so customers can walk up
    // to them.
    Obstacle(model, {TOP_WIDTH, TOP, length}, {0.0f, TOP * 0.5f, 0.0f});
    GameObject& top = Child(model, "Storage", {0.0f, TOP + 0.1f, 0.0f});

    // Chairs on the left and right sides, facing the table: one each, or two each along a big table.
    std::vector<Vector3> seats;
    for (float side : {-1.0f, 1.0f}) {
        // Seats are listed with the left side first. On a big table that is (-2.9, -1.1), (-2.9,
        // 1.1), (2.9, -1.1) and (2.9, 1.1) as x and z; a small one has just (-2.9, 0) and (2.9,
        // 0).
        if (big)
            for (float along : {-1.1f, 1.1f}) seats.push_back({side * CHAIR_DISTANCE, 0.0f, along});
        else
            seats.push_back({side * CHAIR_DISTANCE, 0.0f, 0.0f});
    }
    // Both lists are filled in the same pass, so index i in one belongs to index i in the other:
    // the customer on chair i has item spot i.
    std::vector<Transform*> chairs, items;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        GameObject& chair = Child(model, "Chair" + std::to_string(i), seats[i]);
        chair.transform().SetLocalEulerAngles({0.0f, seats[i].x < 0.0f ? 90.0f : -90.0f, 0.0f});
        LevelLook::Piece(chair.transform(), "ChairSeat", {0.0f, 1.0f, 0.0f}, MeshShape::RoundedBox,
                         {1.2f, 0.2f, 1.2f}, LevelLook::Colour(0xF4A261), 0.08f);
        LevelLook::Piece(chair.transform(), "ChairBack", {0.0f, 1.8f, 0.55f}, MeshShape::RoundedBox,
                         {1.2f, 1.4f, 0.15f}, LevelLook::Colour(0xE76F51), 0.05f);
        LevelLook::Piece(chair.transform(), "ChairLeg", {0.0f, 0.5f, 0.0f}, MeshShape::Box,
                         {0.2f, 1.0f, 0.2f}, LevelLook::Colour(0x5C4033));
        chairs.push_back(&Child(chair, "Seat").transform());
        // Draws the seat's x in to 0.3 of its distance: 2.9 becomes 0.87, well inside the top's
        // half width of 1.6. The height of 2.05 is just over the top's upper face at 2.025.
        const Vector3 onTop = Vector3(seats[i].x * 0.3f, TOP + 0.15f, seats[i].z);
        items.push_back(&Child(model, "ItemSpot" + std::to_string(i), onTop).transform());
    }
    // Walking up to the table (or past it, among its chairs) picks its trash up.
    Trigger(root, {TOP_WIDTH + 2.0f * CHAIR_DISTANCE, 3.0f, length + 1.6f}, {0.0f, 1.5f, 0.0f});

    // The chairs are known before the table wakes up and builds its chair records.
    const bool wasActive = root.activeSelf();
    // While the root is inactive the new component does not wake up, which leaves time to fill its
    // fields. Adding it to an active root would let it wake with empty chair lists.
    root.SetActive(false);
    auto& table = root.AddComponent<TableBehaviour>();
    CopyPurchaseValues(table, layout);
    // Has to follow CopyPurchaseValues, which has just set the pad to 100 by 100.
    table.purchaseZoneSize = {70.0f, 70.0f};
    table.graphicsObject = &model;
    table.tableType = layout.tableType;
    table.storageContainer = &top.transform();
    table.chairPositions = chairs;
    table.itemContainers = items;
    // Puts back the state found at the start instead of simply switching on. A root that was
    // inactive before stays so, and the table then wakes when someone else activates it.
    root.SetActive(wasActive);
    return table;
}

// Builds the office desk and the floor spot that opens its panel. The component is a
// SecretaryBehaviour, returned through its TableBehaviour base like the other purchasable
// stations.
TableBehaviour& StationTemplates::HrDesk(GameObject& root, const StationLayout& layout) {
    GameObject& model = Child(root, "Graphics");
    LevelLook::Shape(model, MeshShape::RoundedBox, {5.0f, 0.3f, 2.6f}, LevelLook::Colour(Hex(layout.color)),
                     {0.0f, 2.2f, 0.0f}, 0.1f);
    for (float x : {-2.2f, 2.2f})
        LevelLook::Piece(model.transform(), "Leg", {x, 1.0f, 0.0f}, MeshShape::Box, {0.3f, 2.0f, 2.4f},
                         LevelLook::Colour(Hex(layout.color)));
    LevelLook::Piece(model.transform(), "Monitor", {0.0f, 3.2f, 0.5f}, MeshShape::Box, {2.0f, 1.3f, 0.15f},
                     LevelLook::Colour(0x22223B));
    LevelLook::Piece(model.transform(), "Papers", {-1.5f, 2.45f, -0.2f}, MeshShape::Box, {1.0f, 0.2f, 1.2f},
                     LevelLook::Colour(0xFFFFFF));
    LevelLook::Piece(model.transform(), "Chair", {0.0f, 1.2f, 1.8f}, MeshShape::RoundedBox,
                     {1.6f, 2.4f, 1.4f}, LevelLook::Colour(0x4A4E69), 0.3f);
    Obstacle(model, {5.0f, 2.4f, 2.6f}, {0.0f, 1.2f, 0.0f});
    LevelLook::Label(model.transform(), "HR", {0.0f, 4.8f, 0.0f}, 0x7B2CBF, 0.06f);

    // The office spot lies where the desk's pad lay, on the walkable floor in front of the desk, so
    // the player who just bought the desk stands on it. The pad offset is a world offset.
    Vector3 spotAt = root.transform().InverseTransformDirection(layout.padOffset);
    // The height is ignored in this test. An offset of (0.5, 0, 0.5) has a squared length of 0.5,
    // below 1, and would put the spot inside the desk, so a place 5 units in front is used. An
    // offset 4 units long gives 16 and is kept.
    if (spotAt.x * spotAt.x + spotAt.z * spotAt.z < 1.0f) spotAt = Vector3(0.0f, 0.0f, -5.0f);
    // Drops any height in the pad offset, so the spot is level with the desk's base.
    spotAt.y = 0.0f;
    // The spot is placed in local space, which is why the world offset was turned back by the
    // desk's rotation first. For a desk turned by 180 degrees, a world offset of (0, 0, -5)
    // becomes (0, 0, 5) locally and ends up at the intended world place.
    GameObject& spotObject = Child(root, "OfficeSpot", spotAt);
    Trigger(spotObject, {3.6f, 3.0f, 3.6f}, {0.0f, 1.5f, 0.0f});
    auto& spot = spotObject.AddComponent<SecretaryInteractionZone>();
    GameObject& canvas = platform::UIFactory::CreateCanvas("SpotCanvas", 0, platform::RenderMode::WorldSpace,
                                                           &spotObject.transform());
    canvas.transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    canvas.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    canvas.transform().SetLocalScale(Vector3(0.03f));
    // 120 units at 0.03 make 3.6 world units, the same as the trigger's sides, so the ring
    // outlines the area that reacts.
    canvas.GetComponent<platform::RectTransform>()->sizeDelta = {120.0f, 120.0f};
    platform::Image& ring = platform::UIFactory::CreateImage("Ring", canvas.transform(), "pad_ring_outline",
                                                             platform::Color::FromHex(0x9B5DE5));
    ring.rectTransform()->Stretch();
    ring.raycastTarget = false;
    platform::Image& fill = platform::UIFactory::CreateImage("Fill", canvas.transform(), "circle_glow",
                                                             platform::Color::FromHex(0x9B5DE5, 0.45f));
    fill.rectTransform()->Stretch();
    fill.raycastTarget = false;
    platform::Text& text = platform::UIFactory::CreateText("UpgradeText", canvas.transform(), "UPGRADES", 20);
    text.color = platform::Color::FromHex(0x5A189A);
    platform::Image& lock = platform::UIFactory::CreateImage("Lock", canvas.transform(), "icon_lock");
    lock.rectTransform()->sizeDelta = {50.0f, 50.0f};
    lock.raycastTarget = false;
    spot.lockObject = &lock.gameObject();
    // The spot receives the glow's transform and not its image, so it can move or scale the glow
    // but has no fill amount to set through this pointer.
    spot.fillTransform = &fill.transform();
    spot.upgradeText = &text.gameObject();
    // The lock starts hidden. The spot holds its object, so it can be shown later.
    lock.gameObject().SetActive(false);

    auto& desk = root.AddComponent<SecretaryBehaviour>();
    CopyPurchaseValues(desk, layout);
    // The office sits in a crowded corner by the door: a smaller pad keeps clear of its neighbours' pads.
    desk.purchaseZoneSize = {70.0f, 70.0f};
    desk.graphicsObject = &model;
    desk.secretaryInteractionZone = &spot;
    // The desk opens on the upgrades; the hiring half is the panel's other tab.
    desk.Upgradetype = UpgradeBox::Staff_Properties::Upgrade;
    return desk;
}

// Builds a machine in one of three forms: automatic, stocked with a display behind the glass, or
// dropping a single item type into a tray. The machine component handles the items and the table
// component the purchase and the money.
TableBehaviour& StationTemplates::LobbyMachine(GameObject& root, const StationLayout& layout, Item::Type item,
                                               bool automatic) {
    GameObject& model = Child(root, "Graphics");
    const std::uint32_t body = Hex(layout.color);
    LevelLook::Shape(model, MeshShape::RoundedBox, {3.4f, 2.2f, 3.0f}, LevelLook::Colour(body),
                     {0.0f, 1.1f, 0.0f}, 0.25f);
    LevelLook::Piece(model.transform(), "Glass", {0.0f, 3.5f, 0.0f}, MeshShape::Box, {3.0f, 2.6f, 2.6f},
                     LevelLook::Colour(0xDFF6FF));
    LevelLook::Piece(model.transform(), "Roof", {0.0f, 5.0f, 0.0f}, MeshShape::RoundedBox, {3.6f, 0.5f, 3.2f},
                     LevelLook::Colour(body), 0.2f);
    LevelLook::Piece(model.transform(), "Claw", {0.0f, 4.2f, 0.0f}, MeshShape::Cone, {0.8f, 0.8f, 0.8f},
                     LevelLook::Colour(0xC0C0C0));
    // A display needs a machine that is not automatic and a layout that lists display slots. An
    // automatic machine ignores those slots and uses the single item form.
    const bool display = !automatic && !layout.displaySlots.empty();
    // Decorative toys are drawn only when no real stock will stand behind the glass. The four
    // pieces ask for the colours of the item's index plus 0 to 3, so they look like a mix.
    for (int i = 0; i < (display ? 0 : 4); ++i)
        LevelLook::Piece(
            model.transform(), "Prize",
            {-0.8f + 0.55f * static_cast<float>(i), 2.6f, -0.3f + 0.2f * static_cast<float>(i % 2)},
            MeshShape::Sphere, {0.7f, 0.7f, 0.7f},
            LevelLook::Colour(LevelLook::ItemColour(static_cast<int>(item) + i)));
    if (automatic)
        LevelLook::Piece(model.transform(), "Light", {0.0f, 5.6f, 0.0f}, MeshShape::Sphere,
                         {0.8f, 0.8f, 0.8f}, LevelLook::Colour(0xFFD700));
    Obstacle(model, {3.4f, 5.0f, 3.0f}, {0.0f, 2.5f, 0.0f});
    GameObject& effects = Child(root, "Effects", {0.0f, 5.5f, 0.0f});
    // Hidden until needed; the machine receives this object below as its EffectsParent.
    effects.SetActive(false);

    // The leading colons are needed. Inside this function the plain name LobbyMachine means the
    // builder itself, not the component class.
    auto& machine = root.AddComponent<::LobbyMachine>();
    machine.EffectsParent = &effects;
    if (display) {
        // The stock stands behind the glass, a shelf per item type; customers take the shown items in turn.
        machine.singleItem = false;
        for (std::size_t row = 0; row < layout.displaySlots.size(); ++row) {
            const StationLayout::DisplaySlots& slots = layout.displaySlots[row];
            // One group per item type, each 0.9 above the last: 2.4, 3.3, 4.2 and so on. Layouts
            // with many rows would climb out of the glass, which ends at 4.8.
            GameObject& group = Child(root, "Display", {0.0f, 2.4f + 0.9f * static_cast<float>(row), -0.6f});
            group.AddComponent<ItemDetails>().itemType = slots.item;
            // Spreads the slots evenly over 2.2 units, each in the middle of its share. Four slots
            // land at x -0.825, -0.275, 0.275 and 0.825. With 0 slots nothing is divided, and the
            // group is listed without positions.
            for (int k = 0; k < slots.slots; ++k)
                Child(group, "Slot",
                      {-1.1f + 2.2f * (static_cast<float>(k) + 0.5f) / static_cast<float>(slots.slots), 0.0f,
                       0.0f});
            machine.itemGroupList.push_back(group.GetComponent<ItemDetails>());
        }
    } else {
        machine.singleItem = true;
        machine.singleItemType = item;
        machine.maxItems = 10;
        // The prize drops into the tray at the front, where the customer takes it.
        GameObject& prizes = Child(root, "Prizes", {0.0f, 1.3f, -1.8f});
        prizes.AddComponent<ItemDetails>().itemType = item;
        // The tray has the same form as a display row, an ItemDetails object with positions as
        // children, but with a single position. The machine's group list can thus be read the same
        // way in both forms.
        Child(prizes, "Tray");
        machine.itemGroupList.push_back(prizes.GetComponent<ItemDetails>());
    }
    auto& table = root.AddComponent<TableBehaviour>();
    CopyPurchaseValues(table, layout);
    table.graphicsObject = &model;
    // Exactly one of the two flags is set, so the table knows which sort of machine it sells.
    table.isMachine = !automatic;
    table.isAutoMachine = automatic;
    table.lobbyMachine = &machine;
    // Machine and table point at each other. The table is added second, so this link can only be
    // made here.
    machine.tableBehavior = &table;
    GameObject& pile = Child(root, "MoneyPile", {-3.4f, 0.0f, -1.0f});
    table.moneyStackBehaviour = &MoneyPile(pile, 2, 2, 5);
    LevelLook::Label(root.transform(), layout.name, {0.0f, 6.6f, 0.0f}, 0x3B2A4A, 0.045f);
    return table;
}

// Builds a ride with a round platform, a vehicle chosen by the layout's look, an animator and a
// money pile. The component receives the places where a visitor sits and where they get off.
CustomerActivityBehaviour& StationTemplates::Ride(GameObject& root, const StationLayout& layout) {
    GameObject& model = Child(root, "Graphics");
    const std::uint32_t body = Hex(layout.color);
    LevelLook::Shape(model, MeshShape::Cylinder, {7.0f, 0.5f, 7.0f}, LevelLook::Colour(0xFFF3E0),
                     {0.0f, 0.25f, 0.0f});
    // The vehicle is an object of its own on top of the platform, so it can move while the
    // platform stays. Its seat is attached to it further down for the same reason.
    GameObject& vehicle = Child(model, "Vehicle", {0.0f, 0.5f, 0.0f});
    // The look is compared as exact text. Anything other than "car" or "helicopter", an empty text
    // included, falls through to the last branch: an upright body with a pointed nose and fins.
    if (layout.look == "car") {
        LevelLook::Piece(vehicle.transform(), "Body", {0.0f, 1.1f, 0.0f}, MeshShape::RoundedBox,
                         {3.2f, 1.4f, 5.2f}, LevelLook::Colour(body), 0.5f);
        LevelLook::Piece(vehicle.transform(), "Cabin", {0.0f, 2.3f, 0.4f}, MeshShape::RoundedBox,
                         {2.6f, 1.2f, 2.4f}, LevelLook::Colour(0xDFF6FF), 0.4f);
        for (float x : {-1.6f, 1.6f})
            for (float z : {-1.7f, 1.7f})
                LevelLook::Piece(vehicle.transform(), "Wheel", {x, 0.55f, z}, MeshShape::Sphere,
                                 {0.5f, 1.1f, 1.1f}, LevelLook::Colour(0x222222));
    } else if (layout.look == "helicopter") {
        LevelLook::Piece(vehicle.transform(), "Body", {0.0f, 1.8f, 0.0f}, MeshShape::Sphere,
                         {3.0f, 2.8f, 3.6f}, LevelLook::Colour(body));
        LevelLook::Piece(vehicle.transform(), "Tail", {0.0f, 2.0f, 3.0f}, MeshShape::Capsule,
                         {0.6f, 0.6f, 3.2f}, LevelLook::Colour(body));
        LevelLook::Piece(vehicle.transform(), "Mast", {0.0f, 3.4f, 0.0f}, MeshShape::Cylinder,
                         {0.3f, 0.6f, 0.3f}, LevelLook::Colour(0x333333));
        LevelLook::Piece(vehicle.transform(), "Rotor", {0.0f, 3.75f, 0.0f}, MeshShape::Box,
                         {7.0f, 0.12f, 0.5f}, LevelLook::Colour(0x333333));
        LevelLook::Piece(vehicle.transform(), "Skids", {0.0f, 0.3f, 0.0f}, MeshShape::Box,
                         {2.6f, 0.15f, 3.0f}, LevelLook::Colour(0x555555));
    } else {
        LevelLook::Piece(vehicle.transform(), "Body", {0.0f, 2.6f, 0.0f}, MeshShape::Capsule,
                         {2.2f, 4.4f, 2.2f}, LevelLook::Colour(body));
        LevelLook::Piece(vehicle.transform(), "Nose", {0.0f, 5.4f, 0.0f}, MeshShape::Cone, {2.0f, 1.6f, 2.0f},
                         LevelLook::Colour(0xE63946));
        LevelLook::Piece(vehicle.transform(), "Window", {0.0f, 3.4f, -1.05f}, MeshShape::Sphere,
                         {0.9f, 0.9f, 0.2f}, LevelLook::Colour(0x9BF6FF));
        for (float x : {-1.2f, 1.2f})
            LevelLook::Piece(vehicle.transform(), "Fin", {x, 0.9f, 0.0f}, MeshShape::Box, {0.6f, 1.6f, 1.4f},
                             LevelLook::Colour(0xE63946));
    }
    // The solid reaches 3 units from the middle while the platform reaches 3.5, so people can step
    // onto its rim at the sides. The exit at x 4.5 is clear of both.
    Obstacle(model, {6.0f, 3.0f, 6.0f}, {0.0f, 1.5f, 0.0f});
    auto& animator = root.AddComponent<platform::Animator>();
    // The controller defines two triggers and nothing else here. They are found by name, so code
    // that starts or ends a ride must use exactly these spellings.
    auto controller = std::make_shared<platform::AnimatorController>("Ride");
    controller->AddTrigger("StartRide").AddTrigger("EndRide");
    animator.SetController(controller);
    auto& ride = root.AddComponent<CustomerActivityBehaviour>();
    CopyPurchaseValues(ride, layout);
    ride.graphicsObject = &model;
    ride.myAnimator = &animator;
    // The seat hangs under the vehicle and moves with it. The exit hangs under the root, so the
    // place to get off stays fixed wherever the vehicle is.
    ride.visitorPos = &Child(vehicle, "Seat", {0.0f, 2.0f, 0.0f}).transform();
    ride.afterRidePos = &Child(root, "Exit", {4.5f, 0.0f, -2.0f}).transform();
    GameObject& pile = Child(root, "MoneyPile", {-4.8f, 0.0f, -2.0f});
    ride.moneyStackBehaviour = &MoneyPile(pile, 2, 2, 5);
    LevelLook::Label(root.transform(), layout.name, {0.0f, 7.0f, 0.0f}, 0x3B2A4A, 0.05f);
    return ride;
}

// Adds a queue whose places are laid out along a line in world space. The slots are children of
// the root, but their positions are set as world positions, so the root's own place at build time
// does not shift them.
StallQueueManager& StationTemplates::StallQueue(GameObject& root, const QueueLayout& layout, SpawnerType type,
                                                const Vector3& facing) {
    auto& queue = root.AddComponent<StallQueueManager>();
    queue.type = type;
    queue.maxQueueSize = layout.slots;
    for (int i = 0; i < layout.slots; ++i) {
        GameObject& slot = root.engine().CreateGameObject("Slot" + std::to_string(i), &root.transform());
        // Slot 0 is the head of the queue and lies at the start. With start (10, 0, 4) and step
        // (0, 0, -2) the places are z 4, 2 and 0. All slots face the same way.
        slot.transform().SetPosition(layout.start + layout.step * static_cast<float>(i));
        slot.transform().SetForward(facing);
        queue.queuePositions.push_back(&slot.transform());
    }
    return queue;
}

// Unlike StallQueue this moves the root itself to the start and leaves the places to the queue
// component.
QueueManager& StationTemplates::CashQueue(GameObject& root, const QueueLayout& layout) {
    root.transform().SetPosition(layout.start);
    auto& queue = root.AddComponent<QueueManager>();
    queue.queueOffset = layout.step;
    queue.maxQueueSize = layout.slots;
    // Must come after the offset and size are set and the root is moved, as the positions are
    // built from the queue's values at this moment.
    queue.BuildQueuePositions();
    return queue;
}

// Returns a recipe for the station described by the layout. The layout is copied into it, so the
// caller's object may change or go away before the prefab is used. An unnamed layout gives a
// prefab called "Station".
platform::Prefab StationTemplates::TemplateOf(const StationLayout& layout) {
    return platform::Prefab(layout.name.empty() ? "Station" : layout.name, [layout](GameObject& root) {
        // The builders' return values are dropped, because the components are already attached to
        // the root. There is no default case: a new station kind needs its own entry here, or its
        // prefab yields a bare root.
        switch (layout.kind) {
            case StationKind::Rack:
                Rack(root, layout);
                break;
            case StationKind::CashDesk:
                CashDesk(root, layout);
                break;
            case StationKind::TrashBin:
                TrashBin(root, layout);
                break;
            case StationKind::SelfServiceCounter:
                SelfServiceCounter(root, layout);
                break;
            case StationKind::HrDesk:
                HrDesk(root, layout);
                break;
            case StationKind::LobbyMachine:
                LobbyMachine(root, layout, layout.item, false);
                break;
            // Both machine kinds share one builder and differ only in the last argument.
            case StationKind::AutoMachine:
                LobbyMachine(root, layout, layout.item, true);
                break;
            case StationKind::Ride:
                Ride(root, layout);
                break;
            case StationKind::Table:
                Table(root, layout);
                break;
        }
    });
}

// Registers small models as the pictures for the rides, each under the name by which the interface
// asks for it. A piece lists its shape, position, size, rotation and colour in that order; empty
// braces mean no rotation.
void StationTemplates::RegisterRideIcons() {
    using platform::Color;
    using platform::IconPiece;
    using platform::MeshShape;
    using platform::Vector3;
    const Color wheel = Color::FromHex(0x303038), red = Color::FromHex(0xE63946),
                blue = Color::FromHex(0x457B9D), white = Color::FromHex(0xF1FAEE),
                gold = Color::FromHex(0xFFC83D), glass = Color::FromHex(0x4FD2E8);
    // The wheels are cylinders tipped by 90 degrees about x, so their round faces look along z.
    // Only the pair at positive z is modelled, the side on which the other icons carry their
    // windows as well.
    platform::IconModels::Register(
        "ride_car",
        {{MeshShape::RoundedBox, {0.0f, 0.55f, 0.0f}, {2.0f, 0.6f, 1.0f}, {}, red},
         {MeshShape::RoundedBox, {-0.1f, 1.0f, 0.0f}, {1.0f, 0.45f, 0.9f}, {}, glass},
         {MeshShape::Cylinder, {-0.6f, 0.25f, 0.3f}, {0.5f, 0.5f, 0.2f}, {90.0f, 0.0f, 0.0f}, wheel},
         {MeshShape::Cylinder, {0.6f, 0.25f, 0.3f}, {0.5f, 0.5f, 0.2f}, {90.0f, 0.0f, 0.0f}, wheel}});
    platform::IconModels::Register(
        "ride_helicopter", {{MeshShape::Sphere, {0.0f, 0.6f, 0.0f}, {1.2f, 0.9f, 0.9f}, {}, blue},
                            {MeshShape::Box, {1.0f, 0.7f, 0.0f}, {1.0f, 0.18f, 0.18f}, {}, blue},
                            {MeshShape::Box, {0.0f, 1.15f, 0.0f}, {2.2f, 0.08f, 0.2f}, {}, wheel},
                            {MeshShape::Sphere, {-0.25f, 0.7f, 0.3f}, {0.45f, 0.4f, 0.2f}, {}, glass}});
    platform::IconModels::Register(
        "ride_rocket",
        {{MeshShape::Cylinder, {0.0f, 0.8f, 0.0f}, {0.6f, 1.2f, 0.6f}, {}, white},
         {MeshShape::Cone, {0.0f, 1.7f, 0.0f}, {0.6f, 0.6f, 0.6f}, {}, red},
         {MeshShape::Cone, {-0.4f, 0.35f, 0.0f}, {0.35f, 0.5f, 0.1f}, {0.0f, 0.0f, 30.0f}, red},
         {MeshShape::Cone, {0.4f, 0.35f, 0.0f}, {0.35f, 0.5f, 0.1f}, {0.0f, 0.0f, -30.0f}, red},
         {MeshShape::Sphere, {0.0f, 1.0f, 0.3f}, {0.3f, 0.3f, 0.1f}, {}, glass}});
    // The cart is tilted by the same -20 degrees as the rail, so it appears to lie on the slope.
    // The two posts differ in height, 1.2 and 0.7, to meet the rail's high and low ends.
    platform::IconModels::Register(
        "ride_rollercoaster",
        {{MeshShape::Box, {-0.6f, 0.6f, 0.0f}, {0.12f, 1.2f, 0.1f}, {}, wheel},
         {MeshShape::Box, {0.6f, 0.35f, 0.0f}, {0.12f, 0.7f, 0.1f}, {}, wheel},
         {MeshShape::Box, {0.0f, 0.95f, 0.0f}, {1.6f, 0.12f, 0.1f}, {0.0f, 0.0f, -20.0f}, red},
         {MeshShape::RoundedBox, {-0.2f, 1.15f, 0.1f}, {0.6f, 0.3f, 0.3f}, {0.0f, 0.0f, -20.0f}, gold}});
    platform::IconModels::Register(
        "ride_carousel", {{MeshShape::Cone, {0.0f, 1.45f, 0.0f}, {1.9f, 0.5f, 1.9f}, {}, red},
                          {MeshShape::Cylinder, {0.0f, 0.7f, 0.0f}, {0.12f, 1.2f, 0.12f}, {}, gold},
                          {MeshShape::Cylinder, {0.0f, 0.1f, 0.0f}, {1.9f, 0.2f, 1.9f}, {}, white},
                          {MeshShape::Sphere, {-0.6f, 0.55f, 0.2f}, {0.45f, 0.35f, 0.3f}, {}, blue},
                          {MeshShape::Sphere, {0.6f, 0.55f, 0.2f}, {0.45f, 0.35f, 0.3f}, {}, gold}});
}
