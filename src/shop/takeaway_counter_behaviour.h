#pragma once

#include <vector>

#include "core/tween/tween_case.h"
#include "platform/audio/audio_controller.h"
#include "platform/routine.h"
#include "shop/item.h"
#include "tables/table_behaviour.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class Cashier;
class CashierWorkerBehaviour;
class ShopPlayer;
class ShopWorker;

/// The zone's cash desk: a purchasable table with a cashier post, a money pile that customers pay
/// into and a standing point for VIP customers. Customers are served while the post is manned by the
/// player or a hired cashier (IsTillManned); each pays its bill with CustomerPayment onto the pile.
class TakeawayCounterBehaviour : public TableBehaviour {
public:
    /// Seconds between two items one giver puts on the counter, and of their flight.
    static constexpr float PLACE_STEP = 0.1f;
    static constexpr float PLACE_FLIGHT = 0.2f;
    static constexpr float PLACE_ARC = 8.0f;

    // Values set on the object.
    platform::Transform* storageContainerTea = nullptr;
    platform::Transform* storageContainerCoffee = nullptr;
    int productId = 0;
    /// The post at the counter.
    Cashier* cashier = nullptr;
    /// The hireable cashier of the post.
    CashierWorkerBehaviour* cashierWorker = nullptr;
    /// Where a VIP customer stands.
    platform::Transform* vipPosition = nullptr;

    // Run-time state.
    Item::Type currentRequiredOrder = Item::Type::None;
    bool workerPlacingOrder = false;
    bool allItemsPlaced = false;
    ShopWorker* workerPlacing = nullptr;
    /// Customers of this counter (kept by the customers).
    std::vector<platform::GameObject*> visitors;

    void Initialise(TableZone* zone, bool openingAnimation) override;
    void ActivateWithAnimation() override;
    void OnPurchaseCompleted() override;
    void Load(const TableSaveData& data) override;
    TableSaveData Save() override;

    /// What a customer pays for items worth `rewardAmount` under the level's profit multiplier: rounded
    /// to the nearest integer, halves to the even neighbour.
    static int CustomerPayment(int rewardAmount, float profitMultiplier);
    /// A customer pays its bill onto the pile (CustomerPayment of the reward).
    void PayBill(int rewardAmount, float profitMultiplier) {
        OnMoneyAdded(CustomerPayment(rewardAmount, profitMultiplier));
    }
    /// Customers may pay: the player stands at the post or a cashier is hired.
    bool IsTillManned() const;

    CashierWorkerBehaviour* CashierWorker() const { return cashierWorker; }
    platform::Transform* VIPPosition() const { return vipPosition; }

    /// The product table: 0, 1 → DuckToy, 2 → MDBurgers, 3 → HFCNuggets, 4 → DDonuts, 5 → StarDucks.
    static Item::Type GetRequiredItemType(int id);
    /// The topmost item of `type` on the tea shelf.
    platform::GameObject* GetItem(Item::Type type);
    bool HasRequiredOrder(Item::Type type) const;
    /// Items on the tea shelf.
    int ItemCount() const;
    /// The player puts every carried item of the counter's product down, one every 0.1 s (no limit).
    void PlaceOrderPlayer(ShopPlayer* player, platform::AudioCase sound = {});
    /// A worker puts all its items down, one every 0.1 s, one worker at a time.
    void PlaceOrderWorker(ShopWorker* worker);
    /// Moves one item from a giver onto the tea shelf, on top of the stack.
    void PlaceOrder(platform::GameObject* itemObject, Item::Type type, ShopPlayer* player, ShopWorker* worker,
                    platform::AudioCase sound = {});
    /// Restacks the tea shelf by the height of the counter's product.
    void RegroupItems();

    void OnDestroy() override;

private:
    void InitialiseCashier(bool tutorialDone);
    platform::Routine ContinuePlayer(ShopPlayer* player, platform::AudioCase sound);
    platform::Routine ContinueWorker(ShopWorker* worker);
    platform::Routine RetryWorker(ShopWorker* worker);
    bool Listed() const;

    Velmora::TweenCasePtr openCase;
};
