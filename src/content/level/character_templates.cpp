/*
 * Builds prefabs for the player, the ordinary customers and the VIP in code, from colours and
 * simple shapes. The work is done by builder lambdas that hold their outfits and settings by
 * value; they add components and child objects to a root and store pointers to them in the
 * character's own components. The player's body and its visible models are separate prefabs, the
 * models being passed to Player as a list, while a customer prefab contains its looks. Boards,
 * cape and emojis are created inactive and wait to be switched on.
 */
#include "content/level/character_templates.h"

#include <cstdint>
#include <string>

#include "content/level/level_look.h"
#include "customers/expressions_handler.h"
#include "customers/visitor_behaviour.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animation_events.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/transform.h"
#include "player/player_animation_handler.h"
#include "player/player_behavior.h"
#include "player/player_graphics.h"

using platform::GameObject;
using platform::Prefab;
using platform::Vector3;

namespace {

using Outfit = CharacterTemplates::Look;

// The capsule is 5 high with its centre at 2.5, so its lower end rests at the root's own level.
// The body is kinematic, so physics forces do not move it and the navigation agent can. Customers
// pass true for trigger and the player false.
void AddBodyCollider(GameObject& root, bool trigger) {
    auto& body = root.AddComponent<platform::CapsuleCollider>();
    body.radius = 0.9f;
    body.height = 5.0f;
    body.center = Vector3(0.0f, 2.5f, 0.0f);
    body.isTrigger = trigger;
    root.AddComponent<platform::Rigidbody>().isKinematic = true;
}

Prefab PlayerModel(int index, const Outfit& outfit) {
    return Prefab("PlayerModel" + std::to_string(index), [outfit](GameObject& root) {
        auto& graphics = root.AddComponent<PlayerGraphics>();
        auto& animator = root.AddComponent<platform::Animator>();
        animator.SetController(LevelLook::PersonController());
        graphics.animator = &animator;
        // The run clip's footsteps: a foot lands twice a cycle, as the renderer swings the legs.
        auto& steps = root.AddComponent<platform::AnimationEvents>();
        steps.paceParameter = "Movement Multiplier";
        // One cycle lasts about 0.45 seconds, so with events at the start and at half a cycle the
        // feet land about 0.23 seconds apart. A change to the leg swing in the renderer needs the
        // same change here.
        steps.cycleSeconds = 1.0f / 2.2f;
        steps.events = {{0.0f, PlayerAnimationHandler::LEFT_STEP},
                        {0.5f, PlayerAnimationHandler::RIGHT_STEP}};
        root.AddComponent<PlayerAnimationHandler>();
        GameObject& look = LevelLook::Person(root.transform(), "Body", outfit.shirt, outfit.trousers,
                                             outfit.skin, outfit.hair, outfit.hat);
        // The super-hero look: a gold shirt (and the cape below).
        if (platform::Transform* body = look.transform().Find("Body")) {
            // Runs only if the person has a child named Body, searched for inside the outer object
            // of the same name; otherwise the renderer and both materials are not set here. The
            // normal shirt material is kept beside the gold one so that either can be put on.
            graphics.playerGraphics = body->gameObject().GetComponent<platform::MeshRenderer>();
            graphics.DefualtMat = LevelLook::Colour(outfit.shirt);
            graphics.superHeroMat = LevelLook::Colour(0xFFC83D);
        }
        // The carried stack hangs in front of the chest, between the hands of the carry pose.
        GameObject& storage = root.engine().CreateGameObject("Storage", &root.transform());
        storage.transform().SetLocalPosition({0.0f, 2.4f, 1.7f});
        graphics.storageTransform = &storage.transform();
        GameObject& chain = root.engine().CreateGameObject("TrashChain", &root.transform());
        chain.transform().SetLocalPosition({0.0f, 2.0f, -1.3f});
        for (int i = 0; i < PlayerGraphics::TRASH_CHAIN_LENGTH; ++i) {
            GameObject& node = root.engine().CreateGameObject("Link", &chain.transform());
            // Offsets are from the chain's root, not from the link before: link 2 sits 0.9 up and
            // 0.2 back, so the chain leans away from the player.
            node.transform().SetLocalPosition(
                {0.0f, 0.45f * static_cast<float>(i), -0.1f * static_cast<float>(i)});
            graphics.trashChain.push_back(&node.transform());
        }
        // Minus one is the left side, giving x = -0.5, and plus one the right. The feet are empty
        // markers under the root, not under the drawn body.
        for (float side : {-1.0f, 1.0f}) {
            GameObject& foot =
                root.engine().CreateGameObject(side < 0 ? "LeftFoot" : "RightFoot", &root.transform());
            foot.transform().SetLocalPosition({side * 0.5f, 0.1f, 0.0f});
            (side < 0 ? graphics.leftFootBone : graphics.rightFootBone) = &foot.transform();
        }
        GameObject& cape =
            LevelLook::Piece(root.transform(), "SuperHeroCape", {0.0f, 2.6f, -0.9f}, platform::MeshShape::Box,
                             {2.2f, 2.8f, 0.15f}, LevelLook::Colour(0xE63946));
        cape.SetActive(false);
        graphics.Cap = &cape;
    });
}

// One emoji over the head per expression: a round face in the expression's colour, shown while it lasts.
void AddExpressions(GameObject& root, ExpressionsHandler& handler) {
    using E = ExpressionsHandler::Expressions;
    struct Face {
        E emoji;
        std::uint32_t colour;
    };
    static constexpr Face FACES[] = {
        {E::Happy, 0xFFD93D}, {E::Sad, 0x4D96FF},       {E::Angry, 0xFF4B4B},    {E::Neutral, 0xCFCFCF},
        {E::Cool, 0x00C2D1},  {E::Smile, 0xFFC93C},     {E::Drool, 0x8AC926},    {E::Shocked, 0xC77DFF},
        {E::Silly, 0xFF9F45}, {E::StarSruck, 0xFFE066}, {E::ThumbsUp, 0x6BCB77}, {E::ThumbsDown, 0xE85D75},
    };
    // All the faces occupy the same spot above the head, so each starts hidden and goes into the
    // handler's list paired with its expression. A new expression needs a row in FACES to get a
    // face.
    for (const Face& face : FACES) {
        GameObject& emoji =
            LevelLook::Piece(root.transform(), "Emoji", {0.0f, 7.2f, 0.0f}, platform::MeshShape::Sphere,
                             {1.4f, 1.4f, 0.4f}, LevelLook::Colour(face.colour));
        emoji.SetActive(false);
        handler.expressionGO.push_back({&emoji, face.emoji});
    }
}

/// A customer wearing one of `outfits` at a time: a shopper has one; the VIP has every VIP look, picked
/// in turn by the customer (Initialise), so the pointer's icon follows the look worn.
Prefab Customer(const std::string& name, const std::vector<Outfit>& outfits, bool vip) {
    return Prefab(name, [outfits, vip, name](GameObject& root) {
        root.SetTag(vip ? "VIP" : "Visitor");
        AddBodyCollider(root, true);
        auto& agent = root.AddComponent<platform::NavMeshAgent>();
        agent.speed = CharacterTemplates::CUSTOMER_SPEED;
        // At 40 units per second squared a customer goes from rest to 9 units per second in about
        // 0.23 seconds.
        agent.acceleration = 40.0f;
        agent.angularSpeed = 720.0f;
        agent.stoppingDistance = 1.0f;
        agent.radius = 0.9f;
        AddExpressions(root, root.AddComponent<ExpressionsHandler>());
        auto& animator = root.AddComponent<platform::Animator>();
        animator.SetController(LevelLook::PersonController());
        auto& visitor = root.AddComponent<VisitorBehaviour>();
        visitor.visitorAnimator = &animator;
        GameObject& carry = root.engine().CreateGameObject("Carry", &root.transform());
        carry.transform().SetLocalPosition({0.0f, 2.4f, 1.6f});
        GameObject& hand = root.engine().CreateGameObject("OneHand", &root.transform());
        hand.transform().SetLocalPosition({1.2f, 1.6f, 0.4f});
        visitor.carryingContainer = &carry.transform();
        visitor.oneHandContainer = &hand.transform();
        // The looks share the animator and the two containers made above, so a change of look does
        // not disturb what hangs in the containers. No look is hidden here; choosing the one to
        // show is left to the visitor.
        for (const Outfit& outfit : outfits) {
            GameObject& look = LevelLook::Person(root.transform(), "Look", outfit.shirt, outfit.trousers,
                                                 outfit.skin, outfit.hair, outfit.hat);
            // The two kinds go into different lists: a VIP look gets a holder with its own
            // references and enters visitors, while a plain look enters simpleVisitor as a bare
            // object.
            if (vip) {
                LevelLook::Piece(look.transform(), "Crown", {0.0f, 5.3f, 0.0f}, platform::MeshShape::Cone,
                                 {1.1f, 0.8f, 1.1f}, LevelLook::Colour(0xFFD700));
                auto& holder = look.AddComponent<VisitorDataHolder>();
                holder.visitorAnimator = &animator;
                holder.carryingContainer = &carry.transform();
                holder.oneHandContainer = &hand.transform();
                visitor.visitors.push_back(&holder);
            } else {
                visitor.simpleVisitor.push_back(&look);
            }
        }
    });
}

}  // namespace

Prefab CharacterTemplates::Player() {
    // No effects are passed, so the three particle pointers of this player are null.
    return Player(PlayerModels());
}

Prefab CharacterTemplates::Player(std::vector<Prefab> models, PlayerEffects effects) {
    return Prefab("Player", [models, effects](GameObject& root) {
        root.SetTag("Player");
        AddBodyCollider(root, false);
        auto& agent = root.AddComponent<platform::NavMeshAgent>();
        agent.speed = 12.0f;
        agent.acceleration = 60.0f;
        agent.angularSpeed = 900.0f;
        agent.radius = 0.9f;
        auto& player = root.AddComponent<PlayerBehavior>();
        player.agent = &agent;
        // Only the templates are handed over; this builder creates no character model itself.
        player.playerGraphicsPrefabs = models;
        player.maxItemsAmount = 5;
        GameObject& hover = LevelLook::Piece(root.transform(), "Hoverboard", {0.0f, 0.15f, 0.0f},
                                             platform::MeshShape::RoundedBox, {1.8f, 0.3f, 4.0f},
                                             LevelLook::Colour(0x00C2D1));
        // Both boards are built hidden at the feet and kept by pointer, so switching one on needs
        // no new object.
        hover.SetActive(false);
        player.hoverboard = &hover;
        GameObject& skate = LevelLook::Piece(root.transform(), "Skateboard", {0.0f, 0.15f, 0.0f},
                                             platform::MeshShape::RoundedBox, {1.4f, 0.2f, 3.6f},
                                             LevelLook::Colour(0xFF9F45));
        skate.SetActive(false);
        player.skateboard = &skate;
        // Creates one effect as a child of the player, so it moves along, and returns its particle
        // system. The position is set after the instantiation and so replaces the one the template
        // brought. An invalid prefab adds no object and gives null.
        const auto effect = [&root](const Prefab& prefab, const char* name,
                                    const Vector3& at) -> platform::ParticleSystem* {
            if (!prefab.valid()) return nullptr;
            GameObject& object = root.engine().Instantiate(prefab, &root.transform());
            object.SetName(name);
            object.transform().SetLocalPosition(at);
            return object.GetComponentInChildren<platform::ParticleSystem>(true);
        };
        // Bills fly from the chest towards the pad; the pick-up sparkles over the head.
        player.moneyParticleSystem = effect(effects.moneySpend, "MoneySpend", {0.0f, 3.0f, 0.8f});
        player.moneyPickUpParticleSystem = effect(effects.moneyPickUp, "MoneyPickUp", {0.0f, 5.5f, 0.0f});
        player.stepParticleSystem = effect(effects.stepDust, "StepDust", {0.0f, 0.1f, 0.0f});
    });
}

std::vector<Prefab> CharacterTemplates::PlayerModels() {
    // Values follow the field order of Look: shirt, trousers, skin, hair, then headwear, so the 1
    // that ends the first row is a cap.
    return PlayerModels({{0xE63946, 0x1D3557, 0xF1C27D, 0x6B3E26, 1},
                         {0x2A9D8F, 0x264653, 0xC68642, 0x111111, 0},
                         {0xF4A261, 0x3D405B, 0xFFDBAC, 0xE9C46A, 3}});
}

std::vector<Prefab> CharacterTemplates::PlayerModels(const std::vector<Look>& looks) {
    std::vector<Prefab> models;
    // List position becomes the skin index, so reordering the looks changes which model an index
    // selects.
    for (std::size_t i = 0; i < looks.size(); ++i)
        models.push_back(PlayerModel(static_cast<int>(i), looks[i]));
    return models;
}

std::vector<Prefab> CharacterTemplates::CustomerLooks() {
    static const Outfit OUTFITS[] = {
        {0x4D96FF, 0x2B2D42, 0xF1C27D, 0x3B2F2F, 0}, {0x6BCB77, 0x5C4033, 0x8D5524, 0x111111, 1},
        {0xFFD93D, 0x1D3557, 0xFFDBAC, 0xD62828, 2}, {0xC77DFF, 0x333333, 0xE0AC69, 0x6B3E26, 3},
        {0xFF6B6B, 0x3A5A40, 0xC68642, 0xF4A261, 0}, {0x00C2D1, 0x4A4E69, 0xFFDBAC, 0x9B5DE5, 1},
        {0xF15BB5, 0x22223B, 0x8D5524, 0x222222, 3}, {0xFF9F45, 0x2F3E46, 0xF1C27D, 0x1982C4, 2},
    };
    std::vector<Prefab> looks;
    int i = 0;
    // Each look becomes its own prefab, Customer0 to Customer7, with a list of one outfit.
    for (const Outfit& outfit : OUTFITS)
        looks.push_back(Customer("Customer" + std::to_string(i++), {outfit}, false));
    return looks;
}

// One prefab holds both looks, so the result has a single entry and the choice between lady and
// gentleman is made inside the customer.
std::vector<Prefab> CharacterTemplates::VipLooks() {
    // The lady's look first: the pointer shows her icon for look 0 and the gentleman's for any other.
    return {Customer(
        "Vip", {{0xFFD700, 0x7B2CBF, 0xFFDBAC, 0xF15BB5, 3}, {0x111111, 0xFFD700, 0xC68642, 0x222222, 2}},
        true)};
}
