#pragma once

#include <memory>
#include <vector>

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/routine.h"

namespace platform {
class Collider;
class GameObject;
class Transform;
}  // namespace platform
namespace Velmora {
class Pool;
}

class IMoneyStackOwner;
class Zone;

/// A pile of bills beside whatever earned the money. Payers add money; the pile shows one bill per
/// MONEY_FOR_STACK (up to its holders) growing in one after another, and the player collects the whole
/// amount by standing in the pile's trigger once it has finished filling. The collected bills fly to
/// the player. The object also carries the pile's trigger collider.
class MoneyStackBehaviour : public platform::Component {
public:
    /// Money one visible bill stands for.
    static constexpr int MONEY_FOR_STACK = 5;
    /// Local scale a bill grows to.
    static constexpr platform::Vector3 DEFAULT_MONEY_SIZE{1.0f, 1.5f, 1.0f};
    /// Seconds (scaled) between two bills of a filling run.
    static constexpr float SPAWN_DELAY = 0.05f;
    /// Where the "+amount" text appears, from the pile.
    static constexpr platform::Vector3 TEXT_OFFSET{0.0f, 6.0f, 2.0f};

    /// One bill (set by the pile's template).
    platform::Prefab moneyPrefab;
    /// The bill slots in filling order; their number is the most bills the pile shows.
    std::vector<platform::Transform*> stackElementsHolders;

    MoneyStackBehaviour();
    ~MoneyStackBehaviour() override;

    /// For a pile of no table (a zone's, an HR desk's, the tutorial's): remembers `zone` when given and
    /// makes a new bill pool. Money already on the pile stays.
    void Initialise(Zone* zone = nullptr);
    /// For a table's pile: remembers the table and makes a new bill pool; when the table is open, takes
    /// its saved amount and shows its bills again.
    void Initialise(IMoneyStackOwner& table);
    /// How every payer pays: counts the money (saved with the table, if any) and, while the pile is
    /// active, starts a filling run.
    void AddMoney(int amount);
    /// Collects the whole pile into the wallet when at least one bill shows; otherwise nothing.
    void PickMoney();

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    /// Money lying on the pile.
    int CollectedMoney() const { return collectedMoney; }
    /// Bills shown.
    int ActiveMoneyElementsAmount() const { return activeMoneyElementsAmount; }
    /// The bills shown, in the order they were placed.
    const std::vector<platform::GameObject*>& ActiveMoneyElements() const { return activeMoneyElements; }
    /// A filling run is under way; the pile cannot be collected meanwhile.
    bool MoneyAnimationIsPlaying() const { return moneyAnimationIsPlaying; }
    bool IsPlayerInZone() const { return isPlayerInZone; }
    Zone* GetZone() const { return zone; }
    IMoneyStackOwner* Table() const { return table; }
    /// The pile's own bill pool (none before Initialise).
    Velmora::Pool* MoneyPool() const { return moneyPool.get(); }

    /// The amount collectable from piles changed: the HUD refreshes its collect-all label.
    static platform::Event<MoneyStackBehaviour> OnCollectableMoneyChanged;

private:
    void CreatePool();
    void StartFilling();
    platform::Routine SpawnMoneyElements();
    /// Sends the shown bills to the player and empties the holders.
    void DisableMoneyElements();
    platform::Transform* FlightTarget() const;

    std::unique_ptr<Velmora::Pool> moneyPool;
    Zone* zone = nullptr;
    IMoneyStackOwner* table = nullptr;
    int collectedMoney = 0;
    int activeMoneyElementsAmount = 0;
    std::vector<platform::GameObject*> activeMoneyElements;
    /// The grow tween of each shown bill, index-aligned with activeMoneyElements.
    std::vector<Velmora::TweenCasePtr> activeMoneyTweens;
    float spawnDelay = SPAWN_DELAY;
    bool isPlayerInZone = false;
    bool moneyAnimationIsPlaying = false;
    platform::Transform* playerInZone = nullptr;
};
