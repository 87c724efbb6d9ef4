#pragma once

#include <vector>

#include "core/save/record_fields.h"
#include "economy/worker_upgrade_level_save.h"
#include "level/raw_save_entry.h"
#include "level/zone_settings.h"
#include "tables/table_save_data.h"

/// The saved state of one zone and everything in it, kept inside the "level" record.
struct ZoneSave {
    int id = 0;
    int placedCurrencyAmount = 0;
    bool isOpened = false;
    /// One entry per purchasable object of the zone, by position; machine entries stay empty.
    std::vector<TableSaveData> tableBehave;
    TableSaveData autoMachine;
    RawSaveEntry lobbMachine;
    /// One entry per HR desk.
    std::vector<TableSaveData> secretaryBehvaior;
    NurseZoneSettings::SaveData nurseSettings;
    /// One entry per dispenser.
    std::vector<RawSaveEntry> dispenserSettings;
    WorkerUpgradeLevelSave _workerLevelSave;
    TOYSHOP_RECORD_FIELDS(id, placedCurrencyAmount, isOpened, tableBehave, autoMachine, lobbMachine,
                          secretaryBehvaior, nurseSettings, dispenserSettings, _workerLevelSave)
};
