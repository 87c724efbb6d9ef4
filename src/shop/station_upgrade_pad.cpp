#include "shop/station_upgrade_pad.h"

#include "economy/purchase_area_behaviour.h"
#include "level/level_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"

void OpenStationUpgradePad(TableBehaviour& station, platform::Transform* place, int upgradeLevel,
                           std::size_t upgradePriceCount, bool animation, const std::string& logTag) {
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
    pad->TransformInitialise(at.position(), at.rotation(), station.purchaseZoneSize,
                             TableBehaviour::PAD_CANVAS_SIZE, TableBehaviour::PAD_BORDER_MULTIPLIER);
    pad->Initialise(&station, !station.isUnlocked, false, false, false, true);
    if (animation) {
        pad->EnableWithAnimation();
    } else {
        pad->Enable();
        platform::Log::Info("Upgrade Level : " + std::to_string(upgradeLevel) +
                            " , Upgrade Count : " + std::to_string(static_cast<int>(upgradePriceCount) - 1));
    }
    if (TutorialController::CurrentTutorialStage() != TutorialStage::Done) {
        if (pad->canvasRectTransform) pad->canvasRectTransform->gameObject().SetActive(false);
        if (pad->triggerCollider) pad->triggerCollider->SetEnabled(false);
    }
}
