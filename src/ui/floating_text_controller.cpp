/*
 * Turns a request for a style of text into a pooled object placed in the world. Inititalise makes
 * this component the current controller, builds the pools and links each style to its case; before
 * that, SpawnFloatingText returns null. A spawn looks up the link, takes a copy from that case's
 * pool, places it and hands the text to its behaviour, which runs the animation.
 */
#include "ui/floating_text_controller.h"

#include <string>

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "ui/floating_text_base_behaviour.h"

FloatingTextController* FloatingTextController::floatingTextController = nullptr;
// Maps a style to an index in the current controller's floatingTextCases, so cases must not be
// removed or reordered after Inititalise.
std::map<FloatingTextStyle, int> FloatingTextController::floatingTextLink;

TOYSHOP_STATIC_RESET({ FloatingTextController::ResetStatics(); });

FloatingTextCase::FloatingTextCase(FloatingTextStyle style, platform::Prefab behaviourTemplate)
    : floatingTextStyle(style), floatingTextBehaviour(std::move(behaviourTemplate)) {}
// Defined here, where Pool is a complete type, because the unique_ptr member needs that to delete
// its pool.
FloatingTextCase::~FloatingTextCase() = default;
FloatingTextCase::FloatingTextCase(FloatingTextCase&&) noexcept = default;
FloatingTextCase& FloatingTextCase::operator=(FloatingTextCase&&) noexcept = default;

void FloatingTextController::ResetStatics() {
    floatingTextController = nullptr;
    floatingTextLink.clear();
}

void FloatingTextController::Inititalise() {
    floatingTextController = this;
    floatingTextLink.clear();
    for (int i = 0; i < static_cast<int>(floatingTextCases.size()); ++i) {
        FloatingTextCase& textCase = floatingTextCases[static_cast<std::size_t>(i)];
        if (floatingTextLink.contains(textCase.floatingTextStyle)) {
            // The first case of a style stays in use; the duplicate would never be reachable.
            platform::Log::Error(
                "[Floating Text]: Style " + std::to_string(static_cast<int>(textCase.floatingTextStyle)) +
                " has a second case (\"" + textCase.floatingTextBehaviour.name() + "\"); it is ignored");
            continue;
        }
        textCase.floatingTextPool = std::make_unique<Velmora::Pool>(
            Velmora::PoolSettings(textCase.floatingTextBehaviour, 1, true, nullptr));
        // With the cases Default, Money, Money, the links are Default to 0 and Money to 1; case 2
        // gets no pool.
        floatingTextLink.emplace(textCase.floatingTextStyle, i);
    }
}

void FloatingTextController::OnDestroy() {
    // When another controller has already run Inititalise, the old one must not wipe the links of
    // its successor.
    if (floatingTextController == this) ResetStatics();
}

FloatingTextBaseBehaviour* FloatingTextController::SpawnFloatingText(FloatingTextStyle floatingTextStyle,
                                                                     const std::string& text,
                                                                     const platform::Vector3& position,
                                                                     bool dispenserText) {
    if (!floatingTextController) return nullptr;
    const auto it = floatingTextLink.find(floatingTextStyle);
    if (it == floatingTextLink.end()) return nullptr;
    FloatingTextCase& textCase =
        floatingTextController->floatingTextCases[static_cast<std::size_t>(it->second)];
    if (!textCase.floatingTextPool) return nullptr;

    platform::GameObject* object = textCase.floatingTextPool->GetPooledObject(false);
    if (!object) return nullptr;
    // Placed before it is activated, so a reused copy does not show up at its former position.
    object->transform().SetPosition(position);
    object->SetActive(true);
    auto* behaviour = object->GetComponent<FloatingTextBaseBehaviour>();
    if (!behaviour) {
        platform::Log::Error("[Floating Text]: Template \"" + textCase.floatingTextBehaviour.name() +
                             "\" has no floating-text component");
        // Without the component nothing would end the text, so the object is switched off again at
        // once.
        object->SetActive(false);
        return nullptr;
    }
    if (dispenserText)
        behaviour->ActivateDispenserText(text);
    else
        behaviour->Activate(text);
    return behaviour;
}
