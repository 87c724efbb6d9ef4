/*
 * Counts the completions its member cases report and runs the group's callbacks once, when
 * recording has ended and that count equals the number of members. Cases are held weakly here
 * while each case holds the collection strongly, so there is no ownership cycle.
 */
#include "core/tween/tween_case_collection.h"

namespace Velmora {

void TweenCaseCollection::AddTween(const TweenCasePtr& tweenCase) {
    if (!tweenCase || tweenCase->collection) return;
    tweenCase->collection = shared_from_this();
    cases_.push_back(tweenCase);
}

std::shared_ptr<TweenCaseCollection> TweenCaseCollection::OnComplete(TweenCallback callback) {
    if (callback) {
        if (callbacksRun_)
            callback();
        else
            callbacks_.push_back(std::move(callback));
    }
    if (IsComplete()) InvokeCallbacks();
    return shared_from_this();
}

void TweenCaseCollection::Complete() {
    for (const std::weak_ptr<TweenCase>& weak : cases_)
        if (TweenCasePtr tweenCase = weak.lock()) tweenCase->Complete();
}

void TweenCaseCollection::Kill() {
    callbacks_.clear();
    for (const std::weak_ptr<TweenCase>& weak : cases_)
        if (TweenCasePtr tweenCase = weak.lock()) tweenCase->Kill();
}

void TweenCaseCollection::OnTweenCaseCompleted() {
    ++completedCount_;
    if (IsComplete()) InvokeCallbacks();
}

void TweenCaseCollection::End() {
    // An empty recording completes here, as 0 completions equal 0 cases.
    ended_ = true;
    if (IsComplete()) InvokeCallbacks();
}

void TweenCaseCollection::InvokeCallbacks() {
    if (callbacksRun_) return;
    callbacksRun_ = true;
    // Moved to a local so that a callback calling Kill, which clears callbacks_, cannot destroy
    // the functions being run.
    std::vector<TweenCallback> callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (TweenCallback& callback : callbacks) callback();
}

}  // namespace Velmora
