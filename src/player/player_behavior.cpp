/*
 * Runs the player: stick input becomes movement and animation, items or trash are carried as a
 * stack, and money flows into the pad the player stands on. A stack entry ties an object to an
 * anchor on the model; its count, height and flags change together and are cleared in one place
 * when the stack runs empty. Flights and payments go on over several frames through tweens and
 * routines, so their callbacks depend on state that may have changed meanwhile. Initialise must
 * come first, as it registers the single instance the static methods use.
 */
#include "player/player_behavior.h"
#include "player/player_animation_handler.h"

#include <cmath>
#include <string>

#include "ads/ads_manager.h"
#include "ads/get_coins_on_reward.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "economy/character_strength_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/i_purchase_object.h"
#include "economy/movement_speed_upgrade.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_events_handler.h"
#include "level/nav_mesh_controller.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/random.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "player/camera_controller.h"
#include "player/floating_joystick.h"
#include "player/max_text.h"
#include "player/player_graphics.h"
#include "shop/item_controller.h"
#include "shop/item_details.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using platform::Vector3;
using Velmora::Upgrades::UpgradeType;

PlayerBehavior* PlayerBehavior::playerBehavior = nullptr;
// One clock for all callers of SpawnMaxText, so a landing item and a blocked pick-up cannot both
// show the sign within the same interval.
float PlayerBehavior::maxTextLastTime = 0.0f;
int PlayerBehavior::currentZoneID = 0;
std::function<void(DispenserBuilding*)> PlayerBehavior::continueDispenser;

TOYSHOP_STATIC_RESET({ PlayerBehavior::ResetStatics(); });

namespace {
constexpr float ITEM_FLIGHT_TIME = 0.1f;
constexpr float ITEM_FLIGHT_HEIGHT = 4.0f;
constexpr float TRASH_PICK_TIME = 0.15f;
constexpr float TRASH_DROP_TIME = 0.4f;
constexpr float TRASH_FLIGHT_HEIGHT = 8.0f;
constexpr float HANDS_OFF_TIME = 0.3f;

// Gives the horizontal direction of a vector at length one: (3, 5, 4) becomes (0.6, 0, 0.8). A
// vector that is vertical or nearly so gives zero instead of a division by almost nothing.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    const float length = platform::Magnitude(v);
    return length <= 0.00001f ? Vector3(0.0f) : v / length;
}
}  // namespace

int PlayerBehavior::RUN_HASH() {
    return platform::Animator::StringToHash("Run");
}
int PlayerBehavior::HOVERBOARD_HASH() {
    return platform::Animator::StringToHash("HoverBoard");
}
int PlayerBehavior::SKATBOARD_HASH() {
    return platform::Animator::StringToHash("Skateboard");
}
int PlayerBehavior::MOVEMENT_MULTIPLIER_HASH() {
    return platform::Animator::StringToHash("Movement Multiplier");
}

// Statics outlive the player object, so a stale instance pointer, clock or dispenser callback
// would otherwise carry over into the next run.
void PlayerBehavior::ResetStatics() {
    playerBehavior = nullptr;
    maxTextLastTime = 0.0f;
    currentZoneID = 0;
    continueDispenser = nullptr;
}

// Brings the player to a known starting state. The order matters: upgrades are fetched before the
// speed and strength are computed from them, and the model is built before its look is changed at
// the end.
void PlayerBehavior::Initialise(bool isHoverBoardPermaUnlocked, int charIndex) {
    playerBehavior = this;
    currentCharIndex = charIndex;
    speedPowerUpAnimator =
        hoverboard ? hoverboard->GetComponentInChildren<platform::Animator>(true) : nullptr;

    // A separate object rather than a child, so the player's turning does not turn it; Update
    // moves it along.
    cameraTarget = &gameObject().engine().CreateGameObject("[CameraTarget]").transform();
    cameraTarget->SetPosition(transform().position());

    movementSpeedUpgrade = UpgradesController::GetUpgrade<Velmora::Upgrades::MovementSpeedUpgrade>(
        UpgradeType::PlayerMovementSpeed);
    characterStrengthUpgrade = UpgradesController::GetUpgrade<Velmora::Upgrades::CharacterStrengthUpgrade>(
        UpgradeType::PlayerStrength);
    upgradeListener = Velmora::Upgrades::UpgradesEventsHandler::OnUpgraded.Subscribe(
        [this](UpgradeType type, Velmora::Upgrades::BaseUpgrade* upgrade) { OnUpgrade(type, upgrade); });

    // Hands back whatever is still carried before the flags below are reset. The carry pose is
    // left alone here, since SetGraphics sets it for the new model.
    RemoveItems(false);
    carryingItemsList.clear();
    isCarryingTrash = false;
    isDropingTrash = false;
    isPickingItem = false;
    ItemStorageCase::StorageHolderPool();

    mainUI = UIController::GamePage();
    joystick = mainUI ? mainUI->Joystick() : nullptr;
    // Once detached, the emitter stays where FootParticle puts it instead of being dragged along
    // with the player.
    if (stepParticleSystem) stepParticleSystem->transform().SetParent(nullptr, true);

    // This flag and the two ride flags below must be settled before RecalculateSpeed, which reads
    // all three.
    isPowerUpsPermaUnlocked = isHoverBoardPermaUnlocked;
    isCycle = false;
    isSkateboard = false;
    currentZoneID = 0;

    // An index outside the list leaves the player without a new model and logs an error when there
    // are models to choose from. Later code therefore checks the model and animator for null.
    if (currentCharIndex >= 0 && currentCharIndex < static_cast<int>(playerGraphicsPrefabs.size()))
        SetGraphics(playerGraphicsPrefabs[static_cast<std::size_t>(currentCharIndex)]);
    else if (!playerGraphicsPrefabs.empty())
        platform::Log::Error("[Player]: character index " + std::to_string(currentCharIndex) +
                             " has no model");
    RecalculateSpeed();
    RecalculateStrength();

    if (rbRoot) rbRoot->SetParent(nullptr, true);

    // The agent stays off until the walkable mesh exists, or it would snap to nothing.
    if (agent) {
        agent->SetEnabled(false);
        platform::NavMeshAgent* navAgent = agent;
        Velmora::LevelSystem::NavMeshController::InvokeOrSubscribe([navAgent] {
            // The callback may run much later, when this player is gone. Comparing the captured
            // pointer with the current player's agent comes first, so an agent that no longer
            // belongs to the player is not touched.
            if (playerBehavior && playerBehavior->agent == navAgent) navAgent->SetEnabled(true);
        });
    }
    if (isPowerUpsPermaUnlocked && playerGraphics) playerGraphics->SuperHero(true);
}

void PlayerBehavior::OnDestroy() {
    upgradeListener.Reset();
    // A newer player may already have registered itself, and its pointer must survive the end of
    // the old one.
    if (playerBehavior == this) playerBehavior = nullptr;
}

// Without a player this gives the world origin, so a caller that must tell the two apart has to
// check the instance itself.
Vector3 PlayerBehavior::Position() {
    return playerBehavior ? playerBehavior->transform().position() : Vector3(0.0f);
}

void PlayerBehavior::SetPosition(const Vector3& position) {
    if (playerBehavior) playerBehavior->transform().SetPosition(position);
}

void PlayerBehavior::LevelStart(const Vector3& startPos) {
    transform().SetPosition(startPos);
    // The agent is moved along with the transform so that it does not carry on from the old place.
    // A disabled agent is skipped, as happens before the walkable mesh is ready.
    if (agent && agent->enabled()) agent->Warp(startPos);
}

void PlayerBehavior::Warp(platform::Transform& destination) {
    transform().SetPosition(destination.position());
    if (agent && agent->enabled()) agent->Warp(destination.position());
    transform().SetRotation(destination.rotation());
}

// ---- model ----------------------------------------------------------------------------------------

void PlayerBehavior::SetCharacter(int index) {
    if (index < 0 || index >= static_cast<int>(playerGraphicsPrefabs.size())) {
        platform::Log::Error("[Player]: character index " + std::to_string(index) + " has no model");
        return;
    }
    currentCharIndex = index;
    SetGraphics(playerGraphicsPrefabs[static_cast<std::size_t>(index)]);
}

// Swaps the visible model without losing the carried stack: anchors are parked on the player, the
// old model is destroyed, the new one is wired up, and the anchors are hung on its nodes. Asking
// for the model already in use changes nothing.
void PlayerBehavior::SetGraphics(const platform::Prefab& graphicsTemplate) {
    if (!graphicsTemplate || (playerGraphics && graphicsTemplate == playerPrefabGraphics)) return;
    playerPrefabGraphics = graphicsTemplate;
    // The stack's anchors live on the old model's bones: take them off before it goes.
    for (const auto& slot : carryingItemsList)
        if (slot->storageObject) slot->storageObject->transform().SetParent(&transform(), true);
    if (playerGraphics) gameObject().engine().Destroy(playerGraphics->gameObject());
    platform::GameObject& model = gameObject().engine().Instantiate(graphicsTemplate, &transform());
    model.transform().SetLocalPosition(Vector3(0.0f));
    model.transform().SetLocalRotation(platform::quat::identity);
    model.SetActive(true);
    playerGraphics = model.GetComponent<PlayerGraphics>();
    // A template without this component still gets one, so the code below can read its bones and
    // animator without a null check on the component itself.
    if (!playerGraphics) playerGraphics = &model.AddComponent<PlayerGraphics>();
    playerGraphics->Inititalise(this);
    if (auto* steps = model.GetComponent<PlayerAnimationHandler>()) steps->player = this;
    playerAnimator = playerGraphics->animator ? playerGraphics->animator
                                              : model.GetComponentInChildren<platform::Animator>(true);
    // The first child of the foot bone is preferred as the place for dust, with the bone itself as
    // the fallback. A missing bone stays null, which FootParticle accepts.
    leftFootTransform = playerGraphics->leftFootBone && playerGraphics->leftFootBone->childCount() > 0
                            ? playerGraphics->leftFootBone->GetChild(0)
                            : playerGraphics->leftFootBone;
    rightFootTransform = playerGraphics->rightFootBone && playerGraphics->rightFootBone->childCount() > 0
                             ? playerGraphics->rightFootBone->GetChild(0)
                             : playerGraphics->rightFootBone;
    // A result of -1 stands for no animator here, and each later weight change tests for a
    // negative index first.
    handLayerHash = playerAnimator ? playerAnimator->GetLayerIndex("Hands") : -1;
    // The new animator knows nothing of the carry pose, so the weight is set again from the flag.
    if (playerAnimator && handLayerHash >= 0)
        playerAnimator->SetLayerWeight(handLayerHash, isHandEnabled ? 1.0f : 0.0f);
    // Hang the stack on the new model: items on its storage node, trash on its chain.
    for (std::size_t i = 0; i < carryingItemsList.size(); ++i) {
        platform::GameObject* anchor = carryingItemsList[i]->storageObject;
        if (!anchor) continue;
        platform::Transform* parent =
            isCarryingTrash ? playerGraphics->TrashChainNode(static_cast<int>(i)) : &StorageTransform();
        // The local placement is kept rather than the world one, so the anchor takes up its place
        // relative to the new node. Without a chain node the player's own transform serves.
        anchor->transform().SetParent(parent ? parent : &transform(), false);
    }
    // Trash anchors sit exactly on their chain nodes, while items share one node and need their
    // heights laid out afresh.
    if (isCarryingTrash) {
        for (const auto& slot : carryingItemsList)
            if (slot->storageObject) slot->storageObject->transform().SetLocalPosition(Vector3(0.0f));
    } else {
        carryingItemsHeight = ItemStorageCase::Restack(carryingItemsList);
    }
}

void PlayerBehavior::SetGraphicsState(bool state) {
    if (playerGraphics) playerGraphics->gameObject().SetActive(state);
}

// Falls back to the player's own transform, so callers can use the reference even when no model or
// storage node exists.
platform::Transform& PlayerBehavior::StorageTransform() {
    if (playerGraphics && playerGraphics->storageTransform) return *playerGraphics->storageTransform;
    return transform();
}

// ---- speed and strength -------------------------------------------------------------------------

void PlayerBehavior::RecalculateSpeed() {
    if (movementSpeedUpgrade) {
        if (const auto* stage = movementSpeedUpgrade->GetCurrentStage()) {
            maxSpeed = stage->playerMovementSpeed;
            acceleration = stage->playerAcceleration;
        }
    }
    // With a current stage the speed was just read afresh, so the factor applies once however
    // often this runs: a stage speed of 6 gives 9.
    if (isPowerUpsPermaUnlocked) maxSpeed *= 1.5f;
    if (agent) {
        agent->speed = maxSpeed;
        agent->acceleration = 1000.0f;
    }
    // A board keeps its speed for the whole ride, also when a speed upgrade is bought meanwhile; the
    // agent follows the upgrade and the running speed returns to it when the ride ends.
    if (isCycle || isSkateboard) maxSpeed = POWER_UP_SPEED;
}

void PlayerBehavior::RecalculateStrength() {
    // Without the upgrade or a current stage the capacity keeps its previous value.
    if (!characterStrengthUpgrade) return;
    if (const auto* stage = characterStrengthUpgrade->GetCurrentStage())
        maxItemsAmount = stage->itemsCapacity;
}

void PlayerBehavior::OnUpgrade(UpgradeType type, Velmora::Upgrades::BaseUpgrade* /*upgrade*/) {
    if (type == UpgradeType::PlayerStrength)
        RecalculateStrength();
    else if (type == UpgradeType::PlayerMovementSpeed)
        RecalculateSpeed();
}

// Ends a ride in progress before starting the next, so the two boards are not shown together.
// Index 1 starts the skateboard and 0 the hoverboard; another index just leaves the player on
// foot.
void PlayerBehavior::SpeedRewardedAdSuccess(int index) {
    SpeedPowerupEnded();
    if (index == 1) {
        if (skateboard) skateboard->SetActive(true);
        isSkateboard = true;
        maxSpeed = POWER_UP_SPEED;
    } else if (index == 0) {
        if (skateboard) skateboard->SetActive(false);
        if (hoverboard) hoverboard->SetActive(true);
        isCycle = true;
        maxSpeed = POWER_UP_SPEED;
    }
}

void PlayerBehavior::SpeedPowerupEnded() {
    if (hoverboard) hoverboard->SetActive(false);
    if (skateboard) skateboard->SetActive(false);
    // Both flags must be down before the speed is recalculated, or RecalculateSpeed would put the
    // ride's speed straight back.
    isCycle = false;
    isSkateboard = false;
    RecalculateSpeed();
}

// ---- movement -----------------------------------------------------------------------------------

void PlayerBehavior::MoveBy(const Vector3& offset) {
    if (agent && agent->enabled() && agent->isOnNavMesh())
        agent->Move(offset);
    else
        transform().SetPosition(transform().position() + offset);
}

// Reads the stick once per frame and derives movement, facing, animation and the camera target
// from it. Running starts and ends on the change between an active and an idle stick, so the run
// flag is sent to the animator just once per change.
void PlayerBehavior::Update() {
    const float dt = platform::Time::deltaTime();
    const float now = platform::Time::time();
    // The squared length is compared, so the threshold is a squared value too: 0.01 would mean a
    // stick pushed a tenth of the way.
    const bool active = joystick && joystick->IsJoysticActive() &&
                        platform::SqrMagnitude(joystick->Input()) > STICK_THRESHOLD;
    if (active) {
        if (!isRunning) {
            isRunning = true;
            if (playerAnimator) playerAnimator->SetBool(RUN_HASH(), true);
            speed = 0.0f;
        }
        const Vector3 input = joystick->FormatInput();
        Vector3 forward = platform::vec3::forward;
        Vector3 right = platform::vec3::right;
        // Stick directions follow the camera's view laid flat on the ground, so pushing up moves
        // the player away from the camera. World axes are used when there is no main camera.
        if (platform::Camera* camera = CameraController::MainCamera()) {
            forward = Flat(camera->transform().forward());
            right = Flat(camera->transform().right());
        }
        Vector3 direction = forward * input.z + right * input.x;
        const float length = platform::Magnitude(direction);
        // The direction is brought to length one because the stick's strength enters through the
        // speed on the next line; otherwise it would count twice.
        direction = length <= 0.00001f ? Vector3(0.0f) : direction / length;
        speed = platform::Magnitude(input) * maxSpeed;
        MoveBy(direction * dt * speed);
        // The share of full speed paces the run animation. With an input of length 0.5 and a top
        // speed of 10, the speed is 5 and the multiplier 0.5; a top speed of zero gives 0 instead
        // of a division by zero.
        const float multiplier = maxSpeed > 0.0f ? speed / maxSpeed : 0.0f;
        if (playerAnimator) playerAnimator->SetFloat(MOVEMENT_MULTIPLIER_HASH(), multiplier);
        const bool boardShown =
            (skateboard && skateboard->activeSelf()) || (hoverboard && hoverboard->activeSelf());
        if (boardShown && speedPowerUpAnimator)
            speedPowerUpAnimator->SetFloat(MOVEMENT_MULTIPLIER_HASH(), multiplier);
        // A zero direction has no facing to look along, so the player keeps the rotation it had.
        if (platform::SqrMagnitude(direction) > 0.0f)
            transform().SetRotation(platform::quat::Slerp(
                transform().rotation(), platform::quat::LookRotation(direction), rotationSpeed * dt));
        // Pushed ahead on every active frame, so the delay counts from the moment the stick is
        // released.
        cameraResetTime = now + cameraOffsetResetDelay;
    } else {
        if (isRunning) {
            isRunning = false;
            if (playerAnimator) playerAnimator->SetBool(RUN_HASH(), false);
        }
        if (now >= cameraResetTime) {
            // The clamp keeps a long frame from overshooting: a speed of 5 and a frame of 0.3
            // seconds would give 1.5, but the offset simply lands on zero.
            const float t = platform::Clamp01(cameraOffsetResetSpeed * dt);
            cameraCurrentOffset.x = platform::LerpUnclamped(cameraCurrentOffset.x, 0.0f, t);
            cameraCurrentOffset.z = platform::LerpUnclamped(cameraCurrentOffset.z, 0.0f, t);
            cameraCurrentOffset.y = 0.0f;
        }
    }
    if (playerAnimator) {
        // Sent every frame rather than on change, so a model swapped in during a ride picks up the
        // right pose.
        playerAnimator->SetBool(HOVERBOARD_HASH(), isCycle);
        playerAnimator->SetBool(SKATBOARD_HASH(), isSkateboard);
    }
    // Done after the movement above, so the target holds this frame's position and not the last
    // one.
    if (cameraTarget) cameraTarget->SetPosition(transform().position() + cameraCurrentOffset);
}

void PlayerBehavior::FootParticle(platform::Transform* foot) {
    // Step events can still arrive while the run clip blends out, and those leave no dust.
    if (!isRunning || !foot || !stepParticleSystem) return;
    // The puff is set slightly behind the foot, measured along the player's facing.
    stepParticleSystem->transform().SetPosition(foot->position() - 0.4f * transform().forward());
    stepParticleSystem->Play();
}

void PlayerBehavior::LeftFootParticle() {
    FootParticle(leftFootTransform);
}
void PlayerBehavior::RightFootParticle() {
    FootParticle(rightFootTransform);
}

void PlayerBehavior::PlayMoneyPickUpParticle() {
    if (!moneyPickUpParticleSystem) return;
    // Stopping first lets a pick-up that comes during a running burst start the effect again.
    moneyPickUpParticleSystem->Stop();
    moneyPickUpParticleSystem->Play();
}

// ---- carry pose and MAX -------------------------------------------------------------------------

void PlayerBehavior::EnableHands(float duration) {
    if (isHandEnabled) return;
    // Two fades on the same layer would overwrite each other's weight, so the older one ends
    // first.
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase = nullptr;
    if (duration > 0.0f) {
        handTweenCase = Velmora::Tween::DoFloat(0.0f, 1.0f, duration, [this](float w) {
                            if (playerAnimator && handLayerHash >= 0)
                                playerAnimator->SetLayerWeight(handLayerHash, w);
                        })->OnComplete([this] { isHandEnabled = true; });
    } else {
        if (playerAnimator && handLayerHash >= 0) playerAnimator->SetLayerWeight(handLayerHash, 1.0f);
        isHandEnabled = true;
    }
}

// The mirror of EnableHands: the flag stays true until the weight has reached zero, so during the
// fade the hands still count as raised.
void PlayerBehavior::DisableHands(float duration) {
    if (!isHandEnabled) return;
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase = nullptr;
    if (duration > 0.0f) {
        handTweenCase = Velmora::Tween::DoFloat(1.0f, 0.0f, duration, [this](float w) {
                            if (playerAnimator && handLayerHash >= 0)
                                playerAnimator->SetLayerWeight(handLayerHash, w);
                        })->OnComplete([this] { isHandEnabled = false; });
    } else {
        if (playerAnimator && handLayerHash >= 0) playerAnimator->SetLayerWeight(handLayerHash, 0.0f);
        isHandEnabled = false;
    }
}

void PlayerBehavior::SpawnMaxText() {
    if (!playerBehavior) return;
    MaxText::Spawn(Position(), maxTextLastTime, false);
}

// Static, so callers need no player of their own; with no player or nothing carried it does
// nothing.
void PlayerBehavior::DropItemsAndAnimals() {
    if (playerBehavior && playerBehavior->isItemsCarrying) playerBehavior->RemoveItems(true);
}

// ---- carried stack ------------------------------------------------------------------------------

bool PlayerBehavior::HasFreeSpace() const {
    return !isCarryingTrash && carryingItemsAmount < maxItemsAmount;
}

bool PlayerBehavior::HasItem(Item::Type type) const {
    for (const auto& slot : carryingItemsList)
        if (slot->itemType == type) return true;
    return false;
}

std::shared_ptr<ItemStorageCase> PlayerBehavior::AddItem(Item::Type type, DispenserBuilding* /*dispenser*/,
                                                         platform::GameObject* /*itemObject*/) {
    // Callers get null and an error in the log, and the stack is unchanged. PickItem is the way in
    // because it needs the object to fly to the hands.
    platform::Log::Error("[Player]: AddItem is not implemented for the player (item " + ItemTypeName(type) +
                         "); items are taken with PickItem");
    return nullptr;
}

// Lists the stack from bottom to top. The list is a copy, but the object pointers in it still
// refer to the carried objects.
std::vector<CarriedItem> PlayerBehavior::CarriedItems() const {
    std::vector<CarriedItem> out;
    out.reserve(carryingItemsList.size());
    for (const auto& slot : carryingItemsList) out.push_back({slot->itemType, slot->itemObject});
    return out;
}

bool PlayerBehavior::PickItem(Item::Type type, const Vector3& itemPosition, DispenserBuilding* dispenser,
                              platform::GameObject& itemObject) {
    return PickItem(type, itemPosition, dispenser, &itemObject) != nullptr;
}

// Starts the flight and returns the entry straight away, though it joins the stack only on
// landing. Capacity is not tested here, so HasFreeSpace has to be asked beforehand. Null means
// that nothing was taken.
std::shared_ptr<ItemStorageCase> PlayerBehavior::PickItem(Item::Type type, const Vector3& /*itemPosition*/,
                                                          DispenserBuilding* dispenser,
                                                          platform::GameObject* itemObject) {
    // One flight at a time: the anchor's height comes from the landed stack, so two items in the
    // air would be sent to the same spot.
    if (isPickingItem || !itemObject) return nullptr;
    Item* item = ItemController::GetItem(type);
    EnableHands(0.0f);
    platform::GameObject* anchor = ItemStorageCase::TakeAnchor(StorageTransform(), carryingItemsHeight);
    // Freed from its old parent with its world position kept, the object starts its flight where
    // it stood.
    itemObject->transform().SetParent(nullptr, true);
    auto slot = std::make_shared<ItemStorageCase>(itemObject, type, item, anchor);
    slot->SetIndex(carryingItemsAmount);
    isPickingItem = true;
    // The target is fixed at take-off while the player may walk on. Parenting to the anchor on
    // landing closes the gap that opens during the flight.
    const Vector3 target = anchor ? anchor->transform().position() : StorageTransform().position();
    Velmora::DOBezierMove(itemObject->transform(), target, ITEM_FLIGHT_HEIGHT, 0.0f, ITEM_FLIGHT_TIME)
        ->SetEasing(Velmora::Ease::Type::SineIn)
        ->OnComplete([this, slot, dispenser] {
            isPickingItem = false;
            if (slot->storageObject) {
                slot->itemObject->transform().SetParent(&slot->storageObject->transform(), false);
                slot->itemObject->transform().SetLocalPosition(Vector3(0.0f));
                slot->itemObject->transform().SetLocalRotation(platform::quat::identity);
            }
            slot->MarkAsPicked();
            // Count, list, flag and height change together here, so until landing the rest of the
            // class sees a stack without this item.
            ++carryingItemsAmount;
            carryingItemsList.push_back(slot);
            isItemsCarrying = true;
            carryingItemsHeight += slot->Height();
            // The landed item is already counted, so with a capacity of 3 the third one takes the
            // branch that shows the sign.
            if (HasFreeSpace()) {
                if (continueDispenser && dispenser)
                    Velmora::Tween::DelayedCall(ITEM_FLIGHT_TIME, [dispenser] {
                        // Checked again because the callback may have been cleared during the
                        // delay, and calling an empty function would throw.
                        if (continueDispenser) continueDispenser(dispenser);
                    });
            } else {
                SpawnMaxText();
            }
            TutorialController::OnItemPicked(slot->item);
        });
    return slot;
}

// Sends the topmost entry to the given place and returns its object at once, while it is still
// flying. Null comes back for an empty stack or an entry without an object; in the second case the
// entry is removed all the same.
platform::GameObject* PlayerBehavior::PlaceItem(const Vector3& placePos,
                                                platform::Transform* placeTransform) {
    if (carryingItemsList.empty() || carryingItemsAmount <= 0) return nullptr;
    std::shared_ptr<ItemStorageCase> slot = carryingItemsList.back();
    platform::GameObject* object = slot->itemObject;
    if (object) {
        // Must happen before the anchor is switched off below, or the object would be hidden
        // together with its parent.
        object->transform().SetParent(nullptr, true);
        platform::AudioController::PlaySound("animalPlaceSound");
        Velmora::DOBezierMove(object->transform(), placePos,
                              static_cast<float>(platform::Random::Range(3, 5)), 0.0f, 0.5f)
            ->SetEasing(Velmora::Ease::Type::SineIn)
            ->OnComplete([object, placeTransform] {
                // Joined on landing with the world position kept, so the object does not jump; the
                // rotation is then aligned with the new parent.
                if (placeTransform) object->transform().SetParent(placeTransform, true);
                object->transform().SetLocalRotation(platform::quat::identity);
            });
    }
    if (slot->storageObject) {
        slot->storageObject->transform().SetParent(nullptr);
        slot->storageObject->SetActive(false);
    }
    --carryingItemsAmount;
    carryingItemsHeight -= slot->Height();
    carryingItemsList.pop_back();
    // The shared ending for an empty stack also sets the height to exactly zero, which removes
    // rounding left over from the subtractions.
    if (carryingItemsList.empty()) StackEmptied(true);
    return object;
}

// The common ending for a stack that has run out. Passing false keeps the hands as they are, which
// Initialise uses.
void PlayerBehavior::StackEmptied(bool disableHands) {
    isItemsCarrying = false;
    // An emptied stack holds nothing, trash included, or item pick-ups would stay blocked.
    isCarryingTrash = false;
    carryingItemsAmount = 0;
    carryingItemsHeight = 0.0f;
    if (mainUI) mainUI->SetDropButtonState(false);
    if (disableHands) DisableHands(HANDS_OFF_TIME);
}

void PlayerBehavior::RemoveItem(Item::Type type) {
    TakeTopmostOfType(type, true);
}

void PlayerBehavior::RemoveOrder(Item::Type type) {
    TakeTopmostOfType(type, false);
}

// Searches from the top down and takes at most one entry; a type that is not carried changes
// nothing.
void PlayerBehavior::TakeTopmostOfType(Item::Type type, bool releaseItem) {
    for (int i = static_cast<int>(carryingItemsList.size()) - 1; i >= 0; --i) {
        ItemStorageCase& slot = *carryingItemsList[static_cast<std::size_t>(i)];
        if (slot.itemType != type) continue;
        // A removed item goes back to its pool; an order handed over keeps its object, only its place.
        if (releaseItem)
            slot.Reset();
        else
            slot.ResetTransform();
        // The reference taken above may die with this erase, so the entry must not be used after
        // it.
        carryingItemsList.erase(carryingItemsList.begin() + i);
        --carryingItemsAmount;
        // Removing from the middle leaves a gap, so the remaining entries are laid out again and
        // the height is taken from the result instead of being subtracted.
        if (!carryingItemsList.empty())
            carryingItemsHeight = ItemStorageCase::Restack(carryingItemsList);
        else
            StackEmptied(true);
        return;
    }
}

// Releases the entries from the top down and also works on an empty stack, where it just resets
// the state.
void PlayerBehavior::RemoveItems(bool disableHands) {
    for (auto it = carryingItemsList.rbegin(); it != carryingItemsList.rend(); ++it) (*it)->Reset();
    carryingItemsList.clear();
    StackEmptied(disableHands);
}

// ---- trash --------------------------------------------------------------------------------------

void PlayerBehavior::PickTrash(TableBehaviour& table, platform::SimpleCallback onPicked) {
    PickTrash(&table, platform::AudioCase(), std::move(onPicked));
}

// Clears a table one piece at a time: each landing calls this again until the container is empty,
// then the table and tutorial are told. Three pieces at 0.15 seconds take about 0.45 seconds. A
// call refused at the start does not run the callback.
void PlayerBehavior::PickTrash(TableBehaviour* table, platform::AudioCase sound,
                               platform::SimpleCallback onPicked) {
    if (!table || isDropingTrash || !table->storageContainer || table->storageContainer->childCount() == 0)
        return;
    // Trash and items do not mix in one stack, so a single carried item of another type refuses
    // the whole pick-up.
    for (const auto& slot : carryingItemsList)
        if (slot->itemType != Item::Type::Trash) return;
    platform::Transform& container = *table->storageContainer;
    platform::GameObject& trash = container.GetChild(container.childCount() - 1)->gameObject();
    const auto* details = trash.GetComponent<ItemDetails>();
    if (!details || details->itemType != Item::Type::Trash) return;

    // The first call starts the sound and later calls receive it, so one sound covers the whole
    // series and can be stopped at the end.
    if (!sound) sound = platform::AudioController::PlaySound("itemPlaceSound");
    EnableHands(0.0f);
    // Set before the piece lands, so HasFreeSpace already turns items away during the flight.
    isCarryingTrash = true;
    // The count still excludes this piece, so the first one gets node 0. Once the chain is full,
    // further pieces share its last node: with a chain of 8, a count of 10 gives node 7.
    platform::Transform* chainNode = playerGraphics
                                         ? playerGraphics->TrashChainNode(std::min(
                                               carryingItemsAmount, PlayerGraphics::TRASH_CHAIN_LENGTH - 1))
                                         : nullptr;
    platform::GameObject* anchor =
        ItemStorageCase::TakeAnchor(chainNode ? *chainNode : StorageTransform(), 0.0f);
    // Leaving the container now is what lets the landing check below count just the pieces still
    // on the table.
    trash.transform().SetParent(nullptr, true);
    if (trash.transform().childCount() > 0) trash.transform().GetChild(0)->gameObject().SetActive(true);
    Item* item = ItemController::GetItem(Item::Type::Trash);
    auto slot = std::make_shared<ItemStorageCase>(&trash, Item::Type::Trash, item, anchor);
    slot->SetIndex(carryingItemsAmount);
    const Vector3 target = anchor ? anchor->transform().position() : StorageTransform().position();
    TutorialController::OnItemPicked(item);
    Velmora::DOBezierMove(trash.transform(), target, TRASH_FLIGHT_HEIGHT, 0.0f, TRASH_PICK_TIME)
        ->SetEasing(Velmora::Ease::Type::SineIn)
        ->OnComplete([this, slot, table, sound, onPicked] {
            if (slot->storageObject) {
                slot->itemObject->transform().SetParent(&slot->storageObject->transform(), false);
                slot->itemObject->transform().SetLocalPosition(Vector3(0.0f));
                slot->itemObject->transform().SetLocalRotation(platform::quat::identity);
            }
            slot->MarkAsPicked();
            ++carryingItemsAmount;
            carryingItemsList.push_back(slot);
            isItemsCarrying = true;
            carryingItemsHeight += slot->Height();
            if (table->storageContainer && table->storageContainer->childCount() > 0) {
                // The follow-up passes the same sound and callback on, and returning here leaves
                // the closing steps to the last piece.
                PickTrash(table, sound, onPicked);
                return;
            }
            table->SetHasTrash(false);
            table->ResetChairs();
            sound.Stop();
            TutorialController::OnTrashPicked();
            if (onPicked) onPicked();
        });
}

void PlayerBehavior::DropTrash(platform::Transform& container) {
    DropTrash(&container, platform::AudioCase());
}

// Throws the stack away piece by piece from the top, starting the next one after 0.1 seconds while
// earlier ones are still flying. Three pieces leave at about 0, 0.1 and 0.2 seconds.
void PlayerBehavior::DropTrash(platform::Transform* container, platform::AudioCase sound) {
    if (!container || !isCarryingTrash || carryingItemsAmount <= 0 || carryingItemsList.empty()) return;
    if (!sound) sound = platform::AudioController::PlaySound("trashPlaceSound");
    std::shared_ptr<ItemStorageCase> slot = carryingItemsList.back();
    // The entry leaves the stack before its flight, so the delayed call below finds the next piece
    // on top.
    carryingItemsList.pop_back();
    --carryingItemsAmount;
    // Blocks PickTrash until the finishing step, so new trash cannot join a stack that is being
    // emptied.
    isDropingTrash = true;
    if (slot->storageObject) {
        slot->storageObject->transform().SetParent(nullptr);
        slot->storageObject->SetActive(false);
    }
    if (platform::GameObject* piece = slot->itemObject) {
        // Parented at take-off with the world position kept, so that a local position of zero on
        // arrival means the container's centre.
        piece->transform().SetParent(container, true);
        Velmora::DOBezierMove(piece->transform(), container->position(), TRASH_FLIGHT_HEIGHT, 0.0f,
                              TRASH_DROP_TIME)
            ->SetEasing(Velmora::Ease::Type::SineIn)
            ->OnComplete([piece] {
                piece->transform().SetLocalPosition(Vector3(0.0f));
                Velmora::DOScale(piece->transform(), 0.0f, 0.5f)
                    ->SetEasing(Velmora::Ease::Type::CircOut)
                    ->OnComplete([piece] {
                        piece->transform().SetParent(nullptr);
                        piece->SetActive(false);
                        // The piece is destroyed once it has shrunk away, so nothing may hold on
                        // to it after the drop.
                        piece->engine().Destroy(*piece);
                    });
            });
    }
    const auto finishCheck = [this] {
        Velmora::Tween::NextFrame([this] {
            // Tested a frame later, so the ending is skipped while pieces remain or when another
            // player has taken over.
            if (playerBehavior != this || carryingItemsAmount != 0) return;
            carryingItemsList.clear();
            carryingItemsHeight = 0.0f;
            isDropingTrash = false;
            DisableHands(0.0f);
            isCarryingTrash = false;
            isItemsCarrying = false;
            TutorialController::OnTrashDropped();
        });
    };
    Velmora::Tween::DelayedCall(0.1f, [this, container, sound, finishCheck] {
        // Comparing the pointer touches no member, so this works even if the player was destroyed
        // during the delay.
        if (playerBehavior != this) return;
        if (carryingItemsAmount > 0) DropTrash(container, sound);
        finishCheck();
    });
}

// ---- paying into pads ---------------------------------------------------------------------------

void PlayerBehavior::SetPurchaseObject(IPurchaseObject& target, bool canSkip) {
    // Stepping from one pad straight onto another must not leave two routines spending from the
    // same wallet.
    if (activePurchaseObject) StopPurchaseRoutines();
    activePurchaseObject = &target;
    if (target.IsOpened())
        purchaseUpgradeCoroutine = StartRoutine(PurchaseUpgradeRoutine(&target));
    else
        purchaseCoroutine = StartRoutine(PurchaseRoutine(&target, canSkip));
}

void PlayerBehavior::ResetPurchaseObject(IPurchaseObject& target) {
    // With overlapping pads the new one may be entered before the old one is left. The late call
    // for the old pad then must not stop payment into the new one.
    if (activePurchaseObject != &target) return;
    SetPurchaseParticle(false);
    StopPurchaseRoutines();
    // An unfinished wait for an ad starts from zero next time, unlike placed money, which is not
    // touched here.
    if (target.IsOpenedOnRewarded()) target.FillRewardedAdSlider(0.0f);
    if (GetCoinsOnReward* offer = GetCoinsOnReward::Instance()) offer->Withdraw();
    activePurchaseObject = nullptr;
}

void PlayerBehavior::StopPurchaseRoutines() {
    if (purchaseCoroutine) StopRoutine(purchaseCoroutine);
    if (purchaseUpgradeCoroutine) StopRoutine(purchaseUpgradeCoroutine);
    // Cleared handles keep a later stop from acting on a routine that has already ended.
    purchaseCoroutine = {};
    purchaseUpgradeCoroutine = {};
}

void PlayerBehavior::SetPurchaseParticle(bool active) {
    // Payment asks for this on every tick, so an unchanged state is dropped here instead of
    // restarting the effect.
    if (active == isPurchaseParticleActive) return;
    isPurchaseParticleActive = active;
    if (!moneyParticleSystem) return;
    if (active)
        moneyParticleSystem->Play();
    else
        moneyParticleSystem->Stop();
}

void PlayerBehavior::CompleteTarget(IPurchaseObject& target) {
    // Runs from inside the paying routine, which ends right after: forget the handles instead of
    // stopping the routine that is running this.
    purchaseCoroutine = {};
    purchaseUpgradeCoroutine = {};
    target.OnPurchaseCompleted();
    // Comes after the completion call and does nothing if that call has made another pad the
    // active one.
    ResetPurchaseObject(target);
}

// Moves one instalment from the wallet to the pad and reports whether money moved. The step
// belongs to the calling routine and grows by one per payment, so paying speeds up: a price of 12
// goes in as 1, 2, 3, 4 and a last 2.
bool PlayerBehavior::PayOnce(IPurchaseObject& target, int price, int placed, int& step, bool canSkip) {
    const Currency::Type currency = target.PriceCurrencyType();
    const int remaining = price - placed;
    // The smallest of the three wins, so the pad is not overpaid and the wallet does not go below
    // zero. An empty wallet gives 0 and leads to the offer below.
    const int amount = std::min({step, remaining, CurrenciesController::Get(currency)});
    if (amount > 0) {
        SetPurchaseParticle(true);
        const float now = platform::Time::time();
        if (now > moneyPlaceSoundTime) {
            platform::AudioController::PlaySound("moneySpendSound");
            // Payments can come faster than this, so the sound is held to one per 0.3 seconds.
            moneyPlaceSoundTime = now + 0.3f;
        }
        CurrenciesController::Substract(currency, amount);
        target.PlaceCurrency(amount);
        ++step;
        return true;
    }
    SetPurchaseParticle(false);
    GetCoinsOnReward* offer = GetCoinsOnReward::Instance();
    // The shown flag opens the offer once per visit, since the paying routines clear it after
    // their opening wait. The offer covers just the missing part: a price of 100 with 40 placed
    // offers 60.
    if (canSkip && offer && !offer->isPanelShown && remaining > 0) {
        offer->isPanelShown = true;
        offer->gameObject().SetActive(true);
        offer->Initialise(remaining);
    }
    // The calling routine keeps ticking after a false result, so payment resumes as soon as the
    // wallet has money again.
    return false;
}

platform::Routine PlayerBehavior::PurchaseRoutine(IPurchaseObject* target, bool canSkip) {
    // Leaving within this half second stops the routine, so walking across a pad costs nothing.
    co_await platform::WaitForSeconds{0.5f};
    if (GetCoinsOnReward* offer = GetCoinsOnReward::Instance()) offer->isPanelShown = false;
    int step = 1;
    if (target->IsOpenedOnRewarded()) {
        // The slider receives 1, 3, 5 and so on up to 99, which makes 50 ticks. A pad opened by
        // other means during the wait ends the loop early.
        while (!target->IsOpened() && step <= 100) {
            co_await platform::WaitForSeconds{PURCHASE_TICK};
            target->FillRewardedAdSlider(static_cast<float>(step));
            step += 2;
        }
        if (target->IsOpened()) {
            CompleteTarget(*target);
            co_return;
        }
        // One of these pays in place of watching an ad, and the pad completes at once.
        if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
            CurrenciesController::Substract(Currency::Type::SkipIt, 1);
            CompleteTarget(*target);
            Velmora::SaveController::MarkAsSaveIsRequired();
            co_return;
        }
        // The routine ends right after asking for the ad, so the outcome is handled by the
        // callback alone. Without a reward nothing changes.
        Velmora::AdsManager::ShowRewardBasedVideo([target](bool hasReward) {
            if (!hasReward) return;
            Velmora::Tween::NextFrame([target] {
                PlayerBehavior* player = playerBehavior;
                // The player may have left the pad or been replaced while the ad ran. The target
                // is compared by address before it is used, so the reward goes through only for
                // the pad still being stood on.
                if (!player || player->activePurchaseObject != target) return;
                // The routine ended when the ad was requested, so its handle is dropped before the
                // reset tries to stop it.
                player->purchaseCoroutine = {};
                target->OnPurchaseCompleted();
                player->ResetPurchaseObject(*target);
                Velmora::SaveController::MarkAsSaveIsRequired();
            });
        });
        co_return;
    }
    while (true) {
        if (target->IsOpened()) {
            CompleteTarget(*target);
            co_return;
        }
        co_await platform::WaitForSeconds{PURCHASE_TICK};
        // The placed amount is read again after the payment, so the instalment that reaches the
        // price completes the pad in the same tick.
        if (PayOnce(*target, target->PriceAmount(), target->PlacedCurrencyAmount(), step, canSkip) &&
            target->PlacedCurrencyAmount() >= target->PriceAmount()) {
            CompleteTarget(*target);
            co_return;
        }
    }
}

// Works like the opening routine but with the upgrade's own price and placed amount, and with the
// skip offer allowed. An upgrade already paid in full completes right after the opening wait.
platform::Routine PlayerBehavior::PurchaseUpgradeRoutine(IPurchaseObject* target) {
    co_await platform::WaitForSeconds{0.5f};
    if (GetCoinsOnReward* offer = GetCoinsOnReward::Instance()) offer->isPanelShown = false;
    int step = 1;
    while (target->UpgradePlacedCurrencyAmount() < target->UpgradePriceAmount() &&
           activePurchaseObject == target) {
        co_await platform::WaitForSeconds{PURCHASE_TICK};
        PayOnce(*target, target->UpgradePriceAmount(), target->UpgradePlacedCurrencyAmount(), step, true);
    }
    // The loop also ends when the player has moved to another pad, and then the upgrade must not
    // be completed.
    if (activePurchaseObject == target) CompleteTarget(*target);
}
