#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

class MoneyStackBehaviour;
class TableBehaviour;
class UIGame;
class Zone;

/// The HUD's shortcut buttons on the right edge, each paid with one skip-it or a rewarded video: collect
/// the money lying on every pile of every zone (shown from 250 on), collect the piles of the zone the player
/// is in (shown when it holds 250 or more and other zones hold money too, so it differs from the first),
/// and clean every table with trash in the player's zone (shown from five such tables on).
class CollectAllOffers : public platform::Component {
public:
    /// The all-zones button appears from this much collectable money on.
    static constexpr int MIN_COLLECTABLE = 250;
    /// The player holding this much money when the label refreshes is news for the tutorial.
    static constexpr int WORKER_MONEY = 80;
    /// The clean-all button appears with more trash tables than this in the player's zone.
    static constexpr int MIN_TRASH_TABLES = 4;

    // The all-zones button: its amount label (the button is the label's parent) and its icon.
    platform::Text* collectedZoneMoneyText = nullptr;
    platform::Image* collectedZoneMoneyImage = nullptr;
    std::string zoneMoneyRewardedAdSprite = "icon_video_white";
    std::string zoneMoneySkipItSprite = "icon_skipit";
    // The current zone's button.
    platform::Text* currentZoneMoneyText = nullptr;
    platform::Image* currentZoneMoneyImage = nullptr;
    // The clean-all button (its icon's parent).
    platform::Image* collectedZoneTrashImage = nullptr;
    std::string zoneTrashRewardedAdSprite = "icon_video_white";
    std::string zoneTrashSkipItSprite = "icon_skipit";

    /// Sums the collectable money of every zone, shows or hides the two money buttons and, with the
    /// player holding 80 money or more, tells the tutorial.
    void UpdateCollectedZoneMoney();
    /// Shows the clean-all button while the player's zone has more than four tables with trash.
    void UpdateCollectedTrashTables();
    /// The all-zones button: every pile of every zone is collected.
    void CollectAllZoneMoneyRewarded();
    /// The clean-all button: the player picks up the trash of every trash table of its zone.
    void CollectAllZoneTrashRewarded();

    /// Money lying on the piles of every zone of the level, and of the player's zone.
    static int CollectableMoney();
    static int CurrentZoneCollectableMoney();
    /// The zone the player is in, or none.
    static Zone* CurrentZone();
    /// Collects every pile holding money, of `onlyZone` or (null) of every zone; returns how many piles.
    static int CollectPiles(const Zone* onlyZone);

    /// Shows the skip-it or video icons the balance calls for.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the buttons, hidden, on the right edge of `safeArea` and hands them to `hud`.
    static CollectAllOffers& Build(platform::Transform& safeArea, UIGame& hud);

private:
    static void PickTrashOfTables();

    platform::Subscription moneyListener;
    platform::Subscription zoneListener;
    platform::Subscription trashListener;
};
