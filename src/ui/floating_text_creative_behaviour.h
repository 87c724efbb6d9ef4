#pragma once

#include "ui/floating_text_behaviour.h"

/// The plain animation on a rich text element (colour runs in the text); no dispenser mode.
class FloatingTextCreativeBehaviour : public FloatingTextBehaviour {
public:
    void Activate(const std::string& text) override;
    void ActivateDispenserText(const std::string& text) override;
};
