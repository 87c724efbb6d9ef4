#include "tutorial/tutorial_save.h"

#include "tutorial/tutorial_controller.h"

void TutorialSave::Flush() {
    // None means the controller has not started yet (a save before Initialise): keep what the file had.
    const ::TutorialStage current = TutorialController::CurrentTutorialStage();
    if (current != ::TutorialStage::None) TutorialStage = current;
}
