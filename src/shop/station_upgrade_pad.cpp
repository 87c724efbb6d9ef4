/*
 * Swaps a station's upgrade pad for a new one from the level, sizes it, binds it to the station
 * and enables it. While the tutorial runs, the pad is hidden again right after it is enabled, and
 * a listener shows it when the stage Done completes. The station's upgradeAreaBehaviour pointer
 * tells which pad is current, so the listener shows its pad only if it is still that one.
 */
#include "shop/station_upgrade_pad.h"

#include <memory>

#include "core/tween/tween_object_guard.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"

namespace {

void ShowPad(PurchaseAreaBehaviour& pad, bool shown) {
    if (pad.canvasRectTransform) pad.canvasRectTransform->gameObject().SetActive(shown);
    if (pad.triggerCollider) pad.triggerCollider->SetEnabled(shown);
}

}  // namespace

void OpenStationUpgradePad(TableBehaviour& station, platform::Transform* place, int upgradeLevel,
                           std::size_t upgradePriceCount, bool animation, const std::string& logTag) {
    // The old pad is dropped before a new one is requested, so if none comes the station has no
    // pad rather than a stale one.
    if (station.upgradeAreaBehaviour) {
        station.upgradeAreaBehaviour->Disable();
        station.upgradeAreaBehaviour = nullptr;
    }
    PurchaseAreaBehaviour* pad = LevelController::CreateStallUpgradeZone();
    if (!pad) {
        platform::Log::Warning("[" + logTag + "]: no upgrade pad for " + station.name());
        return;
    }
    station.upgradeAreaBehaviour = pad;
    platform::Transform& at = place ? *place : station.transform();
    // Both sides must be positive for the station's own size to count: (3, 0) falls back to
    // purchaseZoneSize.
    const bool ownSize = station.upgradeZoneSize.x > 0.0f && station.upgradeZoneSize.y > 0.0f;
    pad->TransformInitialise(at.position(), at.rotation(),
                             ownSize ? station.upgradeZoneSize : station.purchaseZoneSize,
                             TableBehaviour::PAD_CANVAS_SIZE, TableBehaviour::PAD_BORDER_MULTIPLIER);
    pad->Initialise(&station, !station.isUnlocked, false, false, false, true);
    if (animation) {
        pad->EnableWithAnimation();
    } else {
        pad->Enable();
        // The count is cast to int before the subtraction, so an empty price list logs -1 and not
        // a huge unsigned number.
        platform::Log::Info("Upgrade Level : " + std::to_string(upgradeLevel) +
                            " , Upgrade Count : " + std::to_string(static_cast<int>(upgradePriceCount) - 1));
    }
    if (TutorialController::CurrentTutorialStage() != TutorialStage::Done) {
        ShowPad(*pad, false);
        // A pad laid out during the tutorial would otherwise stay hidden until the next start.
        const Velmora::TweenTarget stationLink(station);
        const Velmora::TweenTarget padLink(*pad);
        // The listener holds its own subscription and ends it once it has shown the pad.
        auto listener = std::make_shared<platform::Subscription>();
        *listener = TutorialController::OnTutorialStageCompleted.Subscribe(
            [stationLink, padLink, pad, &station, listener](TutorialStage stage, TutorialStage) {
                if (stage != TutorialStage::Done) return;
                listener->Reset();
                // The links are tested first because station and pad may be gone by now, and
                // station may be read only once its link says it exists.
                if (stationLink.Exists() && padLink.Exists() && station.upgradeAreaBehaviour == pad)
                    ShowPad(*pad, true);
            });
    }
}
