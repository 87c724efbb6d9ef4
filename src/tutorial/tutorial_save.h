#pragma once

#include "core/save/record_fields.h"
#include "core/save/save_object.h"
#include "tutorial/tutorial_stage.h"

/// The saved tutorial stage, under the key "tutorial".
struct TutorialSave : Velmora::ISaveObject {
    ::TutorialStage TutorialStage = ::TutorialStage::None;
    TOYSHOP_RECORD_FIELDS(TutorialStage)

    /// Copies the controller's current stage in; a stored stage is never overwritten with None.
    void Flush() override;
};
