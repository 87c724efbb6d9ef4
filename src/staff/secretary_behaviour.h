#pragma once

#include "economy/upgrade_box.h"
#include "tables/table_behaviour.h"

class CustomUpgrade;
class SecretaryInteractionZone;
class UIGame;

/// An HR desk: a table of its zone, bought on a pad like the others. Once open, its interaction spot
/// opens the HUD's office panel, where this desk shows either the hiring half or the upgrades half,
/// and binds the panel's boxes to its zone (prices come from the zone's price lists). Saved by the
/// zone as one of its secretary records.
class SecretaryBehaviour : public TableBehaviour {
public:
    /// The spot in front of the desk.
    SecretaryInteractionZone* secretaryInteractionZone = nullptr;
    /// The HUD office panel's hiring box (taken from the HUD at initialisation).
    CustomUpgrade* _cUpgrade = nullptr;
    /// Which half of the office panel this desk shows.
    UpgradeBox::Staff_Properties Upgradetype = UpgradeBox::Staff_Properties::Hire;
    /// The HUD (taken at initialisation; none without a HUD).
    UIGame* uigame = nullptr;
    /// The desk has been counted among its zone's unlocked tables.
    bool unlockableIncreased = false;

    /// Shows the open desk (counted once among its zone's tables when the zone lists it) with the HUD's
    /// worker counter, or hides it behind its purchase pad; frees its spot.
    void Initialise(TableZone* zone, bool openingAnimation) override;
    /// Opens the bought desk and shows the HUD's worker counter at once, as a restored open desk does.
    void ActivateWithAnimation() override;
    /// The player stood on the spot: binds the office panel's boxes, upgrade i to box i, and the hiring
    /// box to each of the zone's worker offers in turn, and shows the zone's worker count on the HUD.
    void OnSecretaryZoneActivated();
    /// The desk's zone has worker offers and a worker template to hire them from.
    bool HasWorkerOffers() const;

private:
    void ShowWorkerCounter(bool shown);
};
