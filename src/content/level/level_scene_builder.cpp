/*
 * Turns a level layout into a live scene: street, floors, walls, doors, decoration, spawners and
 * stations, all wired to their zones. Build first has BuildLevel make the level and its zones,
 * then walks the layout's zones by index and hangs the scenery under the matching zone. Stations
 * come last in each zone, because they use the VIP spot, the visitor links and the zone's opening
 * look set up before them. StationTemplates shapes each station, and the loop here files the
 * result in the lists of Zone and ZoneVisitorLinks. Stations of a zone still for sale are hidden
 * later, in ClosedZoneStations::Start.
 */
#include "content/level/level_scene_builder.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/level/level_look.h"
#include "content/level/station_templates.h"
#include "customers/customer_activity_behaviour.h"
#include "customers/queue_manager.h"
#include "customers/stall_queue_manager.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "economy/money_stack_behaviour.h"
#include "level/door_behaviour.h"
#include "level/door_leaf_swing.h"
#include "level/level.h"
#include "level/physics_door_behaviour.h"
#include "level/shop_open_animation.h"
#include "level/zone.h"
#include "level/zone_detect.h"
#include "level/zone_open_animation.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/transform.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "tables/table_behaviour.h"

using platform::GameObject;
using platform::MeshShape;
using platform::Transform;
using platform::Vector3;

namespace {

// Shared by the drawn wall, its trim and its collider, so a change here keeps what players see and
// what blocks them in step.
constexpr float WALL_HEIGHT = 3.0f;
constexpr float WALL_THICKNESS = 1.0f;
/// How far a power-up point's board and briefcase spots lie to either side of it.
constexpr float POWER_UP_SPOT_SPREAD = 2.5f;

/// Keeps the stations of a zone that is still for sale out of sight (they show once the zone opens
/// and initialises them); decided on the level's first frame, after the saves are read.
class ClosedZoneStations final : public platform::Component {
public:
    // Set by Build, which also fills the station list after adding the component. Both hold plain
    // pointers to objects this component does not own.
    Zone* zone = nullptr;
    std::vector<GameObject*> stations;
    void Start() override {
        // Any one of the three flags is enough to leave the stations showing, and so is a missing
        // zone. The flags are read here and not in Build, since the saves may change them in
        // between.
        if (!zone || zone->isOpened || zone->isPermanentOpened || zone->isActivated) return;
        for (GameObject* station : stations)
            if (station && station->activeSelf()) station->SetActive(false);
    }
};

// The object is parented first and then placed in world space, so callers pass layout coordinates
// as they are, however deep the parent lies. Only the position is set; callers that need a
// direction turn the object afterwards.
GameObject& Child(Transform& parent, const std::string& name, const Vector3& worldPosition) {
    GameObject& object = parent.gameObject().engine().CreateGameObject(name, &parent);
    object.transform().SetPosition(worldPosition);
    return object;
}

// The slab is 1 unit thick and its middle is lowered by 0.5, so its top lies exactly at the height
// of the given centre and things placed at that height stand on it.
void Floor(Transform& parent, const std::string& name, const Vector3& center, const platform::Vector2& size,
           const LevelLook::MaterialPtr& material) {
    GameObject& floor = Child(parent, name, center + Vector3(0.0f, -0.5f, 0.0f));
    // Same size as the drawn slab, so the walkable area ends where the visible floor does.
    floor.AddComponent<platform::NavMeshWalkable>().size = {size.x, 1.0f, size.y};
    LevelLook::Shape(floor, MeshShape::Box, {size.x, 1.0f, size.y}, material).castShadows = false;
}

// The segment packs two ground points: x and y are the first end's X and Z, z and w the second's.
// Returns the wall's body for later recolouring, or null when the ends are less than 0.1 apart and
// no wall is made.
platform::MeshRenderer* Wall(Transform& parent, const platform::Vector4& segment,
                             const LevelLook::MaterialPtr& material) {
    const Vector3 a{segment.x, 0.0f, segment.y};
    const Vector3 b{segment.z, 0.0f, segment.w};
    const Vector3 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length < 0.1f) return nullptr;
    GameObject& wall = Child(parent, "Wall", (a + b) * 0.5f);
    // Forward is set at right angles to the segment, which lays the local X axis along the wall.
    // For a wall from (0, 0) to (10, 0), d is (10, 0, 0) and forward points along +Z. The sizes
    // below rely on this, as they put the length in X.
    wall.transform().SetForward(Vector3(-d.z, 0.0f, d.x));
    // One thickness is added to the length, half at each end, so two walls that share a corner
    // point fill the corner. A segment of 10 becomes a box of 11.
    const Vector3 size{length + WALL_THICKNESS, WALL_HEIGHT, WALL_THICKNESS};
    platform::MeshRenderer& body =
        LevelLook::Shape(wall, MeshShape::Box, size, material, {0.0f, WALL_HEIGHT * 0.5f, 0.0f});
    // The trim is slightly longer and thicker than the wall, so it overhangs on all sides. It is
    // not returned, so a change of look made through the returned renderer leaves it white.
    LevelLook::Piece(wall.transform(), "Trim", {0.0f, WALL_HEIGHT + 0.1f, 0.0f}, MeshShape::Box,
                     {length + WALL_THICKNESS + 0.2f, 0.3f, WALL_THICKNESS + 0.3f},
                     LevelLook::Colour(0xFFFFFF));
    auto& solid = wall.AddComponent<platform::BoxCollider>();
    solid.size = size;
    solid.center = {0.0f, WALL_HEIGHT * 0.5f, 0.0f};
    // Cuts the wall out of the walkable mesh, so paths lead around it and not into the collider.
    solid.carvesNavMesh = true;
    return &body;
}

/// The doorway's direction across the opening, from the side the door is on.
Vector3 AcrossDoor(const std::string& side) {
    // Only "east" and "west" run along Z. Any other text, an empty one included, counts as a door
    // in a north or south wall and runs along X.
    return side == "east" || side == "west" ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(1.0f, 0.0f, 0.0f);
}

// Builds the street door from a trigger volume, two leaves and a fixed frame, and hands the leaves
// to DoorBehaviour as transforms to squeeze. The timings and scales come from the level's layout,
// the dimensions from the zone's.
DoorBehaviour& Door(Zone& zone, const ZoneSceneLayout& layout, const DoorLeavesLayout& leaves, int id) {
    GameObject& object = Child(zone.transform(), "Door", layout.door);
    const Vector3 across = AcrossDoor(layout.doorSide);
    // Turns the frame so that local X runs along the opening. From here on leaves, posts and
    // lintel can be placed by X alone, whichever wall the door is in.
    object.transform().SetForward(Vector3(across.z, 0.0f, -across.x));
    auto& volume = object.AddComponent<platform::BoxCollider>();
    // A trigger, so it notices people without stopping them. It reaches 2 units out on either side
    // of the doorway.
    volume.isTrigger = true;
    volume.size = {layout.doorWidth, 4.0f, 4.0f};
    volume.center = {0.0f, 2.0f, 0.0f};
    auto& door = object.AddComponent<DoorBehaviour>();
    door.ID = id;
    door.zone = &zone;
    door.isMainDoor = id == 0;
    // Both leaves hang from their posts with the leaf towards the middle, so the same positive scale
    // squeezes either one back to its own post.
    door.leftDoorOpenAngle = door.rightDoorOpenAngle = leaves.openScale;
    door.leftDoorCloseAngle = door.rightDoorCloseAngle = leaves.closedScale;
    door.openTime = leaves.openTime;
    door.closeTime = leaves.closeTime;
    door.openEasing = Velmora::Ease::Type::SineOut;
    door.closeEasing = Velmora::Ease::Type::SineIn;
    const float half = layout.doorWidth * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& hinge = zone.gameObject().engine().CreateGameObject(side < 0 ? "LeftDoor" : "RightDoor",
                                                                        &object.transform());
        // The hinge node stands at the post and the leaf's centre lies a quarter of the door width
        // inwards, so scaling the node keeps the post end in place. With a width of 6 the hinges
        // are at -3 and 3, the leaves are 2.9 wide and centred at -1.5 and 1.5, and a gap of 0.1
        // remains between them.
        hinge.transform().SetLocalPosition({side * half, 0.0f, 0.0f});
        LevelLook::Piece(hinge.transform(), "Leaf", {-side * half * 0.5f, 1.6f, 0.0f}, MeshShape::Box,
                         {half - 0.1f, 3.2f, 0.2f}, LevelLook::Colour(0xBDE0FE));
        (side < 0 ? door.leftDoorTransform : door.rightDoorTransform) = &hinge.transform();
    }
    for (float side : {-1.0f, 1.0f})
        LevelLook::Piece(object.transform(), "Post", {side * (half + 0.3f), 2.0f, 0.0f}, MeshShape::Box,
                         {0.6f, 4.0f, 1.2f}, LevelLook::Colour(0xFF6B6B));
    LevelLook::Piece(object.transform(), "Lintel", {0.0f, 4.2f, 0.0f}, MeshShape::Box,
                     {layout.doorWidth + 1.2f, 0.6f, 1.2f}, LevelLook::Colour(0xFF6B6B));
    return door;
}

/// The fence across a locked zone's doorway and grey stand-ins of what waits behind it.
GameObject& Barriers(Zone& zone, const ZoneSceneLayout& layout) {
    GameObject& barriers = Child(zone.transform(), "Barriers", layout.door);
    const Vector3 across = AcrossDoor(layout.doorSide);
    // At least one post per started 1.6 units, spread evenly from edge to edge. A width of 6 gives
    // 3 + 1 = 4 posts at -3, -1, 1 and 3.
    const int posts = static_cast<int>(layout.doorWidth / 1.6f) + 1;
    for (int i = 0; i < posts; ++i) {
        const float t = (static_cast<float>(i) / static_cast<float>(posts - 1) - 0.5f) * layout.doorWidth;
        GameObject& post = Child(barriers.transform(), "Barrier", layout.door + across * t);
        LevelLook::Shape(post, MeshShape::RoundedBox, {1.2f, 2.6f, 1.2f},
                         LevelLook::Colour(i % 2 ? 0xFFFFFF : 0xE63946), {0.0f, 1.3f, 0.0f}, 0.2f);
        auto& solid = post.AddComponent<platform::BoxCollider>();
        // Wider than the drawn post, which narrows the gaps: posts 2 apart leave only 0.3 between
        // their colliders. Together with the carving below this closes the doorway to walkers.
        solid.size = {1.7f, 2.6f, 1.7f};
        solid.center = {0.0f, 1.3f, 0.0f};
        solid.carvesNavMesh = true;
    }
    // The slab is 0.1 thick and raised by 0.05, so it rests on the floor and covers its colour. It
    // is a quarter unit short of the floor on each side.
    GameObject& cover = Child(barriers.transform(), "Shade", layout.floorCenter + Vector3(0.0f, 0.05f, 0.0f));
    LevelLook::Shape(cover, MeshShape::Box, {layout.floorSize.x - 0.5f, 0.1f, layout.floorSize.y - 0.5f},
                     LevelLook::Colour(0x9E9E9E));
    for (const StationLayout& station : layout.stations) {
        GameObject& ghost = Child(barriers.transform(), "Locked " + station.name, station.position);
        const bool tall = station.kind == StationKind::Ride || station.kind == StationKind::LobbyMachine ||
                          station.kind == StationKind::AutoMachine;
        // The centre is half the height in both cases (2.25 of 4.5, 1.5 of 3), so either box
        // stands on the ground.
        LevelLook::Shape(ghost, MeshShape::RoundedBox,
                         tall ? Vector3(4.0f, 4.5f, 4.0f) : Vector3(6.0f, 3.0f, 2.2f),
                         LevelLook::Colour(0x7D7D7D), {0.0f, tall ? 2.25f : 1.5f, 0.0f}, 0.3f);
    }
    return barriers;
}

// Puts a potted plant with a balloon in each corner of the floor and returns their common root,
// which later zones use as the object that stands for their open look.
GameObject& Decorate(Transform& parent, const ZoneSceneLayout& layout, int zoneId) {
    GameObject& decor = Child(parent, "Decor", layout.floorCenter);
    // Half the floor less 1.5, so the plants stand inside the walls: a floor 20 wide puts them 8.5
    // from its middle.
    const float hx = layout.floorSize.x * 0.5f - 1.5f;
    const float hz = layout.floorSize.y * 0.5f - 1.5f;
    const std::uint32_t balloons[] = {0xFF595E, 0xFFCA3A, 0x8AC926, 0x1982C4, 0x6A4C93};
    int n = 0;
    for (float x : {-hx, hx})
        for (float z : {-hz, hz}) {
            GameObject& plant = Child(decor.transform(), "Plant", layout.floorCenter + Vector3(x, 0.0f, z));
            LevelLook::Shape(plant, MeshShape::Cylinder, {1.4f, 1.2f, 1.4f}, LevelLook::Colour(0xB5651D),
                             {0.0f, 0.6f, 0.0f});
            LevelLook::Piece(plant.transform(), "Leaves", {0.0f, 2.0f, 0.0f}, MeshShape::Sphere,
                             {2.2f, 2.2f, 2.2f}, LevelLook::Colour(0x2D6A4F));
            // Starting from the zone's id shifts the colours between zones: the first zone uses
            // palette entries 0 to 3, the second 1 to 4, and the third 2, 3, 4 and then 0 again.
            LevelLook::Piece(plant.transform(), "Balloon", {0.6f, 5.0f, 0.0f}, MeshShape::Sphere,
                             {1.2f, 1.5f, 1.2f}, LevelLook::Colour(balloons[(n++ + zoneId) % 5]));
        }
    return decor;
}

/// The shop front while the shop is for sale: a "CLOSED" board and tape across the doorway.
GameObject& Shutters(Zone& zone, const ZoneSceneLayout& layout) {
    GameObject& shutters = Child(zone.transform(), "Shutters", layout.door);
    const Vector3 across = AcrossDoor(layout.doorSide);
    shutters.transform().SetForward(Vector3(across.z, 0.0f, -across.x));
    LevelLook::Piece(shutters.transform(), "Board", {0.0f, 2.4f, 0.0f}, MeshShape::RoundedBox,
                     {layout.doorWidth * 0.6f, 1.4f, 0.3f}, LevelLook::Colour(0x6D6875), 0.2f);
    // The board covers heights 1.7 to 3.1, so tapes at 1.0 and 3.4 pass below and above it without
    // crossing the text.
    for (float height : {1.0f, 3.4f})
        LevelLook::Piece(shutters.transform(), "Tape", {0.0f, height, 0.0f}, MeshShape::Box,
                         {layout.doorWidth, 0.3f, 0.1f}, LevelLook::Colour(0xFFC83D));
    // The board is 0.3 deep, so its face is at -0.15; the text stands in front of that, or the
    // board would hide it.
    LevelLook::Label(shutters.transform(), "CLOSED", {0.0f, 2.4f, -0.3f}, 0xFFFFFF, 0.04f);
    return shutters;
}

/// The shop front once the shop is open: a striped awning over the door, an "OPEN" sign and balloons on
/// the door posts, each popping in when the shop opens.
GameObject& ShopFront(Zone& zone, const ZoneSceneLayout& layout) {
    // The awning, the sign and the two balloon bunches are direct children on purpose: Build hands
    // the direct children to the opening animation one by one. Smaller parts belong under one of
    // them, or they would be animated as separate objects.
    GameObject& front = Child(zone.transform(), "ShopFront", layout.door);
    const Vector3 across = AcrossDoor(layout.doorSide);
    front.transform().SetForward(Vector3(across.z, 0.0f, -across.x));
    const float half = layout.doorWidth * 0.5f;
    GameObject& awning = Child(front.transform(), "Awning", layout.door);
    // Replaces the world position given to Child, now measured in the turned frame of the shop
    // front. Negative local Z is the side on which the sign and balloons are placed too.
    awning.transform().SetLocalPosition({0.0f, 5.0f, -1.2f});
    // Six equal stripes cover the door width plus 0.6 at each side. With a width of 6 the awning
    // is 7.2 wide, each stripe is 1.2, and their centres run from -3 to 3.
    for (int stripe = 0; stripe < 6; ++stripe)
        LevelLook::Piece(
            awning.transform(), "Stripe",
            {-half - 0.6f + (layout.doorWidth + 1.2f) * (static_cast<float>(stripe) + 0.5f) / 6.0f, 0.0f,
             0.0f},
            MeshShape::Box, {(layout.doorWidth + 1.2f) / 6.0f, 0.3f, 2.2f},
            LevelLook::Colour(stripe % 2 ? 0xFFFFFF : 0xFF6B6B));
    GameObject& sign = Child(front.transform(), "OpenSign", layout.door);
    sign.transform().SetLocalPosition({0.0f, 6.3f, -0.6f});
    LevelLook::Shape(sign, MeshShape::RoundedBox, {3.6f, 1.2f, 0.2f}, LevelLook::Colour(0x2B9348),
                     Vector3(0.0f), 0.2f);
    LevelLook::Label(sign.transform(), "OPEN", {0.0f, 0.0f, -0.15f}, 0xFFFFFF, 0.04f);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& bunch = Child(front.transform(), "Balloons", layout.door);
        bunch.transform().SetLocalPosition({side * (half + 1.0f), 0.0f, -0.9f});
        // Offsets are -0.5, 0 and 0.5, with the middle balloon 0.4 higher than its neighbours.
        for (int b = 0; b < 3; ++b)
            LevelLook::Piece(
                bunch.transform(), "Balloon",
                {0.5f * static_cast<float>(b - 1), 5.6f + 0.4f * static_cast<float>(b % 2), 0.0f},
                MeshShape::Sphere, {0.9f, 1.1f, 0.9f},
                LevelLook::Colour(b == 0   ? 0xFF595E
                                  : b == 1 ? 0xFFCA3A
                                           : 0x1982C4));
    }
    return front;
}

/// A bought zone's door: two swinging leaves that a zone still for sale holds shut.
PhysicsDoorBehaviour& ZoneDoor(Zone& zone, const ZoneSceneLayout& layout) {
    GameObject& object = Child(zone.transform(), "ZoneDoor", layout.door);
    const Vector3 across = AcrossDoor(layout.doorSide);
    object.transform().SetForward(Vector3(across.z, 0.0f, -across.x));
    // Thin, so it never reaches into the zones' own detectors: leaving it brings the current zone back
    // into range before the next detector names the zone.
    // The barriers keep people out of a zone for sale; the door's own solid does not cut the walkable
    // mesh, which a restart builds before the door of an open zone turns into a trigger.
    auto& volume = object.AddComponent<platform::BoxCollider>();
    volume.size = {layout.doorWidth, 4.0f, 1.6f};
    volume.center = {0.0f, 2.0f, 0.0f};
    auto& door = object.AddComponent<PhysicsDoorBehaviour>();
    // The behaviour gets the collider that fills the whole doorway, which is what blocks the way;
    // the leaves' own colliders start switched off.
    door.doorCollider = &volume;
    const float half = layout.doorWidth * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& hinge = zone.gameObject().engine().CreateGameObject(side < 0 ? "LeftLeaf" : "RightLeaf",
                                                                        &object.transform());
        hinge.transform().SetLocalPosition({side * half, 0.0f, 0.0f});
        // As with the street door, the leaf is offset from a hinge at the post, here so that
        // turning the node swings it about its outer edge.
        LevelLook::Piece(hinge.transform(), "Leaf", {-side * half * 0.5f, 1.5f, 0.0f}, MeshShape::RoundedBox,
                         {half - 0.15f, 3.0f, 0.2f}, LevelLook::Colour(0xFFF3E0), 0.08f);
        auto& leaf = hinge.AddComponent<platform::BoxCollider>();
        leaf.size = {half - 0.15f, 3.0f, 0.3f};
        leaf.center = {-side * half * 0.5f, 1.5f, 0.0f};
        leaf.isTrigger = true;
        // Starts disabled and is a trigger besides, so a leaf neither blocks nor reports anybody
        // until other code enables it.
        leaf.SetEnabled(false);
        auto& body = hinge.AddComponent<platform::Rigidbody>();
        // Kinematic and without gravity, the body is not pushed or pulled off its hinge by the
        // physics; it moves only when code moves it.
        body.isKinematic = true;
        body.useGravity = false;
        auto& swing = hinge.AddComponent<DoorLeafSwing>();
        swing.door = &door;
        swing.body = &body;
        // -1 for the left leaf and 1 for the right, so one swing component can serve both and tell
        // their directions apart.
        swing.side = side;
        (side < 0 ? door.leftDoorCollider : door.rightDoorCollider) = &leaf;
        (side < 0 ? door.leftDoorRigidbody : door.rightDoorRigidbody) = &body;
    }
    for (float side : {-1.0f, 1.0f})
        LevelLook::Piece(object.transform(), "Post", {side * (half + 0.3f), 2.0f, 0.0f}, MeshShape::Box,
                         {0.6f, 4.0f, 1.2f}, LevelLook::Colour(0x9B5DE5));
    zone.physicsDoorBehaviour = &door;
    return door;
}

}  // namespace

Level& LevelSceneBuilder::Build(platform::Engine& engine, const LevelSceneLayout& layout) {
    // Lives until the function returns, so it covers the creation of the whole level, including
    // the zones made by BuildLevel.
    platform::Engine::BuildScope scope(engine);
    Level& level = BuildLevel(engine, layout.level);
    Transform& root = level.transform();
    auto& drummer = root.gameObject().AddComponent<Drummer>();
    // A rising jingle per zone: the shop's bright, the play-land's brassy, the arcade's electronic.
    drummer.zoneTunes = {{"Shop Tune", 0.6f, platform::SynthWave::Triangle, 523.0f, 784.0f},
                         {"Play Land Tune", 0.6f, platform::SynthWave::Square, 392.0f, 659.0f},
                         {"Arcade Tune", 0.6f, platform::SynthWave::Saw, 659.0f, 988.0f}};
    level.drummer = &drummer;
    Floor(root, "Street", layout.streetCenter, layout.streetSize, LevelLook::Colour(0xCFD8DC));
    // Five stripes, 2.5 apart, from -5 to 5 around the middle of the street. They are 0.04 thick
    // and raised by 0.02, so they rest on the surface and do not flicker against it.
    for (int stripe = -2; stripe <= 2; ++stripe)
        LevelLook::Piece(
            root, "Crossing", layout.streetCenter + Vector3(2.5f * static_cast<float>(stripe), 0.02f, 0.0f),
            MeshShape::Box, {1.2f, 0.04f, layout.streetSize.y * 0.6f}, LevelLook::Colour(0xFFFFFF));

    // Stops at the shorter list, so a layout without a matching zone is ignored and a zone without
    // a layout gets no scenery. The index pairs the two and also serves as the id for doors and
    // detectors.
    for (std::size_t z = 0; z < layout.zones.size() && z < level.zones.size(); ++z) {
        const ZoneSceneLayout& zoneLayout = layout.zones[z];
        Zone& zone = *level.zones[z];
        const int id = static_cast<int>(z);
        Transform& zoneRoot = zone.transform();

        // Uses the material already stored in the zone, so BuildLevel has to set it before this
        // point.
        Floor(zoneRoot, "Floor", zoneLayout.floorCenter, zoneLayout.floorSize, zone.zoneMaterial);
        // A colour in the layout wins. Without one the position decides: one default for the first
        // zone, one for the second, and a shared one for all zones after that.
        const LevelLook::MaterialPtr wallLook = zoneLayout.wallColor
                                                    ? LevelLook::Colour(*zoneLayout.wallColor)
                                                    : LevelLook::Colour(z == 0   ? 0xFFD6A5u
                                                                        : z == 1 ? 0xCDB4DBu
                                                                                 : 0xA0C4FFu);
        // Segments too short to build are left out, so the list holds no null pointers when the
        // first zone's look receives it.
        std::vector<platform::MeshRenderer*> walls;
        for (const platform::Vector4& wall : zoneLayout.walls)
            if (platform::MeshRenderer* body = Wall(zoneRoot, wall, wallLook)) walls.push_back(body);
        GameObject& detector = Child(zoneRoot, "ZoneDetect", zoneLayout.floorCenter);
        auto& detectVolume = detector.AddComponent<platform::BoxCollider>();
        detectVolume.isTrigger = true;
        // Stays 1 unit inside each edge of the floor: 20 wide becomes 18. A zone door on the edge
        // reaches only 0.8 either way, so it fits in this margin without touching the detector.
        detectVolume.size = {zoneLayout.floorSize.x - 2.0f, 4.0f, zoneLayout.floorSize.y - 2.0f};
        detectVolume.center = {0.0f, 2.0f, 0.0f};
        detector.AddComponent<ZoneDetect>().Id = id;

        // Kept as a reference because the spawners and stations further down go on filling it.
        auto& links = zone.gameObject().AddComponent<ZoneVisitorLinks>();
        if (z == 0) {
            // The street door opens by itself; the shop front shows whether the shop is open.
            Door(zone, zoneLayout, layout.doorLeaves, id);
            auto& look = zone.gameObject().AddComponent<FirstZoneOpenAnimation>();
            look.wallsMeshRenderers = walls;
            look.environmentMaterial = wallLook;
            look.environmentDisabledMaterial = LevelLook::Colour(0xBDBDBD);
            look.activeEnvironmentObject = &ShopFront(zone, zoneLayout);
            // Has to follow the ShopFront call, since it lists the children that exist at this
            // moment. Pieces added to the front later would not be in the animation's list.
            for (platform::Transform* piece : look.activeEnvironmentObject->transform().children())
                look.activeObjects.push_back(&piece->gameObject());
            look.disabledEnvironmentObject = &Shutters(zone, zoneLayout);
            for (platform::Transform* piece : look.disabledEnvironmentObject->transform().children())
                look.disabledObjects.push_back(&piece->gameObject());
            auto& shopFront = zone.gameObject().AddComponent<ShopOpenAnimation>();
            // The zone may have no purchase case, and front() on an empty list is undefined; the
            // animation's transform is then left as it was.
            if (!zone.zonePurchaseCases.empty())
                shopFront.purchaseTransform = zone.zonePurchaseCases.front().zonePurchaseTransform;
            // Not tied to the opening look, unlike in the other zones, so the first zone's plants
            // are there while the shop is still closed.
            Decorate(zoneRoot, zoneLayout, id);
        } else {
            // Between zones a swinging door, held shut until the zone is bought.
            PhysicsDoorBehaviour& door = ZoneDoor(zone, zoneLayout);
            auto& look = zone.gameObject().AddComponent<SecondZoneOpenAnimation>();
            look.disabledEnvironmentObject = &Barriers(zone, zoneLayout);
            look.activeEnvironmentObject = &Decorate(zoneRoot, zoneLayout, id);
            look.entrance = &door.transform();
        }

        GameObject& pile = Child(zoneRoot, "ZoneMoneyPile", zoneLayout.moneyPile);
        zone.moneyStackBehaviour = &StationTemplates::MoneyPile(pile, 3, 3, 8);
        // Must be set before the stations are built, because the cash desks copy this pointer.
        zone.vipCustPos = &Child(zoneRoot, "VipSpot", zoneLayout.vipSpot).transform();
        zone.VisitorArrivingPosition =
            &Child(zoneRoot, "ArrivingPoint", zoneLayout.arrivingPoint).transform();
        // The HUD puts a board's area on a point's first child and the money briefcase on its second.
        for (const Vector3& point : zoneLayout.powerUpSpawnPoints) {
            Transform& spawnPoint = Child(zoneRoot, "PowerUpSpawnPoint", point).transform();
            // Child order follows creation order, so this spot has to be made before the
            // briefcase's. A point at X 10 gets them at 7.5 and 12.5.
            Child(spawnPoint, "SpeedPowerUpSpot", point - Vector3(POWER_UP_SPOT_SPREAD, 0.0f, 0.0f));
            Child(spawnPoint, "BriefcaseSpot", point + Vector3(POWER_UP_SPOT_SPREAD, 0.0f, 0.0f));
            zone.powerUpSpawnPoints.push_back(&spawnPoint);
        }
        for (std::size_t i = 0; i < zoneLayout.spawners.size(); ++i) {
            GameObject& object =
                Child(zoneRoot, "VisitorSpawner" + std::to_string(i), zoneLayout.spawners[i].position);
            auto& spawner = object.AddComponent<VisitorSpawner>();
            // The spawner's own object is its spawn point, so moving that object moves where
            // visitors appear.
            spawner.spawnPoint.push_back(&object.transform());
            spawner.spawnRadius = zoneLayout.spawners[i].radius;
            links.visitorSpawners.push_back(&spawner);
        }

        auto& hidden = zone.gameObject().AddComponent<ClosedZoneStations>();
        hidden.zone = &zone;
        bool cashQueueBuilt = false;
        for (const StationLayout& station : zoneLayout.stations) {
            GameObject& object =
                Child(zoneRoot, station.name.empty() ? "Station" : station.name, station.position);
            object.transform().SetEulerAngles({0.0f, station.rotation, 0.0f});
            // Added before the kind is known. Kinds that must stay out of the hiding take it off
            // again with pop_back, which works only while nothing else is added to this list in
            // between.
            hidden.stations.push_back(&object);
            // The side customers face, local -Z, in world space. It is taken after the rotation is
            // set, or it would be the same for all stations. The queues get its opposite, the
            // direction into the station: (0, 0, 1) at rotation 0.
            const Vector3 front = object.transform().TransformDirection({0.0f, 0.0f, -1.0f});
            switch (station.kind) {
                case StationKind::Rack: {
                    StoreStallBehaviour& rack = StationTemplates::Rack(object, station);
                    // The rack is filed three times: among the zone's general stations, with the
                    // visitor links and in the zone's own rack list. A new kind of rack has to
                    // join all three to be treated the same.
                    zone.tableBehave.push_back(&rack);
                    links.storeStallBehaviours.push_back(&rack);
                    zone.storeStallBehaviours.push_back(&rack);
                    // Not every rack has a dispenser, so the list can be shorter than the rack
                    // list and its positions do not match.
                    if (rack.dispenser) zone.dispensers.push_back(rack.dispenser);
                    GameObject& queue = Child(zoneRoot, station.name + " Queue", station.queue.start);
                    // One queue point is added per rack, in the same order as the racks in the
                    // links, so equal positions in the two lists belong together.
                    links.stallQueuePoints.push_back(
                        &StationTemplates::StallQueue(queue, station.queue, station.queueType, -front));
                    break;
                }
                case StationKind::CashDesk: {
                    TakeawayCounterBehaviour& counter = StationTemplates::CashDesk(object, station);
                    counter.vipPosition = zone.vipCustPos;
                    zone.tableBehave.push_back(&counter);
                    links.takeawayCounter.push_back(CashCounterLink{&counter, counter.cashier});
                    // All cash desks of a zone share one queue, built with the first desk. It has
                    // to exist before the billing canvas below, which takes the queue point; later
                    // desks reuse the stored one.
                    if (!cashQueueBuilt) {
                        GameObject& queue = Child(zoneRoot, "CashQueue", zoneLayout.cashQueue.start);
                        links.cashCounterQueuePoint =
                            &StationTemplates::CashQueue(queue, zoneLayout.cashQueue);
                        cashQueueBuilt = true;
                    }
                    // Index-aligned with the zone's cash desks, as the customers look it up.
                    links.billingCanvas.push_back(
                        &StationTemplates::BillingCanvas(object, links.cashCounterQueuePoint));
                    break;
                }
                case StationKind::TrashBin:
                    StationTemplates::TrashBin(object, station);
                    hidden.stations.pop_back();  // the bin belongs to no purchase and always stands
                    break;
                case StationKind::SelfServiceCounter: {
                    StationTemplates::SelfServiceCounter(object, station);
                    // No purchase of its own: it stands with its zone, shown with the zone's open look.
                    hidden.stations.pop_back();
                    // Only zones after the first have this component. In the first zone the lookup
                    // finds nothing and the counter stays directly under the zone.
                    auto* look = zone.gameObject().GetComponent<SecondZoneOpenAnimation>();
                    if (look && look->activeEnvironmentObject)
                        object.transform().SetParent(&look->activeEnvironmentObject->transform());
                    break;
                }
                case StationKind::HrDesk:
                    // Kept in a list of its own and not among the general stations.
                    zone.secretaryBehaviours.push_back(&StationTemplates::HrDesk(object, station));
                    break;
                case StationKind::LobbyMachine:
                    zone.tableBehave.push_back(
                        &StationTemplates::LobbyMachine(object, station, station.item, false));
                    break;
                case StationKind::AutoMachine:
                    // Same template as the lobby machine, told apart by the last argument. The
                    // zone has a single slot for it, so with two in one layout the later one is
                    // kept.
                    zone.AutoMachine = &StationTemplates::LobbyMachine(object, station, station.item, true);
                    break;
                case StationKind::Table:
                    zone.tableBehave.push_back(&StationTemplates::Table(object, station));
                    break;
                case StationKind::Ride: {
                    CustomerActivityBehaviour& ride = StationTemplates::Ride(object, station);
                    zone.tableBehave.push_back(&ride);
                    links.customerActivity.push_back(&ride);
                    GameObject& queue = Child(zoneRoot, station.name + " Queue", station.queue.start);
                    // Added once per ride, like the ride itself in the links, so the two lists
                    // match by position.
                    links.activityQueuePoints.push_back(
                        &StationTemplates::StallQueue(queue, station.queue, station.queueType, -front));
                    break;
                }
            }
        }
    }
    return level;
}
