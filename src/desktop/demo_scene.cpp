/*
 * Builds a small toy shop from primitive shapes in one pass, with walking figures and, when the
 * options ask for them, extra shapes, a HUD and sound. Build does the placing through local
 * helpers: Piece makes an object with a mesh, Person puts several pieces and an animator together,
 * and BuildPad and BuildHud lay out canvases. Three small components then drive the walking, the
 * bubble and the chime from their own frame updates. The bubble depends on the main camera and the
 * chime on an initialised audio controller, and Build sets up both before it adds them.
 */
#include "desktop/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_controller.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace platform::desktop {

namespace {

using MaterialPtr = std::shared_ptr<Material>;

// The size goes to the renderer and not into the transform's scale, so children hung under a
// shaped object are not stretched by it. `center` shifts the mesh against the object's origin,
// which is how the arms get their pivot at the shoulder.
MeshRenderer& Shape(GameObject& object, MeshShape shape, const Vector3& size, const MaterialPtr& material,
                    float corner = 0.1f, const Vector3& center = Vector3(0.0f)) {
    auto& r = object.AddComponent<MeshRenderer>();
    r.SetShape(shape, size, center);
    r.SetSharedMaterial(material);
    r.cornerRadius = corner;
    return r;
}

// `position` is local to `parent`, and the mesh is centred on it. Something that stands on the
// floor therefore needs half its height as y: the 3.5 tall body of a person sits at 1.75.
GameObject& Piece(Engine& engine, const std::string& name, Transform* parent, const Vector3& position,
                  MeshShape shape, const Vector3& size, const MaterialPtr& material, float corner = 0.1f) {
    GameObject& object = engine.CreateGameObject(name, parent);
    object.transform().SetLocalPosition(position);
    Shape(object, shape, size, material, corner);
    return object;
}

/// Walks a character round an ellipse and tells its animator it runs.
class DemoWalker : public Component {
public:
    Vector3 centre{0.0f};
    // Half-axes of the path; the second one runs along z, since the walk stays at the height of
    // `centre`.
    Vector2 radii{8.0f, 6.0f};
    // Radians per second, not units: at 0.35 a radius of 8 gives about 2.8 units a second. A
    // negative value reverses the circuit.
    float speed = 0.35f;
    float phase = 0.0f;

    // The position is worked out afresh from the angle on each update, so the place an object was
    // created at lasts only until the first one. The player, made at (0, 0, -5) with phase 0 and
    // radii 3 and 2, starts its walk close to (3, 0, -5).
    void Update() override {
        phase += speed * Time::deltaTime();
        const Vector3 p = centre + Vector3(std::cos(phase) * radii.x, 0.0f, std::sin(phase) * radii.y);
        const Vector3 ahead =
            centre + Vector3(std::cos(phase + 0.05f) * radii.x, 0.0f, std::sin(phase + 0.05f) * radii.y);
        transform().SetPosition(p);
        transform().SetForward(ahead - p);
    }
};

/// Keeps a world-space bubble facing the camera.
class DemoBillboard : public Component {
public:
    // Done in LateUpdate because the canvas is a child of a walker that turns in Update and would
    // carry the bubble round with it. Copying the camera's rotation keeps the bubble parallel to
    // the screen; without a main camera it keeps the rotation it has.
    void LateUpdate() override {
        if (Camera* camera = Camera::main()) transform().SetRotation(camera->transform().rotation());
    }
};

/// Plays a pick-up or money sound now and then, so the mixer has something to say.
class DemoChime : public Component {
public:
    void Update() override {
        // Unscaled time keeps the chime at its own pace when game time is slowed or stopped. The
        // countdown also runs on while audio is not initialised, so a sound that fell due in the
        // meantime plays on the first update after that.
        next_ -= Time::unscaledDeltaTime();
        if (next_ > 0.0f || !AudioController::IsInitialised()) return;
        // Set afresh and not added to, so one long frame delays the next sound and does not cause
        // a burst to catch up.
        next_ = 2.5f;
        // The count is read before it goes up: 0 plays the item sound, 1 the money sound, 2 the
        // item sound again.
        AudioController::PlaySound(count_++ % 2 ? "moneyPickUpSound" : "itemPickUpSound", 0.8f);
    }

private:
    float next_ = 1.0f;
    int count_ = 0;
};

// Each call makes a new controller, so figures do not share one. The Hands layer starts at weight
// 0 and Person raises it to 1 for a figure that carries something; the names given here must match
// the ones Person uses.
std::shared_ptr<AnimatorController> CharacterController() {
    auto controller = std::make_shared<AnimatorController>("Character");
    controller->AddBool("Run").AddFloat("Speed", 1.0f).AddLayer("Hands", 0.0f);
    return controller;
}

/// A capsule person about five units tall, arms hanging from the shoulders, facing +Z.
GameObject& Person(Engine& engine, const std::string& name, const Vector3& at, const MaterialPtr& body,
                   const MaterialPtr& skin, const MaterialPtr& extra, bool carrying) {
    // The root lies at floor level and the pieces are measured up from it: the body spans 0 to
    // 3.5, the head 3.25 to 4.95 and the cap ends at 5.1. Overlapping the pieces hides the joints.
    GameObject& root = engine.CreateGameObject(name);
    root.transform().SetPosition(at);
    Piece(engine, "Body", &root.transform(), {0.0f, 1.75f, 0.0f}, MeshShape::Capsule, {2.0f, 3.5f, 1.7f},
          body);
    Piece(engine, "Head", &root.transform(), {0.0f, 4.1f, 0.0f}, MeshShape::Sphere, {1.7f, 1.7f, 1.7f}, skin);
    Piece(engine, "Cap", &root.transform(), {0.0f, 4.75f, 0.15f}, MeshShape::Sphere, {1.6f, 0.7f, 1.7f},
          extra);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& arm = engine.CreateGameObject(side < 0 ? "LeftArm" : "RightArm", &root.transform());
        // The arm's origin is the shoulder, at height 3. Its 1.9 long mesh is moved down by 0.85,
        // so it reaches from 0.1 above the shoulder to 1.8 below, and turning the arm's transform
        // swings it from the top and not from its middle.
        arm.transform().SetLocalPosition({side * 1.15f, 3.0f, 0.0f});
        Shape(arm, MeshShape::Capsule, {0.55f, 1.9f, 0.55f}, body, 0.1f, {0.0f, -0.85f, 0.0f});
    }
    auto& animator = root.AddComponent<Animator>();
    // The controller goes on first, since it defines the Run flag and the Hands layer that the
    // calls below refer to by name.
    animator.SetController(CharacterController());
    animator.SetBool("Run", true);
    if (carrying) {
        animator.SetLayerWeight(animator.GetLayerIndex("Hands"), 1.0f);
        // A stack of toy boxes held out in front.
        const unsigned colours[] = {0xFF6B6B, 0x4D96FF, 0xFFD93D, 0x6BCB77};
        // Box centres rise by 0.95 while a box is 0.85 high, which leaves a gap of 0.1 between
        // them. At z 1.9 the backs of the boxes are at 1.25, clear of the body, whose front is at
        // 0.85.
        for (int i = 0; i < 4; ++i)
            Piece(engine, "Carried", &root.transform(), {0.0f, 2.6f + 0.95f * static_cast<float>(i), 1.9f},
                  MeshShape::RoundedBox, {1.6f, 0.85f, 1.3f},
                  Material::Create("Box", Color::FromHex(colours[i])), 0.15f);
    }
    return root;
}

// Lays out a still picture of a HUD: the amounts are fixed texts and no reference to them is kept
// for later. y points up, so offsets from the top edge are negative and offsets from the bottom
// edge positive.
void BuildHud(Engine& engine) {
    GameObject& canvas = UIFactory::CreateCanvas("HUD", 10);
    Transform& root = canvas.transform();

    // Currency bar along the top.
    Image& cashPanel =
        UIFactory::CreateImage("CashPanel", root, "panel_currency", Color::FromHex(0x3B2A4A, 0.55f));
    // Anchor and pivot share the top left corner, so the offset places that very corner: 30 in
    // from the left and 40 down. `rt` is pointed at one panel after another below, so it must be
    // fetched again before the next panel is set up.
    auto* rt = cashPanel.rectTransform();
    rt->SetAnchors({0.0f, 1.0f});
    rt->pivot = {0.0f, 1.0f};
    rt->anchoredPosition = {30.0f, -40.0f};
    rt->sizeDelta = {360.0f, 100.0f};
    Image& cashIcon = UIFactory::CreateImage("CashIcon", cashPanel.transform(), "icon_cash");
    cashIcon.rectTransform()->SetAnchors({0.0f, 0.5f});
    cashIcon.rectTransform()->anchoredPosition = {60.0f, 0.0f};
    cashIcon.rectTransform()->sizeDelta = {96.0f, 96.0f};
    Text& cash = UIFactory::CreateText("Cash", cashPanel.transform(), "1,250", 56, TextAnchor::MiddleLeft);
    cash.fontStyle = Text::FontStyle::Bold;
    // Stretched to the panel, the text takes its sizeDelta as a difference from the panel's size.
    // Making it 120 narrower and moving it 60 to the right keeps the left 120 units free for the
    // icon, which spans 12 to 108.
    cash.rectTransform()->Stretch();
    cash.rectTransform()->anchoredPosition = {60.0f, 0.0f};
    cash.rectTransform()->sizeDelta = {-120.0f, 0.0f};

    Image& skipPanel =
        UIFactory::CreateImage("SkipitPanel", root, "panel_currency", Color::FromHex(0x3B2A4A, 0.55f));
    rt = skipPanel.rectTransform();
    // The same rule in the top right corner, where the inward offset along x is negative.
    rt->SetAnchors({1.0f, 1.0f});
    rt->pivot = {1.0f, 1.0f};
    rt->anchoredPosition = {-30.0f, -40.0f};
    rt->sizeDelta = {260.0f, 100.0f};
    Image& ticket = UIFactory::CreateImage("SkipitIcon", skipPanel.transform(), "icon_skipit");
    ticket.rectTransform()->SetAnchors({0.0f, 0.5f});
    ticket.rectTransform()->anchoredPosition = {60.0f, 0.0f};
    ticket.rectTransform()->sizeDelta = {90.0f, 90.0f};
    Text& skips = UIFactory::CreateText("Skipits", skipPanel.transform(), "12", 56, TextAnchor::MiddleCenter);
    skips.fontStyle = Text::FontStyle::Bold;
    // As with the cash text, but with 100 units kept free on the left: 100 narrower, moved by half
    // of that.
    skips.rectTransform()->Stretch();
    skips.rectTransform()->anchoredPosition = {50.0f, 0.0f};
    skips.rectTransform()->sizeDelta = {-100.0f, 0.0f};

    // Level bar under the currencies.
    Image& levelBack =
        UIFactory::CreateImage("LevelBar", root, "bar_background", Color::FromHex(0x3B2A4A, 0.45f));
    rt = levelBack.rectTransform();
    rt->SetAnchors({0.5f, 1.0f});
    rt->pivot = {0.5f, 1.0f};
    // The currency panels end 140 below the top edge (40 offset plus 100 height), so the bar
    // starts 30 under them.
    rt->anchoredPosition = {0.0f, -170.0f};
    rt->sizeDelta = {520.0f, 48.0f};
    Image& levelFill =
        UIFactory::CreateImage("Fill", levelBack.transform(), "bar_fill", Color::FromHex(0xFFCF3F));
    // The stretched fill is 12 smaller both ways, which shows 6 units of the background as a rim
    // on each side. The fill amount then covers 62 percent of that inner width.
    levelFill.rectTransform()->Stretch();
    levelFill.rectTransform()->sizeDelta = {-12.0f, -12.0f};
    levelFill.type = Image::Type::Filled;
    levelFill.fillMethod = Image::FillMethod::Horizontal;
    levelFill.SetFillAmount(0.62f);
    Image& star = UIFactory::CreateImage("Star", levelBack.transform(), "icon_star");
    // Anchored to the middle of the left end, so the star is centred on the bar's edge and, at 100
    // against a height of 48, stands out above and below it.
    star.rectTransform()->SetAnchors({0.0f, 0.5f});
    star.rectTransform()->sizeDelta = {100.0f, 100.0f};
    Text& level =
        UIFactory::CreateText("Level", levelBack.transform(), "Level 3", 34, TextAnchor::MiddleCenter);
    level.fontStyle = Text::FontStyle::Bold;
    level.rectTransform()->Stretch();

    // A hint with a coloured word, and the big button at the bottom.
    Image& hintPanel = UIFactory::CreateImage("Hint", root, "panel_tutorial", Color::FromHex(0xFFF6E6));
    rt = hintPanel.rectTransform();
    rt->SetAnchors({0.5f, 0.0f});
    rt->pivot = {0.5f, 0.0f};
    // Measured from the bottom edge to the panel's lower side. The stick ring further down is
    // centred at 230 and is 260 across, so it ends at 360 and leaves 60 units between them.
    rt->anchoredPosition = {0.0f, 420.0f};
    rt->sizeDelta = {760.0f, 120.0f};
    Text& hint = UIFactory::CreateText("HintText", hintPanel.transform(),
                                       "Stock the <color=#E8543F>shelves</color> with toys!", 46,
                                       TextAnchor::MiddleCenter);
    hint.color = Color::FromHex(0x5A3A1A);
    hint.rectTransform()->Stretch();
    Image& hand = UIFactory::CreateImage("Hand", hintPanel.transform(), "hint_hand");
    // Anchored to the panel's lower right corner, so the hand stays there whatever size the panel
    // gets.
    hand.rectTransform()->SetAnchors({1.0f, 0.0f});
    hand.rectTransform()->sizeDelta = {110.0f, 110.0f};
    hand.rectTransform()->anchoredPosition = {-20.0f, -30.0f};

    Button& upgrade = UIFactory::CreateButton("Upgrade", root, "button_green", "Upgrades");
    auto* brt = upgrade.GetComponent<RectTransform>();
    brt->SetAnchors({1.0f, 0.0f});
    brt->pivot = {1.0f, 0.0f};
    brt->anchoredPosition = {-40.0f, 60.0f};
    brt->sizeDelta = {320.0f, 130.0f};
    // The label is reached through its child name, and both the child and its text component are
    // checked, so a button without them just keeps its default look.
    if (Transform* label = upgrade.transform().Find("Text"))
        if (auto* text = label->gameObject().GetComponent<Text>()) {
            text->fontSize = 48;
            text->fontStyle = Text::FontStyle::Bold;
        }
    Button& ads = UIFactory::CreateButton("FreeCash", root, "button_orange_ad", "");
    // Mirrors the upgrade button in the other bottom corner, so the x offset is positive here.
    auto* art = ads.GetComponent<RectTransform>();
    art->SetAnchors({0.0f, 0.0f});
    art->pivot = {0.0f, 0.0f};
    art->anchoredPosition = {40.0f, 60.0f};
    art->sizeDelta = {150.0f, 130.0f};

    // The floating stick where a finger went down.
    Image& ring = UIFactory::CreateImage("StickRing", root, "joystick_ring", Color::white().WithAlpha(0.8f));
    // Fixed above the middle of the bottom edge; nothing here ties the stick to input.
    ring.rectTransform()->SetAnchors({0.5f, 0.0f});
    ring.rectTransform()->anchoredPosition = {0.0f, 230.0f};
    ring.rectTransform()->sizeDelta = {260.0f, 260.0f};
    Image& knob = UIFactory::CreateImage("StickKnob", ring.transform(), "joystick_knob",
                                         Color::white().WithAlpha(0.9f));
    // Relative to the ring, because the knob is its child. An offset of (40, 30) is 50 units from
    // the centre; with the knob's own radius of 60 that reaches 110, inside the ring's radius of
    // 130.
    knob.rectTransform()->anchoredPosition = {40.0f, 30.0f};
    knob.rectTransform()->sizeDelta = {120.0f, 120.0f};
    (void)engine;
}

/// A price pad on the floor: a world-space canvas lying on it with the price, a fill bar and a lock.
void BuildPad(Engine& engine, const Vector3& at, const MaterialPtr& padMaterial, const std::string& price,
              float fill) {
    GameObject& pad = Piece(engine, "UnlockPad", nullptr, at, MeshShape::RoundedBox, {5.0f, 0.25f, 5.0f},
                            padMaterial, 0.6f);
    GameObject& canvas = UIFactory::CreateCanvas("PadCanvas", 0, RenderMode::WorldSpace, &pad.transform());
    // The pad is 0.25 thick, so its top is 0.125 above its centre. At 0.2 the canvas floats 0.075
    // over it, which keeps the two surfaces from flickering through each other.
    canvas.transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    // A canvas stands upright by default; a quarter turn about x lays it flat, to be read from
    // above.
    canvas.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // Brings canvas units down to world size: the 440 wide canvas becomes 4.4 units and fits on
    // the 5 unit pad. Sizes and offsets of its children are in canvas units too, so the 150 lock
    // is 1.5 units wide.
    canvas.transform().SetLocalScale(Vector3(0.01f));
    auto* rt = canvas.GetComponent<RectTransform>();
    rt->sizeDelta = {440.0f, 440.0f};
    Image& lock = UIFactory::CreateImage("Lock", canvas.transform(), "icon_lock");
    lock.rectTransform()->anchoredPosition = {0.0f, 90.0f};
    lock.rectTransform()->sizeDelta = {150.0f, 150.0f};
    Text& label = UIFactory::CreateText("Price", canvas.transform(), price, 96, TextAnchor::MiddleCenter);
    label.fontStyle = Text::FontStyle::Bold;
    label.rectTransform()->anchoredPosition = {0.0f, -45.0f};
    label.rectTransform()->sizeDelta = {420.0f, 110.0f};
    Image& back =
        UIFactory::CreateImage("FillBack", canvas.transform(), "bar_back", Color::FromHex(0x2A5A30, 0.6f));
    back.rectTransform()->anchoredPosition = {0.0f, -150.0f};
    back.rectTransform()->sizeDelta = {360.0f, 44.0f};
    Image& bar = UIFactory::CreateImage("Fill", back.transform(), "bar_fill", Color::FromHex(0xFFFFFF));
    bar.rectTransform()->Stretch();
    // Leaves a rim of 5 units of the backing on each side; `fill` is the share of the remaining
    // width, from 0 to 1.
    bar.rectTransform()->sizeDelta = {-10.0f, -10.0f};
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.SetFillAmount(fill);
}

}  // namespace

void DemoScene::Build(Engine& engine, const DemoOptions& options) {
    // Lives until Build returns, so everything below is created while the scope is open.
    Engine::BuildScope scope(engine);
    // Audio that is already running keeps its settings; the defaults are used only for a first
    // start. This has to come before the music settings are read at the end.
    if (options.sound && !AudioController::IsInitialised()) AudioController::Init(AudioSettings::Default());

    GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    // The tag is what marks this camera as the main one, the one DemoBillboard asks for.
    cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 42.0f;
    camera.backgroundColor = Color::FromHex(0x9FD6F2);
    cameraObject.transform().SetPosition({0.0f, 50.0f, -41.0f});
    // Comes after the position, since the direction is taken from where the camera stands. From 50
    // up and 44 back it looks down at about 49 degrees.
    cameraObject.transform().LookAt({0.0f, 0.0f, 3.0f});

    // Floor: a checker of warm wooden tiles on a base slab.
    const MaterialPtr tileA = Material::Create("TileLight", Color::FromHex(0xF6D2A2));
    const MaterialPtr tileB = Material::Create("TileDark", Color::FromHex(0xEDB884));
    Piece(engine, "FloorBase", nullptr, {0.0f, -0.6f, 0.0f}, MeshShape::Box, {32.0f, 1.0f, 60.0f},
          Material::Create("FloorBase", Color::FromHex(0xD99A66)));
    // 8 by 14 tiles of 4 units cover x from -16 to 16 and z from -28 to 28. Their tops are at
    // height 0, the level all the figures and furniture stand on, and they sink 0.1 into the slab
    // so that no gap shows. The parity of x + z alternates the two colours.
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 14; ++z) {
            GameObject& tile = Piece(engine, "Tile", nullptr, {-14.0f + 4.0f * x, -0.1f, -26.0f + 4.0f * z},
                                     MeshShape::Box, {4.0f, 0.2f, 4.0f}, (x + z) % 2 ? tileA : tileB);
            // The tiles lie flat on the slab, so this spares 112 shadow casters with next to no
            // visible difference.
            tile.GetComponent<MeshRenderer>()->castShadows = false;
        }

    // Walls: pastel with a darker skirting.
    const MaterialPtr wall = Material::Create("Wall", Color::FromHex(0xFFE3EC));
    const MaterialPtr skirting = Material::Create("Skirting", Color::FromHex(0xF7A8BF));
    Piece(engine, "BackWall", nullptr, {0.0f, 4.0f, 29.0f}, MeshShape::Box, {32.0f, 8.0f, 1.0f}, wall);
    // The wall's inner face is at z 28.5 and the skirting spans 28.25 to 28.55, so it stands out
    // in front and still overlaps the wall a little.
    Piece(engine, "BackSkirting", nullptr, {0.0f, 0.6f, 28.4f}, MeshShape::Box, {30.0f, 1.2f, 0.3f},
          skirting);
    for (float side : {-1.0f, 1.0f}) {
        Piece(engine, "SideWall", nullptr, {side * 16.0f, 2.0f, 1.0f}, MeshShape::Box, {1.0f, 4.0f, 56.0f},
              wall);
        Piece(engine, "SideSkirting", nullptr, {side * 15.4f, 0.6f, 1.0f}, MeshShape::Box,
              {0.3f, 1.2f, 56.0f}, skirting);
    }

    // Shelves of toys along the back wall.
    const MaterialPtr shelf = Material::Create("Shelf", Color::FromHex(0x7EC8E3));
    const MaterialPtr plank = Material::Create("Plank", Color::FromHex(0xFFFFFF));
    const unsigned toyColours[] = {0xFF6B6B, 0xFFD93D, 0x6BCB77, 0x4D96FF, 0xC77DFF, 0xFF9F43, 0xFF7EB6};
    std::vector<MaterialPtr> toys;
    for (unsigned c : toyColours) toys.push_back(Material::Create("Toy", Color::FromHex(c)));
    const MeshShape toyShapes[] = {MeshShape::Sphere, MeshShape::RoundedBox, MeshShape::Cone,
                                   MeshShape::Cylinder};
    // Runs on through all racks and levels, so the seven colours do not start over on each shelf.
    int toyIndex = 0;
    for (int i = 0; i < 3; ++i) {
        const float x = -9.5f + 9.5f * i;
        GameObject& rack = Piece(engine, "Rack", nullptr, {x, 0.0f, 25.5f}, MeshShape::RoundedBox,
                                 {8.0f, 0.6f, 3.0f}, shelf, 0.2f);
        // Lifts only the mesh, so the base spans 0 to 0.6 while the rack's origin stays on the
        // floor and its children can be placed by their height above it.
        rack.GetComponent<MeshRenderer>()->center = {0.0f, 0.3f, 0.0f};
        for (float side : {-1.0f, 1.0f})
            Piece(engine, "Post", &rack.transform(), {side * 3.8f, 3.2f, 0.0f}, MeshShape::RoundedBox,
                  {0.5f, 6.4f, 3.0f}, shelf, 0.2f);
        for (int level = 0; level < 3; ++level) {
            // Height of the surface the toys stand on: 0.6, 2.7 and 4.8. The lowest is the top of
            // the base, so only the upper two need a plank, set 0.15 lower to bring its top to
            // this height.
            const float y = 0.6f + 2.1f * level;
            if (level > 0)
                Piece(engine, "Plank", &rack.transform(), {0.0f, y - 0.15f, 0.0f}, MeshShape::RoundedBox,
                      {7.2f, 0.3f, 2.8f}, plank, 0.1f);
            for (int k = 0; k < 4; ++k) {
                // Each level holds four toys and there are four shapes, so without `level` every
                // shelf would show the same order. With it the first starts with a sphere, the
                // second with a rounded box and the third with a cone. The index is read here and
                // goes up with the colour below.
                const MeshShape shape = toyShapes[(toyIndex + level) % 4];
                Piece(engine, "Toy", &rack.transform(), {-2.6f + 1.75f * k, y + 0.7f, 0.0f}, shape,
                      {1.3f, 1.3f, 1.3f}, toys[static_cast<std::size_t>(toyIndex++) % toys.size()], 0.25f);
            }
        }
    }

    // Display tables in the middle with the benchmark's extra toys.
    const MaterialPtr table = Material::Create("Table", Color::FromHex(0xFFB37A));
    Piece(engine, "Table", nullptr, {-8.0f, 1.0f, 8.0f}, MeshShape::RoundedBox, {7.0f, 2.0f, 4.0f}, table,
          0.4f);
    Piece(engine, "Table", nullptr, {8.0f, 1.0f, 8.0f}, MeshShape::RoundedBox, {7.0f, 2.0f, 4.0f}, table,
          0.4f);
    // Three columns by two rows on each table: k = 4 gives column 1, row 1. The table tops are at
    // 2.0, and a 1.4 high toy centred at 2.7 just rests on them. The second table starts two
    // shapes and three colours later, so the two do not match.
    for (int k = 0; k < 6; ++k) {
        Piece(engine, "Toy", nullptr, {-10.4f + 2.4f * (k % 3), 2.7f, 7.0f + 2.0f * (k / 3)},
              toyShapes[k % 4], {1.4f, 1.4f, 1.4f}, toys[static_cast<std::size_t>(k) % toys.size()], 0.3f);
        Piece(engine, "Toy", nullptr, {5.6f + 2.4f * (k % 3), 2.7f, 7.0f + 2.0f * (k / 3)},
              toyShapes[(k + 2) % 4], {1.4f, 1.4f, 1.4f}, toys[static_cast<std::size_t>(k + 3) % toys.size()],
              0.3f);
    }
    if (options.extraShapes > 0) {
        std::vector<MaterialPtr> materials;
        // At least one material is made, even for a count of 0 or less, because the index below is
        // taken modulo their number. Colours repeat after seven, but each entry is still a
        // material of its own.
        for (int m = 0; m < std::max(options.materials, 1); ++m)
            materials.push_back(Material::Create("Extra", Color::FromHex(toyColours[m % 7]).WithAlpha(1.0f)));
        const MeshShape all[] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone,
                                 MeshShape::RoundedBox};
        // Side of the smallest square grid that holds all the shapes: 10 shapes give 4. Shape 9 is
        // then in column 1, row 2, at x = -14 + 28 * 1/4 = -7 and z = -24 + 48 * 2/4 = 0. The row
        // must be an integer division before it becomes a float.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(options.extraShapes))));
        for (int i = 0; i < options.extraShapes; ++i) {
            const float x = -14.0f + 28.0f * static_cast<float>(i % side) / side;
            const float z = -24.0f + 48.0f * static_cast<float>(i / side) / side;
            Piece(engine, "Extra", nullptr, {x, 0.4f, z}, all[i % 5], {0.6f, 0.6f, 0.6f},
                  materials[static_cast<std::size_t>(i) % materials.size()], 0.1f);
        }
    }

    // The counter with its register and a pile of cash.
    const MaterialPtr counter = Material::Create("Counter", Color::FromHex(0xFF8C69));
    GameObject& desk = Piece(engine, "Counter", nullptr, {-8.5f, 1.4f, -3.0f}, MeshShape::RoundedBox,
                             {8.0f, 2.8f, 3.5f}, counter, 0.4f);
    // Placed from the middle of the desk, whose top is 1.4 above it. The register's underside is
    // at 1.3, so it sinks in slightly and does not hover.
    Piece(engine, "Register", &desk.transform(), {2.0f, 2.0f, 0.0f}, MeshShape::RoundedBox,
          {2.4f, 1.4f, 1.8f}, Material::Create("Register", Color::FromHex(0x5B6C8F)), 0.25f);
    const MaterialPtr cash = Material::Create("Cash", Color::FromHex(0x6CCB5F));
    // Three layers of two by two bundles. A layer is 0.42 above the last and a bundle 0.36 thick,
    // so thin gaps keep the layers apart to the eye.
    for (int layer = 0; layer < 3; ++layer)
        for (int k = 0; k < 4; ++k)
            Piece(engine, "Cash", nullptr,
                  {-11.0f + 1.9f * (k % 2), 0.2f + 0.42f * layer, -7.0f + 1.1f * (k / 2)},
                  MeshShape::RoundedBox, {1.7f, 0.36f, 0.95f}, cash, 0.08f);

    BuildPad(engine, {8.0f, 0.05f, -3.5f}, Material::Create("Pad", Color::FromHex(0x57C26A)), "$250", 0.6f);

    // Confetti over the pad.
    GameObject& confetti = engine.CreateGameObject("Confetti");
    confetti.transform().SetPosition({8.0f, 0.5f, -3.5f});
    auto& ps = confetti.AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.duration = 2.0f;
    ps.startLifetime = 1.6f;
    ps.startSpeed = 9.0f;
    ps.startSize = 0.55f;
    ps.gravityModifier = 0.9f;
    // With a lifetime of 1.6 seconds, 24 a second keeps about 38 particles alive at a time.
    ps.rateOverTime = 24.0f;
    ps.shapeAngle = 30.0f;
    ps.shapeRadius = 1.0f;
    ps.startColor = Color::FromHex(0xFFE066);
    // The end colour is fully transparent, so particles fade out and do not pop away.
    ps.endColor = Color::FromHex(0xFF6BA8, 0.0f);
    ps.Play();

    // Customers and the player.
    const MaterialPtr skin = Material::Create("Skin", Color::FromHex(0xFFD7B0));
    const unsigned shirts[] = {0x4D96FF, 0xFF6B6B, 0xC77DFF, 0x6BCB77, 0xFF9F43, 0x4ECDC4};
    for (int i = 0; i < options.walkers; ++i) {
        const MaterialPtr shirt = Material::Create("Shirt", Color::FromHex(shirts[i % 6]));
        const MaterialPtr hat = Material::Create("Hat", Color::FromHex(shirts[(i + 2) % 6]));
        GameObject& person = Person(engine, "Customer", {0.0f, 0.0f, 0.0f}, shirt, skin, hat, false);
        person.SetTag("Visitor");
        auto& walker = person.AddComponent<DemoWalker>();
        // Spreads the customers over three ellipses with radii (4.5, 4), (7, 7) and (9.5, 10).
        // Their speeds are 0.35, -0.30 and 0.25, so the middle one goes round the other way.
        const int ring = i % 3;
        walker.centre = {0.0f, 0.0f, 4.0f};
        walker.radii = {4.5f + 2.5f * ring, 4.0f + 3.0f * ring};
        // Sets apart customers on the same ellipse: number 0 starts at angle 0 and number 3 at
        // about 7.2, which is 0.92 past a full turn.
        walker.phase = static_cast<float>(i) * 2.39996f;
        walker.speed = (ring % 2 ? -1.0f : 1.0f) * (0.35f - 0.05f * ring);
        if (i == 0) {
            // An order bubble over the first customer.
            GameObject& bubbleCanvas =
                UIFactory::CreateCanvas("OrderBubble", 0, RenderMode::WorldSpace, &person.transform());
            bubbleCanvas.transform().SetLocalPosition({0.0f, 7.2f, 0.0f});
            // Makes the 220 by 200 canvas about 2.6 by 2.4 units. Its centre at 7.2 keeps it above
            // the cap, which ends at 5.1.
            bubbleCanvas.transform().SetLocalScale(Vector3(0.012f));
            bubbleCanvas.AddComponent<DemoBillboard>();
            bubbleCanvas.GetComponent<RectTransform>()->sizeDelta = {220.0f, 200.0f};
            Image& bubble = UIFactory::CreateImage("Bubble", bubbleCanvas.transform(), "bubble_order");
            bubble.rectTransform()->Stretch();
            Image& item = UIFactory::CreateImage("Item", bubble.transform(), "item_teddy");
            item.rectTransform()->sizeDelta = {140.0f, 140.0f};
            item.rectTransform()->anchoredPosition = {0.0f, 6.0f};
        }
    }
    GameObject& player = Person(engine, "Player", {0.0f, 0.0f, -5.0f},
                                Material::Create("PlayerShirt", Color::FromHex(0xFFD93D)), skin,
                                Material::Create("PlayerCap", Color::FromHex(0xE8543F)), true);
    player.SetTag("Player");
    auto& walk = player.AddComponent<DemoWalker>();
    walk.centre = {0.0f, 0.0f, -5.0f};
    walk.radii = {3.0f, 2.0f};
    walk.speed = 0.6f;

    if (options.hud) BuildHud(engine);
    if (options.sound) {
        engine.CreateGameObject("Chime").AddComponent<DemoChime>();
        // The list may be empty, and front() on an empty one is undefined, so the scene then has
        // the chime and no music.
        if (!AudioController::Settings().music.empty())
            AudioController::PlayMusic(AudioController::Settings().music.front());
    }
}

}  // namespace platform::desktop
