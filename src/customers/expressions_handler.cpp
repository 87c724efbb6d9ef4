/*
 * Shows one emoji object at a time from a map built out of the scene list. A timed routine takes
 * it down, and HideAll cancels that routine whenever the emoji is replaced or the object is
 * disabled.
 */
#include "customers/expressions_handler.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"

void ExpressionsHandler::Awake() {
    BuildExpressions();
}

void ExpressionsHandler::BuildExpressions() {
    allExpressions.clear();
    for (const ExpressionDetail& detail : expressionGO)
        if (detail.gameObject) allExpressions.emplace(detail.emoji, detail.gameObject);
}

void ExpressionsHandler::OnDisable() {
    HideAll();
}

void ExpressionsHandler::HideAll() {
    // The old timer has to stop, or it would take down the next emoji too early.
    if (hideRoutine_) StopRoutine(hideRoutine_);
    hideRoutine_ = {};
    shown_ = nullptr;
    for (const ExpressionDetail& detail : expressionGO)
        if (detail.gameObject && detail.gameObject->activeSelf()) detail.gameObject->SetActive(false);
}

platform::GameObject* ExpressionsHandler::ShowExpression(Expressions expression) {
    // Differing sizes mean the list was filled after Awake. Empty or repeated entries also keep
    // the sizes apart, so the map is then rebuilt on each call.
    if (allExpressions.size() != expressionGO.size()) BuildExpressions();
    auto it = allExpressions.find(expression);
    if (it == allExpressions.end()) {
        platform::Log::Warning("No Expression Found");
        return nullptr;
    }
    HideAll();
    shown_ = it->second;
    shown_->SetActive(true);
    if (gameObject().activeInHierarchy()) hideRoutine_ = StartRoutine(HideAfter(showTime));
    return shown_;
}

platform::Routine ExpressionsHandler::HideAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    hideRoutine_ = {};
    if (shown_) shown_->SetActive(false);
    shown_ = nullptr;
}

platform::GameObject* ExpressionsHandler::RandomizeExpressions(const std::vector<Expressions>& list,
                                                               int noEmojiChances) {
    if (list.empty()) return nullptr;
    const int length = static_cast<int>(list.size());
    // With 3 emojis and 2 extra chances, r runs from 0 to 4; 3 and 4 show nothing.
    const int r = platform::Random::Range(0, length + std::max(0, noEmojiChances));
    if (r >= length) return nullptr;
    return ShowExpression(list[static_cast<std::size_t>(r)]);
}
