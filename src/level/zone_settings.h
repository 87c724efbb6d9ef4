#pragma once

#include <vector>

#include "core/save/record_fields.h"

class Zone;

/// One hiring offer of a zone's HR office.
struct NurseSettings {
    /// Money price of the hire.
    int price = 0;
    /// True when the wallet holds the price.
    bool EnoughMoney() const;
};

/// A zone's ordered hiring offers and how many of them were taken.
struct NurseZoneSettings {
    /// What the zone saves of its hiring.
    struct SaveData {
        int openedNurses = 0;
        TOYSHOP_RECORD_FIELDS(openedNurses)
    };

    std::vector<NurseSettings> nurseSettings;
    int openedNurses = 0;
    Zone* zone = nullptr;

    /// Remembers the zone and spawns one worker per hire already made.
    void Initialise(Zone& owner);
    void Load(const SaveData& data) { openedNurses = data.openedNurses; }
    SaveData Save() const { return SaveData{openedNurses}; }
};
