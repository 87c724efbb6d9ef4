/*
 * Builds prefabs for the floor areas that hand out player extras and for the stage where a skin is
 * chosen, then gives them to the level controller. Each area starts in BuildArea, which makes the
 * trigger and the ringed canvas; a behaviour component is added next and receives pointers to
 * those parts, and the floating model comes from LevelLook pieces. Nothing is built when a
 * template function is called: it returns a recipe that holds copies of its arguments. Setup ties
 * it together by making one list of skin models, sharing it between player, database and stage,
 * and filling only the controller slots that are still empty.
 */
#include "content/level/power_up_templates.h"
#include "platform/ui/icon_models.h"
#include "player/character_panel.h"

#include <string>

#include "content/level/character_templates.h"
#include "content/level/level_look.h"
#include "content/player_data.h"
#include "level/level_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "player/character_selection_behaviour.h"
#include "player/skip_it_area_behaviour.h"
#include "player/speed_powerup_area_behaviour.h"

using platform::GameObject;
using platform::MeshShape;
using platform::Prefab;
using platform::Vector3;

namespace {

/// Side of an area's square volume and of its ring (people are about 5 units tall).
constexpr float AREA_SIZE = 4.0f;

// Pointers to parts BuildArea has just created under the area's root. The struct owns neither; it
// only carries them to the component that needs them.
struct AreaParts {
    platform::RectTransform* canvas = nullptr;
    platform::Image* border = nullptr;
};

// The trigger volume and the flat canvas with the ring border, as on a purchase pad but round.
AreaParts BuildArea(GameObject& root, std::uint32_t ringColour, const std::string& icon) {
    auto& volume = root.AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    // The centre is lifted by half the height, so the volume stands on the floor and reaches from
    // 0 to 2 units.
    volume.size = Vector3(AREA_SIZE, 2.0f, AREA_SIZE);
    volume.center = Vector3(0.0f, 1.0f, 0.0f);
    GameObject& canvasObject =
        platform::UIFactory::CreateCanvas("Canvas", 0, platform::RenderMode::WorldSpace, &root.transform());
    canvasObject.transform().SetLocalPosition(Vector3(0.0f, 0.06f, 0.0f));
    canvasObject.transform().SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    // The canvas is 100 units wide, so a scale of 4 / 100 = 0.04 makes it 4 world units, the same
    // footprint as the trigger. Both follow AREA_SIZE, which keeps the drawn ring and the reacting
    // area in step.
    canvasObject.transform().SetLocalScale(Vector3(AREA_SIZE / 100.0f));
    auto* canvas = canvasObject.GetComponent<platform::RectTransform>();
    canvas->sizeDelta = {100.0f, 100.0f};
    platform::Image& border = platform::UIFactory::CreateImage(
        "Border", canvasObject.transform(), "ring_outline", platform::Color::FromHex(ringColour));
    border.rectTransform()->Stretch();
    // A radially filled image can be drawn as part of a circle, which lets the holder of the
    // border pointer show progress round the ring.
    border.type = platform::Image::Type::Filled;
    border.fillMethod = platform::Image::FillMethod::Radial360;
    border.raycastTarget = false;
    platform::Image& badge = platform::UIFactory::CreateImage("Icon", canvasObject.transform(), icon);
    badge.rectTransform()->sizeDelta = {46.0f, 46.0f};
    badge.raycastTarget = false;
    return {canvas, &border};
}

GameObject& Board(GameObject& root, const std::string& name, std::uint32_t colour, float length) {
    GameObject& board = LevelLook::Piece(root.transform(), name, {0.0f, 1.2f, 0.0f}, MeshShape::RoundedBox,
                                         {1.4f, 0.25f, length}, LevelLook::Colour(colour));
    board.transform().SetLocalEulerAngles({0.0f, 35.0f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        LevelLook::Piece(board.transform(), "Wheel", {0.0f, -0.25f, side * length * 0.35f},
                         MeshShape::Cylinder, {1.1f, 0.3f, 0.3f}, LevelLook::Colour(0x303038));
    return board;
}

// A power-up area's component on its volume and canvas, with the timings both kinds share.
SpeedPowerupAreaBehaviour& AddArea(GameObject& root, std::uint32_t ringColour, const std::string& icon,
                                   const PowerUpSettings& settings) {
    const AreaParts parts = BuildArea(root, ringColour, icon);
    auto& area = root.AddComponent<SpeedPowerupAreaBehaviour>();
    area.canvasRectTransform = parts.canvas;
    area.borderImage = parts.border;
    area.unseenTime = settings.unseenSeconds;
    area.movedRespawnTime = settings.movedRespawnSeconds;
    return area;
}

}  // namespace

// The settings are captured by value, so the recipe stays usable after the caller's reference is
// gone.
Prefab PowerUpTemplates::BoardArea(const PowerUpSettings& settings) {
    return Prefab("SpeedPowerupArea", [settings](GameObject& root) {
        SpeedPowerupAreaBehaviour& area = AddArea(root, 0x4FD2E8, "icon_board_cyan", settings);
        // Sprites and models are matched by position: index 0 is the cyan hoverboard and index 1
        // the orange skateboard. Keep both lists in the same order and of the same length.
        area._powerUpSprite = {"icon_board_cyan", "icon_board_orange"};
        // The player's own boards: the hoverboard in cyan, the skateboard in orange.
        area._powerUpModels = {&Board(root, "Hoverboard", 0x00C2D1, 4.0f),
                               &Board(root, "Skateboard", 0xFF9F45, 3.6f)};
        area.PWname = "Unicycle";
        // Enable comes last, once the sprites, models and name it may draw on are in place.
        area.Enable();
    });
}

// Uses the same component and timings as the board area, but with a single fixed sprite in
// curPowSprite instead of lists of sprites and models.
Prefab PowerUpTemplates::BriefcaseArea(const PowerUpSettings& settings) {
    return Prefab("BriefcaseArea", [settings](GameObject& root) {
        SpeedPowerupAreaBehaviour& area = AddArea(root, 0x5CC85A, "icon_cash", settings);
        area.PWname = "Briefcase";
        area.curPowSprite = "icon_cash";
        GameObject& briefcase =
            LevelLook::Piece(root.transform(), "Briefcase", {0.0f, 1.3f, 0.0f}, MeshShape::RoundedBox,
                             {2.2f, 1.5f, 0.6f}, LevelLook::Colour(0x7A4A22));
        LevelLook::Piece(briefcase.transform(), "Handle", {0.0f, 0.9f, 0.0f}, MeshShape::Box,
                         {0.8f, 0.2f, 0.2f}, LevelLook::Colour(0x303038));
        LevelLook::Piece(briefcase.transform(), "Band", {0.0f, 0.0f, 0.32f}, MeshShape::Box,
                         {0.5f, 1.4f, 0.05f}, LevelLook::Colour(0x5CC85A));
    });
}

Prefab PowerUpTemplates::SkipItArea() {
    return Prefab("SkipItArea", [](GameObject& root) {
        // This area has its own behaviour and takes no timings, so it calls BuildArea directly
        // rather than going through AddArea.
        const AreaParts parts = BuildArea(root, 0x4A9BF0, "icon_skipit");
        auto& area = root.AddComponent<SkipItAreaBehaviour>();
        area.canvasRectTransform = parts.canvas;
        area.borderImage = parts.border;
        GameObject& ticket = LevelLook::Piece(root.transform(), "Ticket", {0.0f, 1.4f, 0.0f}, MeshShape::Box,
                                              {2.0f, 1.1f, 0.12f}, LevelLook::Colour(0x4A9BF0));
        LevelLook::Piece(ticket.transform(), "Stripe", {0.0f, 0.0f, 0.07f}, MeshShape::Box,
                         {1.4f, 0.25f, 0.02f}, LevelLook::Colour(0xFFFFFF));
    });
}

// The model list is copied into the recipe. The displays are added in list order, so an index into
// the stage's characters is also the index of the skin.
Prefab PowerUpTemplates::SelectionStage(const std::vector<Prefab>& models) {
    return Prefab("CharacterSelection", [models](GameObject& root) {
        auto& stage = root.AddComponent<CharacterSelectionBehaviour>();
        LevelLook::Piece(root.transform(), "Pedestal", {0.0f, 0.2f, 0.0f}, MeshShape::Cylinder,
                         {5.0f, 0.4f, 5.0f}, LevelLook::Colour(0xFFF3D6));
        GameObject& light =
            LevelLook::Piece(root.transform(), "Light", {0.0f, 0.42f, 0.0f}, MeshShape::Cylinder,
                             {4.2f, 0.04f, 4.2f}, LevelLook::Colour(0xFFE066));
        light.SetActive(false);
        stage.light = &light;
        // The camera stands in front of the pedestal, a little above a person's head, looking at the chest.
        GameObject& location = root.engine().CreateGameObject("CamLocation", &root.transform());
        location.transform().SetLocalPosition({0.0f, 6.0f, 14.0f});
        GameObject& focus = root.engine().CreateGameObject("CamFocusPoint", &root.transform());
        focus.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
        stage.camLocation = &location.transform();
        stage.camFocusPoint = &focus.transform();
        for (const Prefab& model : models) {
            GameObject& display = root.engine().Instantiate(model, &root.transform());
            // The pedestal is 0.4 high and centred at 0.2, so 0.4 puts the feet on its top. All
            // displays share this spot and start inactive, which keeps them from showing through
            // one another.
            display.transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
            display.SetActive(false);
            stage.characters.push_back(&display);
        }
    });
}

// Fills only slots that are still unset, so prefabs assigned beforehand are kept. The portraits
// are registered on each call, whatever the slots hold.
void PowerUpTemplates::Setup(LevelController& controller, const PlayerData& data,
                             const CharacterTemplates::PlayerEffects& effects) {
    // One list serves the player, the database and the stage, so a skin index means the same skin
    // in all three when the slots were empty.
    const std::vector<Prefab> models = CharacterTemplates::PlayerModels(data.looks);
    // Each skin's portrait in the skins panel is that skin itself.
    for (std::size_t i = 0; i < data.looks.size(); ++i) {
        const CharacterTemplates::Look& look = data.looks[i];
        platform::IconModels::Register(
            CharacterPanel::PortraitSprite(static_cast<int>(i)),
            LevelLook::PersonIcon(look.shirt, look.trousers, look.skin, look.hair, look.hat));
    }
    if (!controller.playerPrefabObject.valid())
        controller.playerPrefabObject = CharacterTemplates::Player(models, effects);
    if (controller.animalsDatabase.playerGraphicsModels.empty())
        controller.animalsDatabase.playerGraphicsModels = models;
    if (!controller.charSelectionPrefabObject.valid())
        controller.charSelectionPrefabObject = SelectionStage(models);
    // The unicycle slot receives the area with both boards, and the skateboard slot below receives
    // the briefcase area. Go by the assignments here, not by the slot names.
    if (!controller.unicyclePowerupPrefab.valid())
        controller.unicyclePowerupPrefab = BoardArea(data.powerUps);
    if (!controller.skateboardPowerupPrefab.valid())
        controller.skateboardPowerupPrefab = BriefcaseArea(data.powerUps);
    if (!controller.skipItPrefab.valid()) controller.skipItPrefab = SkipItArea();
}
