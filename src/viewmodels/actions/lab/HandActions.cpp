/*
 * Sends the player's hand to an element, brings it back, or breaks off its animation. The hand is
 * taken from the click that fired the enclosing trigger, with a fallback when there was none. The
 * player does the animating and reports through callbacks that set the done flag, and setting that
 * flag completes an action that is still running.
 */
#include "viewmodels/actions/lab/HandActions.h"

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

// Looks at the last event of the parent trigger. The fallback applies both when there is no such
// trigger and when its last event was not an element click.
Model::HandType GetClickingHand(const Action& action, Model::HandType otherwise) {
    const auto trigger = action.GetParent<Triggers::EventTrigger>();
    const auto click = trigger ? Cast<Triggers::ElementClickEventArgs>(trigger->GetLastEventArgs()) : nullptr;
    return click ? click->Hand : otherwise;
}

} // namespace

const Property<bool> AnimateHandTo::IsReverseProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> AnimateHandTo::AnimatorStateProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> AnimateHandTo::IsWaitUntilCompleteProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> AnimateHandTo::RepeatProperty{{.Default = 1, .Flags = Flag::EditorChangeable | Flag::Internal}};

void AnimateHandTo::Describe(TypeBuilder<AnimateHandTo>& type) {
    type.Property("IsReverse", IsReverseProperty)
        .Property("AnimatorState", AnimatorStateProperty)
        .Property("IsWaitUntilComplete", IsWaitUntilCompleteProperty)
        .Property("Repeat", RepeatProperty);
}

void AnimateHandTo::SetIsDoneAnimating(bool value) {
    _isDoneAnimating = value;
    // The player may call back after the action has ended, so the running check keeps a late
    // callback from completing it again.
    if (value && IsRunning()) {
        Complete();
    }
}

void AnimateHandTo::Deactivate() {
    if (const Ptr<Player> player = GetEngineRoot()->GetPlayer()) {
        player->OnCancelHandAnimation -= {this, &AnimateHandTo::FinishAnimating};
    }
    Super::Deactivate();
}

void AnimateHandTo::DoInvoke() {
    Super::DoInvoke();
    // Only a reach needs a target, since bringing the hand back takes nothing but the hand.
    if (!IsReverse() && !GetTargetElement()) {
        throw ElementException(this, "Cannot find a TargetElement for AnimateHandTo. Target binding is '{0}'",
                               GetAuthoredText(*this, TargetElementProperty));
    }
    const Model::HandType hand = GetClickingHand(*this, Model::HandType::Primary);
    // Without waiting, this passes true and completes the action before the hand starts to move,
    // and the callback below stays empty. With waiting, it resets the flag left by an earlier run,
    // and FinishAnimating completes the action later. The next line reads the flag, so it has to
    // come after this one.
    SetIsDoneAnimating(!IsWaitUntilComplete());
    const Callback onDone = _isDoneAnimating ? Callback() : Callback(this, &AnimateHandTo::FinishAnimating);
    if (IsReverse()) {
        GetEngineRoot()->GetPlayer()->ReverseHand(hand, onDone);
    } else {
        ReachForTarget(hand, onDone);
    }
}

void AnimateHandTo::ReachForTarget(Model::HandType hand, const Callback& onDone) {
    Player& player = *GetEngineRoot()->GetPlayer();
    // The hand comes back also when the animation has outlived this action.
    const Callback returnHand{&player, [&player, hand, onDone] { player.ReverseHand(hand, onDone); }};
    // With no animator state, the end of the reach is the end of the animation, and nothing here
    // brings the hand back. With a state, the player's callback first reverses the hand, and only
    // the end of that return calls onDone.
    player.MoveHandToObject(hand, GetTargetElement(), GetAnimatorState(), GetRepeat(),
                            GetAnimatorState().empty() ? onDone : returnHand);
    // While anybody listens, the player leaves a cancellation to them, so only a waiting action does.
    if (IsRunning()) {
        // Removing the handler before adding it keeps a single subscription when the action runs
        // again without a Deactivate in between.
        player.OnCancelHandAnimation -= {this, &AnimateHandTo::FinishAnimating};
        player.OnCancelHandAnimation += {this, &AnimateHandTo::FinishAnimating};
    }
}

const Property<Model::HandType> CancelHandAnimation::HandProperty{
    {.Default = Model::HandType::Primary, .Flags = Flag::EditorChangeable | Flag::Internal}};

void CancelHandAnimation::Describe(TypeBuilder<CancelHandAnimation>& type) {
    type.Property("Hand", HandProperty);
}

void CancelHandAnimation::SetIsDoneAnimating(bool value) {
    _isDoneAnimating = value;
    if (value && IsRunning()) {
        Complete();
    }
}

void CancelHandAnimation::DoInvoke() {
    Super::DoInvoke();
    // Clears the result of an earlier run. The action then stays running until the player's
    // callback sets the flag to true.
    _isDoneAnimating = false;
    GetEngineRoot()->GetPlayer()->CancelHandAnimation(GetClickingHand(*this, GetHand()),
                                                      {this, [this] { SetIsDoneAnimating(true); }});
}

} // namespace Zemra::Zarar::ViewModels::Actions
