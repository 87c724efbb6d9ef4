/*
 * Counts money paid onto a pile, shows it as bills and hands it to the player. AddMoney raises the
 * total and starts a routine that places the bills one by one; Update then collects once the
 * player is in the trigger and the filling flag is down. PickMoney credits the whole total, and
 * DisableMoneyElements frees the slots at once while the old bills are still flying. The total,
 * not the number of bills, is what gets paid, so money beyond the visible slots is not lost.
 */
#include "economy/money_stack_behaviour.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "core/save/save_controller.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "economy/currencies_controller.h"
#include "economy/money_burst.h"
#include "economy/money_stack_owner.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "player/player_behavior.h"
#include "tutorial/tutorial_controller.h"
#include "ui/floating_text_controller.h"

namespace {
constexpr const char* PLAYER_TAG = "Player";
}

platform::Event<MoneyStackBehaviour> MoneyStackBehaviour::OnCollectableMoneyChanged;

TOYSHOP_STATIC_RESET({ MoneyStackBehaviour::OnCollectableMoneyChanged.Clear(); });

// The constructor and destructor are defined here, where Pool is a complete type, because the
// header only forward-declares it.
MoneyStackBehaviour::MoneyStackBehaviour() = default;
MoneyStackBehaviour::~MoneyStackBehaviour() = default;

void MoneyStackBehaviour::CreatePool() {
    spawnDelay = SPAWN_DELAY;
    moneyPool = std::make_unique<Velmora::Pool>(Velmora::PoolSettings(moneyPrefab, 3, true, &transform()));
}

void MoneyStackBehaviour::Initialise(Zone* zone_) {
    // A null zone leaves an earlier one in place.
    if (zone_) zone = zone_;
    CreatePool();
}

void MoneyStackBehaviour::Initialise(IMoneyStackOwner& table_) {
    table = &table_;
    CreatePool();
    if (!table->IsOpened()) return;
    moneyAnimationIsPlaying = true;
    collectedMoney += table->MoneyStackAmount();
    OnCollectableMoneyChanged.Invoke();
    if (gameObject().activeInHierarchy()) StartFilling();
}

void MoneyStackBehaviour::AddMoney(int amount) {
    moneyAnimationIsPlaying = true;
    // Added in 64 bits and then clamped, so a total near the int limit stops at 2147483647 instead
    // of overflowing, and a negative amount cannot take the pile below 0.
    const long long sum = static_cast<long long>(collectedMoney) + amount;
    collectedMoney = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    if (table) table->SetMoneyStackAmount(collectedMoney);
    if (gameObject().activeInHierarchy()) StartFilling();
    Velmora::SaveController::MarkAsSaveIsRequired();
    OnCollectableMoneyChanged.Invoke();
}

void MoneyStackBehaviour::StartFilling() {
    StartRoutine(SpawnMoneyElements());
}

platform::Routine MoneyStackBehaviour::SpawnMoneyElements() {
    // Both counts are taken now: a run adds what was missing when it started, even if another run
    // started meanwhile.
    const int count = collectedMoney / MONEY_FOR_STACK - activeMoneyElementsAmount;
    const int holders = static_cast<int>(stackElementsHolders.size());
    // With 23 money and 1 bill shown, the count is 23 / 5 - 1 = 3 more bills. Slots cap this: 47
    // money asks for 9 bills, but 6 holders show 6. A zero or negative count skips the loop.
    for (int i = 0; i < count && activeMoneyElementsAmount < holders && moneyPool; ++i) {
        platform::GameObject* bill = moneyPool->GetPooledObject(true);
        if (!bill) break;
        platform::Transform& billTransform = bill->transform();
        billTransform.SetLocalPosition(platform::vec3::zero);
        billTransform.SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        billTransform.SetLocalScale(platform::vec3::one);
        // The number of bills already shown is the index of the next free slot. A null holder
        // leaves the bill at its local origin.
        if (platform::Transform* holder =
                stackElementsHolders[static_cast<std::size_t>(activeMoneyElementsAmount)])
            billTransform.SetPositionAndRotation(holder->position(), holder->rotation());
        // Starts from nothing so that the tween below makes the bill grow in.
        billTransform.SetLocalScale(platform::vec3::zero);
        activeMoneyElements.push_back(bill);
        activeMoneyTweens.push_back(Velmora::DOScale(billTransform, DEFAULT_MONEY_SIZE, 0.3f)
                                        ->SetEasing(Velmora::Ease::Type::BackOut));
        ++activeMoneyElementsAmount;
        co_await platform::WaitForSeconds{spawnDelay};
    }
    // Also reached at once when no bill was missing, so a small payment does not leave the pile
    // locked.
    moneyAnimationIsPlaying = false;
}

void MoneyStackBehaviour::Update() {
    // Called each frame while the player stands here; after a collection the bill list is empty,
    // so PickMoney returns early.
    if (isPlayerInZone && !moneyAnimationIsPlaying) PickMoney();
}

void MoneyStackBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag(PLAYER_TAG)) return;
    isPlayerInZone = true;
    playerInZone = &other.transform();
}

void MoneyStackBehaviour::OnTriggerExit(platform::Collider& other) {
    if (!other.CompareTag(PLAYER_TAG)) return;
    isPlayerInZone = false;
    playerInZone = nullptr;
}

void MoneyStackBehaviour::PickMoney() {
    // Less than 5 money shows no bill, so 4 stays counted on the pile until a later payment brings
    // it to 5.
    if (activeMoneyElements.empty()) return;

    platform::AudioController::PlaySound("moneyPickUpSound", 1.0f, 1.0f);
    CurrenciesController::Add(Currency::Type::Money, collectedMoney, true);
    FloatingTextController::SpawnFloatingText(FloatingTextStyle::Money, "+" + std::to_string(collectedMoney),
                                              transform().position() + TEXT_OFFSET, false);
    if (table) table->SetMoneyStackAmount(0);
    // Captures nothing from the pile, so the call does not depend on this object still existing
    // 0.1 s later.
    Velmora::Tween::DelayedCall(0.1f, [] { OnCollectableMoneyChanged.Invoke(); });
    DisableMoneyElements();
    // Reset only after the wallet and the floating text have used the total.
    collectedMoney = 0;
    TutorialController::OnMoneyPicked();
    Velmora::SaveController::MarkAsSaveIsRequired();
}

// Prefers the live player, then the collider seen in the trigger, then a lookup by tag; null means
// the bills have no target.
platform::Transform* MoneyStackBehaviour::FlightTarget() const {
    if (PlayerBehavior* live = PlayerBehavior::GetBehavior()) return &live->transform();
    if (isPlayerInZone && playerInZone) return playerInZone;
    if (!platform::Engine::HasCurrent()) return nullptr;
    platform::GameObject* player = platform::Engine::Current().FindWithTag(PLAYER_TAG);
    return player ? &player->transform() : nullptr;
}

void MoneyStackBehaviour::DisableMoneyElements() {
    std::vector<platform::GameObject*> bills;
    // The lists are emptied before any animation starts, so a new filling run begins again at the
    // first slot while these bills are still in the air.
    bills.swap(activeMoneyElements);
    std::vector<Velmora::TweenCasePtr> growTweens;
    growTweens.swap(activeMoneyTweens);
    activeMoneyElementsAmount = 0;

    platform::Transform* player = FlightTarget();
    // Runs from the last bill placed to the first; testing before the decrement lets the unsigned
    // index stop after 0.
    for (std::size_t n = bills.size(); n-- > 0;) {
        platform::GameObject* bill = bills[n];
        if (!bill || bill->destroyed()) continue;
        // A grow tween still running would fight the shrink over the same scale.
        if (n < growTweens.size() && growTweens[n]) growTweens[n]->Kill();

        platform::Transform& billTransform = bill->transform();
        Velmora::TweenCasePtr shrink =
            Velmora::DOScale(billTransform, platform::vec3::zero, platform::Random::Range(0.6f, 1.4f))
                ->SetEasing(Velmora::Ease::Type::SineIn);
        if (!player) {
            // Nobody to fly to (a collect-all with no player on the level): the bills just shrink away.
            shrink->OnComplete([bill] { bill->SetActive(false); });
            continue;
        }
        const float up = static_cast<float>(platform::Random::Range(5, 10));
        const float side = static_cast<float>(platform::Random::Range(-1, 1));
        // The flight takes 0.4 to 1.0 s and the shrink 0.6 to 1.4 s, so either may finish first.
        const float flight = platform::Random::Range(0.4f, 1.0f);
        Velmora::DOBezierFollow(billTransform, *player, up, side, flight)
            ->SetEasing(Velmora::Ease::Type::SineIn)
            ->OnComplete([bill, shrink] {
                // The shrink may outlast the flight; left running it would shrink this bill's next use.
                shrink->Kill();
                bill->SetActive(false);
                MoneyBurst::Play();
            });
    }
}
