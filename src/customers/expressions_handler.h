#pragma once

#include <map>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
}

/// The emoji a customer shows over its head: one at a time, each for `showTime` seconds.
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
    /// Seconds an emoji stays up.
    float showTime = 2.5f;

    void Awake() override;
    /// A customer going back to its pool takes no emoji into its next life.
    void OnDisable() override;
    /// Rebuilds the map from expressionGO (for builders that fill it late).
    void BuildExpressions();
    /// Shows the object of `expression` for `showTime` in place of the one up; logs "No Expression Found"
    /// and gives none when missing.
    platform::GameObject* ShowExpression(Expressions expression);
    /// Takes down whatever emoji is up.
    void HideAll();
    /// The emoji up now, or none.
    platform::GameObject* Shown() const { return shown_; }
    /// Shows one of `list` at random, or nothing with `noEmojiChances` more chances; an empty list shows
    /// nothing.
    platform::GameObject* RandomizeExpressions(const std::vector<Expressions>& list, int noEmojiChances);

private:
    platform::Routine HideAfter(float seconds);
    platform::GameObject* shown_ = nullptr;
    platform::RoutineHandle hideRoutine_;
};
