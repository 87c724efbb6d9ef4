#pragma once

#include <map>
#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
}

/// The emoji a customer shows over its head.
class ExpressionsHandler : public platform::Component {
public:
    enum class Expressions : int {
        Happy = 0,
        Sad = 1,
        Angry = 2,
        Neutral = 3,
        Cool = 4,
        Smile = 5,
        Drool = 6,
        Shocked = 7,
        Silly = 8,
        StarSruck = 9,
        ThumbsUp = 10,
        ThumbsDown = 11,
    };

    /// One emoji object and the value it shows.
    struct ExpressionDetail {
        platform::GameObject* gameObject = nullptr;
        Expressions emoji = Expressions::Happy;
    };

    /// The emoji objects (scene data).
    std::vector<ExpressionDetail> expressionGO;
    /// Value → object, the first entry of a value wins; built on creation.
    std::map<Expressions, platform::GameObject*> allExpressions;

    void Awake() override;
    /// Rebuilds the map from expressionGO (for builders that fill it late).
    void BuildExpressions();
    /// Activates the object of `expression`; logs "No Expression Found" and gives none when missing.
    platform::GameObject* ShowExpression(Expressions expression);
    /// Shows one of `list` at random, or nothing with `noEmojiChances` more chances; an empty list shows
    /// nothing.
    platform::GameObject* RandomizeExpressions(const std::vector<Expressions>& list, int noEmojiChances);
};
