/*
 * Gives tutorial stages their text form, tells named values from stray numbers, and holds the
 * process-wide current stage. The check builds on the naming function: it asks for the text and
 * looks only at its first character, so a stage's name must begin with a letter. A stage added to
 * the enumeration needs a case here as well, or it is written as a number and counts as unknown.
 */
#include "tutorial/tutorial_stage.h"

#include <string>

// A constant initialiser, so the value is in place before dynamic initialisation in any other
// source file can read it.
TutorialStage TutorialProgress::current = TutorialStage::None;

std::string_view TutorialStageName(TutorialStage stage) {
    // There is no default case, which lets compilers that check enum switches report a stage
    // without a name.
    switch (stage) {
        case TutorialStage::None:
            return "None";
        case TutorialStage::PickMoney:
            return "PickMoney";
        case TutorialStage::UnlockFirstTable:
            return "UnlockFirstTable";
        case TutorialStage::UnlockSecondTable:
            return "UnlockSecondTable";
        case TutorialStage::UnlockTableZone:
            return "UnlockTableZone";
        case TutorialStage::HireCashier:
            return "HireCashier";
        case TutorialStage::UnlockSecondTableZone:
            return "UnlockSecondTableZone";
        case TutorialStage::UnlockNextLocation:
            return "UnlockNextLocation";
        case TutorialStage::PickStartingMoney:
            return "PickStartingMoney";
        case TutorialStage::OpenTeaShop:
            return "OpenTeaShop";
        case TutorialStage::OpenFirstDispenser:
            return "OpenFirstDispenser";
        case TutorialStage::OpenSelfSerivceCounter:
            return "OpenSelfSerivceCounter";
        case TutorialStage::PickFirstItem:
            return "PickFirstItem";
        case TutorialStage::DeliverFirstItem:
            return "DeliverFirstItem";
        case TutorialStage::SellFirstItem:
            return "SellFirstItem";
        case TutorialStage::OpenSecondDispenser:
            return "OpenSecondDispenser";
        case TutorialStage::PickSecondItem:
            return "PickSecondItem";
        case TutorialStage::DeliverSecondItem:
            return "DeliverSecondItem";
        case TutorialStage::PickTrash:
            return "PickTrash";
        case TutorialStage::DropTrash:
            return "DropTrash";
        case TutorialStage::ServeOrder:
            return "ServeOrder";
        case TutorialStage::UnlockThirdTable:
            return "UnlockThirdTable";
        case TutorialStage::OpenHROffice:
            return "OpenHROffice";
        case TutorialStage::OpenUpgradeOffice:
            return "OpenUpgradeOffice";
        case TutorialStage::Done:
            return "Done";
    }
    // Saves from elsewhere may hold values this build does not name.
    static thread_local std::string number;
    // The returned view points into this per-thread buffer, so it holds only until the same thread
    // converts another unnamed value; copy it to keep it. The names above are literals and stay
    // valid.
    number = std::to_string(static_cast<std::int32_t>(stage));
    return number;
}

bool IsTutorialStage(TutorialStage stage) {
    // Every named stage has a name of letters; any other value is written as its number.
    const std::string_view name = TutorialStageName(stage);
    // For example 1 becomes "1" and -5 becomes "-5", both refused, while 100 becomes "Done" and
    // passes. None has a name too, so it counts as a stage.
    return !name.empty() && name.front() != '-' && (name.front() < '0' || name.front() > '9');
}
