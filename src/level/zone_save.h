#pragma once

#include <vector>

#include "core/save/record_fields.h"
#include "economy/worker_upgrade_level_save.h"
#include "level/raw_save_entry.h"
#include "level/zone_settings.h"
#include "shop/item.h"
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
    /// One entry per cash desk of the purchase order that has a cashier post: the cashier's own record,
    /// so a half-paid hire survives a restart.
    std::vector<TableSaveData> cashiers;
    /// The stock of the lobby machines standing on tables, one entry per object of the purchase order
    /// (empty for objects without a machine); the automatic machine keeps `lobbMachine`.
    std::vector<RawSaveEntry> lobbyMachines;
    /// What lies on each store rack's shelf, bottom first, one entry per rack in the zone's rack order.
    std::vector<std::vector<Item::Type>> rackStock;
    TOYSHOP_RECORD_FIELDS(id, placedCurrencyAmount, isOpened, tableBehave, autoMachine, lobbMachine,
                          secretaryBehvaior, nurseSettings, dispenserSettings, _workerLevelSave, cashiers,
                          lobbyMachines, rackStock)
};
