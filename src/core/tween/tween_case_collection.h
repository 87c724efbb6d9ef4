#pragma once

#include <memory>
#include <vector>

#include "core/tween/tween_case.h"

namespace Velmora {

/// The cases started between Tween::BeginTweenCaseCollection and EndTweenCaseCollection; calls its own
/// callbacks once every one of them has completed (a killed case never completes, so neither does its
/// collection).
class TweenCaseCollection : public std::enable_shared_from_this<TweenCaseCollection> {
public:
    /// Adds a case; it reports its completion here after its own callbacks.
    void AddTween(const TweenCasePtr& tweenCase);
    /// Adds a callback; runs at once when the collection has already completed.
    std::shared_ptr<TweenCaseCollection> OnComplete(TweenCallback callback);
    /// Completes every case (their final values and callbacks follow at the next pass).
    void Complete();
    /// Kills every case; the collection's callbacks will not run.
    void Kill();
    /// True once recording ended and every case completed.
    bool IsComplete() const { return ended_ && completedCount_ == cases_.size(); }
    std::size_t Size() const { return cases_.size(); }

private:
    friend class Tween;

    void OnTweenCaseCompleted();
    void End();
    void InvokeCallbacks();

    std::vector<std::weak_ptr<TweenCase>> cases_;
    std::vector<TweenCallback> callbacks_;
    std::size_t completedCount_ = 0;
    bool ended_ = false;
    bool callbacksRun_ = false;
};

}  // namespace Velmora
