#pragma once

#include <vector>

#include "economy/upgrade_box.h"
#include "platform/component.h"

class UpgradeBtnScript;
class Zone;
struct NurseSettings;

/// The hiring box of the office panel: the price of the zone's next worker and the ways to pay for
/// it; each hire charges that worker's own price and shows the next one.
class CustomUpgrade : public platform::Component {
public:
    UpgradeBox _hiringBox;
    /// One per upgrade of the asset, in its order (the office initialises them).
    std::vector<UpgradeBtnScript*> _upgradeBtns;
    /// Price of the next hire.
    int price = 0;
    /// Number of the zone's hiring offers.
    int id = 0;
    /// The offer passed last.
    const NurseSettings* nurseSettings = nullptr;
    Zone* zone = nullptr;

    /// Binds the box to `zone`'s hiring and redraws it.
    void Initialize(int id, const NurseSettings* nurseSettings, Zone* zone);
    /// Shows the next hire's price and the ways to pay, or the max state once everyone is hired.
    void Redraw(int openedIndex);
    /// Hires with money when the wallet holds the price.
    void PurchaseButton();
    /// Hires with a skip-it, or with a rewarded video when none is held.
    void PurchaseAdButton();
    /// A worker was hired.
    void OnNursePurchased();

    /// Workers hired in the zone so far.
    int HiredCount() const;

private:
    int OffersCount() const;
    /// `price` := the next offer's price while offers are left.
    void RefreshPrice();
};
