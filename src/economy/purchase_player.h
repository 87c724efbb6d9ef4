#pragma once

class IPurchaseObject;
class PlayerBehavior;

/// What a purchase pad needs of whoever steps onto it: the player character derives from it next to
/// platform::Component, and the pad finds it with GetComponent<PurchasePlayer>() on the collider that
/// entered (tagged "Player"). The paying routine itself lives on the player.
class PurchasePlayer {
public:
    virtual ~PurchasePlayer() = default;

    /// Start paying into `target` (the upgrade price when it is already opened).
    virtual void SetPurchaseObject(IPurchaseObject& target, bool canSkip) = 0;
    /// Stop paying into `target`; ignored when another target is active.
    virtual void ResetPurchaseObject(IPurchaseObject& target) = 0;
    /// The player character itself, handed to the object's OnPlayerEntered / OnPlayerExited.
    virtual PlayerBehavior* AsPlayerBehavior() { return nullptr; }
};
