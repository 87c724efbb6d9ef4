/*
 * Watches the purchases of a level and, once nothing that money buys is left, puts a purchase pad
 * at this object's place. Initialise checks at once; after that each table or zone purchase
 * restarts a short delay that ends in another check. The first successful offer ends the watching.
 * Payments go into the save record, and the completed purchase removes the pad and asks the level
 * controller for the next level.
 */
#include "level/next_location_behaviour.h"

#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/locations_save.h"
#include "level/zone.h"
#include "level/zone_links.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "tables/table_behaviour.h"
#include "tables/table_links.h"

namespace {

// An empty slot counts as bought, so a gap in a zone's lists cannot hold the offer back.
bool BoughtOrNotForMoney(const TableBehaviour* table) {
    if (!table || table->IsOpened()) return true;
    return table->IsOpenedOnRewarded() || table->PriceCurrencyType() != Currency::Type::Money;
}

}  // namespace

void NextLocationBehaviour::Initialise(Level& level) {
    level_ = &level;
    save_ = Velmora::SaveController::GetSaveObject<LocationsSave>(LocationsSave::SAVE_KEY);
    // With no next level there is nothing to offer, so no listener is set up and no check is ever
    // scheduled.
    if (nextLevelID < 0) return;
    if (!tableListener_.Active())
        tableListener_ =
            TableLinks::OnTablePurchaseCompleted.Subscribe([this](TableBehaviour&) { ScheduleCheck(); });
    if (!zoneListener_.Active())
        zoneListener_ = ZoneLinks::OnZoneBought.Subscribe([this](Zone&) { ScheduleCheck(); });
    OfferIfComplete();
}

bool NextLocationBehaviour::IsLevelComplete(const Level& level) {
    for (const Zone* zone : level.zones) {
        if (!zone) continue;
        if (!zone->isOpened && !zone->isPermanentOpened) return false;
        for (const TableBehaviour* table : zone->tableBehave)
            if (!BoughtOrNotForMoney(table)) return false;
        for (const TableBehaviour* desk : zone->secretaryBehaviours)
            if (!BoughtOrNotForMoney(desk)) return false;
        if (!BoughtOrNotForMoney(zone->AutoMachine)) return false;
    }
    return true;
}

void NextLocationBehaviour::ScheduleCheck() {
    if (pad_ || opened_) return;
    // Restarting the delay merges quick purchases: buys at 0 s and 1 s give one check at 2.5 s.
    Velmora::Tween::KillActive(check_);
    check_ = Velmora::Tween::DelayedCall(CHECK_DELAY, [this] {
        check_.reset();
        OfferIfComplete();
    });
}

void NextLocationBehaviour::OfferIfComplete() {
    if (pad_ || opened_ || !level_ || !IsLevelComplete(*level_)) return;
    PurchaseAreaBehaviour* pad = LevelController::CreatePurchaseZone();
    // Nothing has changed yet at this point: the listeners stay on, so the next purchase tries for
    // a pad again.
    if (!pad) {
        platform::Log::Warning("[Next Location]: no purchase pad from the pool for " + objectName);
        return;
    }
    StopListening();
    pad_ = pad;
    pad->transform().SetPosition(transform().position());
    pad->Initialise(this, false, false, false, false, false);
    platform::Log::Info("[Next Location]: " + objectName + " is offered for " + std::to_string(price));
}

int NextLocationBehaviour::PlacedCurrencyAmount() const {
    return save_ ? save_->NextLocationPlacedCurrency : 0;
}

platform::Transform& NextLocationBehaviour::PurchaseTransform() {
    return transform();
}

void NextLocationBehaviour::PlaceCurrency(int amount) {
    if (opened_ || !save_) return;
    save_->NextLocationPlacedCurrency += amount;
    // The pad shows what is left: with a price of 500 and 200 paid, placing 100 stores 300 and
    // shows 200.
    if (pad_) pad_->SetAmount(price - save_->NextLocationPlacedCurrency);
    Velmora::SaveController::MarkAsSaveIsRequired();
}

void NextLocationBehaviour::OnPurchaseCompleted() {
    if (opened_) return;
    // Set before the pad goes, so that a repeated completion or a late payment is turned away.
    opened_ = true;
    if (pad_) {
        pad_->Disable();
        pad_ = nullptr;
    }
    LevelController::MoveToLevel(nextLevelID);
}

void NextLocationBehaviour::StopListening() {
    tableListener_.Reset();
    zoneListener_.Reset();
}

void NextLocationBehaviour::OnDestroy() {
    StopListening();
    Velmora::Tween::KillActive(check_);
    check_.reset();
}
