/*
 * Turns the player's steps into and out of a sphere into two static events that carry the bound
 * purchase object. Initialise must run first, since without an object neither event is raised.
 * SetState then gates both events without losing the binding.
 */
#include "economy/purchase_area_ad_trigger.h"

#include "platform/engine.h"
#include "platform/physics/sphere_collider.h"
#include "platform/statics.h"
#include "ui/ui_game.h"

platform::Event<PurchaseAreaAdTrigger, IPurchaseObject&> PurchaseAreaAdTrigger::OnZoneAdButtonRequested;
platform::Event<PurchaseAreaAdTrigger, IPurchaseObject&> PurchaseAreaAdTrigger::OnZoneAdButtonDismissed;

TOYSHOP_STATIC_RESET({
    PurchaseAreaAdTrigger::OnZoneAdButtonRequested.Clear();
    PurchaseAreaAdTrigger::OnZoneAdButtonDismissed.Clear();
});

void PurchaseAreaAdTrigger::Initialise(IPurchaseObject* target) {
    purchaseObject = target;
    // Looked up only while unset, so a reused trigger keeps the HUD it has; with no current engine
    // the pointer stays null.
    if (!gameUI && platform::Engine::HasCurrent())
        gameUI = platform::Engine::Current().FindObjectOfType<UIGame>(true);
    isActive = true;
}

void PurchaseAreaAdTrigger::SetState(bool state) {
    isActive = state;
}

void PurchaseAreaAdTrigger::OnTriggerEnter(platform::Collider& other) {
    // The tag test keeps other colliders from raising the event.
    if (!isActive || !purchaseObject || !other.CompareTag("Player")) return;
    OnZoneAdButtonRequested.Invoke(*purchaseObject);
}

void PurchaseAreaAdTrigger::OnTriggerExit(platform::Collider& other) {
    if (!isActive || !purchaseObject || !other.CompareTag("Player")) return;
    OnZoneAdButtonDismissed.Invoke(*purchaseObject);
}

PurchaseAreaAdTrigger& PurchaseAreaAdTrigger::Build(platform::GameObject& root) {
    auto& volume = root.AddComponent<platform::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = TRIGGER_RADIUS;
    return root.AddComponent<PurchaseAreaAdTrigger>();
}
