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

platform::GameObject* ExpressionsHandler::ShowExpression(Expressions expression) {
    if (allExpressions.size() != expressionGO.size()) BuildExpressions();
    auto it = allExpressions.find(expression);
    if (it == allExpressions.end()) {
        platform::Log::Warning("No Expression Found");
        return nullptr;
    }
    it->second->SetActive(true);
    return it->second;
}

platform::GameObject* ExpressionsHandler::RandomizeExpressions(const std::vector<Expressions>& list,
                                                               int noEmojiChances) {
    if (list.empty()) return nullptr;
    const int length = static_cast<int>(list.size());
    const int r = platform::Random::Range(0, length + std::max(0, noEmojiChances));
    if (r >= length) return nullptr;
    return ShowExpression(list[static_cast<std::size_t>(r)]);
}
