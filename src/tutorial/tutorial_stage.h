#pragma once

#include <cstdint>
#include <string_view>

/// The stages of the tutorial; the values are stored in saves.
enum class TutorialStage : std::int32_t {
    None = 0,
    PickMoney = 3,
    UnlockFirstTable = 4,
    UnlockSecondTable = 5,
    UnlockTableZone = 6,
    HireCashier = 7,
    UnlockSecondTableZone = 8,
    UnlockNextLocation = 9,
    PickStartingMoney = 10,
    OpenTeaShop = 11,
    OpenFirstDispenser = 12,
    OpenSelfSerivceCounter = 13,
    PickFirstItem = 14,
    DeliverFirstItem = 15,
    SellFirstItem = 16,
    OpenSecondDispenser = 17,
    PickSecondItem = 18,
    DeliverSecondItem = 19,
    PickTrash = 20,
    DropTrash = 21,
    ServeOrder = 22,
    UnlockThirdTable = 23,
    OpenHROffice = 24,
    OpenUpgradeOffice = 25,
    Done = 100,
};

/// The stage's name as written in logs ("PickStartingMoney"); a value with no name gives its number.
std::string_view TutorialStageName(TutorialStage stage);
/// True for the values the enumeration names (a save may hold any number).
bool IsTutorialStage(TutorialStage stage);

class TutorialController;

/// The stage the game is at, for the stations that behave differently during the tutorial: they read it
/// here without depending on the tutorial, which alone moves it.
class TutorialProgress {
public:
    /// The current stage (None before the tutorial controller initialises).
    static TutorialStage Current() { return current; }

private:
    friend class TutorialController;
    static TutorialStage current;
};
