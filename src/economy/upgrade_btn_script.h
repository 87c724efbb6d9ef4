#pragma once

#include <string>

#include "economy/upgrade_box.h"
#include "economy/upgrade_type.h"
#include "platform/component.h"

class Zone;
struct WorkerUpgradeLevelSave;
namespace Velmora::Upgrades {
class BaseUpgrade;
}

/// The office icon a zone gives an upgrade or the hiring box (`staffSpeed`, `staffStrength`,
/// `staffHire` sprite ids of the zone); "" while the zone type has no such icons, so the box keeps
/// its own. Written against any zone type so that it picks the icons up as soon as the zone has them.
template <class ZoneT>
std::string StaffIconOf(const ZoneT& zone, Velmora::Upgrades::UpgradeType type) {
    if constexpr (requires {
                      zone.staffSpeed;
                      zone.staffStrength;
                      zone.staffHire;
                  }) {
        if (type == Velmora::Upgrades::UpgradeType::NurseSpeed) return zone.staffSpeed;
        if (type == Velmora::Upgrades::UpgradeType::NurseStrength) return zone.staffStrength;
        return zone.staffHire;
    } else {
        (void)zone;
        (void)type;
        return {};
    }
}

/// One upgrade's box on the office panel: shows the price of the next level in this zone and buys it
/// with money, a skip-it or a rewarded video. In hire mode it hires the zone's next worker instead.
/// The office initialises it each time the player walks in.
class UpgradeBtnScript : public platform::Component {
public:
    UpgradeBox _upgradeBox;
    /// Hire price (hire mode only).
    int price = 0;
    Velmora::Upgrades::BaseUpgrade* upgrade = nullptr;
    Zone* zone = nullptr;
    bool isNurseUpgrade = false;

    /// Binds the box to `upgrade` in `zone` and redraws it (`upgradeInd` is not used).
    void Initialize(Velmora::Upgrades::BaseUpgrade* upgrade, Zone* zone, int upgradeInd);
    /// Shows the next level's price and the ways to pay, or the max state.
    void Redraw();
    /// Buys the next level with money when the wallet holds its price.
    void UpgradePurchaseButton();
    /// Buys the next level with a skip-it, or with a rewarded video when none is held.
    void UpgradePurchaseAdButton();
    /// Hire mode: hires with money when the wallet holds `price`.
    void PurchaseButton();
    /// Hire mode: hires with a skip-it, or with a rewarded video when none is held.
    void PurchaseAdButton();
    /// A worker was hired.
    void OnNursePurchased();

    /// The level this box raises: the zone's own for worker upgrades, else the global one.
    int CurrentLevel() const;
    /// The zone's office icon for `type` (None: the hiring icon).
    static std::string ZoneStaffIcon(const Zone& zone, Velmora::Upgrades::UpgradeType type);

private:
    WorkerUpgradeLevelSave* ZoneLevels() const;
    /// Raises the level (and refreshes the zone's workers for worker upgrades).
    void Apply();
    void LogMaxUpgraded(int levelBought) const;
};
