#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// Reaches for an element with the hand that clicked, and may play an animator state there; or brings the hand back.
class AnimateHandTo : public ElementWaitAction {
    OBJECT(AnimateHandTo, ElementWaitAction)

public:
    static const Property<bool> IsReverseProperty;
    static const Property<std::string> AnimatorStateProperty;
    static const Property<bool> IsWaitUntilCompleteProperty;
    static const Property<float> RepeatProperty;

    bool IsReverse() const { return Get(IsReverseProperty); }
    void SetIsReverse(bool value) { Set(IsReverseProperty, value); }
    std::string GetAnimatorState() const { return Get(AnimatorStateProperty); }
    void SetAnimatorState(const std::string& value) { Set(AnimatorStateProperty, value); }
    bool IsWaitUntilComplete() const { return Get(IsWaitUntilCompleteProperty); }
    void SetIsWaitUntilComplete(bool value) { Set(IsWaitUntilCompleteProperty, value); }
    float GetRepeat() const { return Get(RepeatProperty); }
    void SetRepeat(float value) { Set(RepeatProperty, value); }

    bool IsDoneAnimating() const { return _isDoneAnimating; }
    /// True completes the action.
    void SetIsDoneAnimating(bool value);

    void Deactivate() override;

    Kind GetKind() const override { return Kind::HandAnimation; }

protected:
    bool NeedTargetElement() const override { return !IsReverse(); }
    bool TryResume() override { return false; }
    void DoInvoke() override;

private:
    void ReachForTarget(Model::HandType hand, const Callback& onDone);
    void FinishAnimating() { SetIsDoneAnimating(true); }

    bool _isDoneAnimating = false;
};

/// Breaks off the animation of the hand that clicked, or else of the hand it names.
class CancelHandAnimation : public AsyncAction {
    OBJECT(CancelHandAnimation, AsyncAction)

public:
    static const Property<Model::HandType> HandProperty;

    Model::HandType GetHand() const { return Get(HandProperty); }
    void SetHand(Model::HandType value) { Set(HandProperty, value); }

    bool IsDoneAnimating() const { return _isDoneAnimating; }
    /// True completes the action.
    void SetIsDoneAnimating(bool value);

protected:
    bool TryResume() override { return false; }
    void DoInvoke() override;

private:
    bool _isDoneAnimating = false;
};

} // namespace Zemra::Zarar::ViewModels::Actions
