/*
 * Implements three waits that end from their own update step: one sums the step times, one tests
 * its conditions, one looks at a flag that a broadcast has set. The timed wait and the
 * notification wait copy their progress into their models. DoInvoke starts that progress afresh,
 * while TryResume reads it back, so the two entry points must stay separate.
 */
#include "viewmodels/actions/flow/WaitActions.h"

#include "engine/IEngine.h"
#include "foundation/environment/MediaCenterHelper.h"
#include "model/actions/FlowActionModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/flow/IAsyncManager.h"
#include "viewmodels/actions/flow/NotificationFilter.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::ViewModels::Actions {

using Model::Enums::Notification;

const Property<float> WaitAction::DurationProperty{{.Flags = Flag::EditorChangeable}};

void WaitAction::Describe(TypeBuilder<WaitAction>& type) {
    type.Property("Duration", DurationProperty)
        .Member("RemainingDuration", &WaitAction::GetRemainingDuration)
        .Member("CompletedAt", &WaitAction::GetCompletedAt);
}

void WaitAction::DoInvoke() {
    _startedAt = GetEngineRoot()->GetCurrentSecondFixed();
    SetElapsed(0);
    Super::DoInvoke();
}

// Moves the start back by the time already waited, so that GetCompletedAt stays right. With 2
// seconds elapsed, a clock at 10 and a duration of 5, the start becomes 8 and the end 13, which is
// 3 seconds from now.
bool WaitAction::TryResume() {
    _elapsed = GetModel<Model::Actions::WaitModel>().Elapsed;
    _startedAt = GetEngineRoot()->GetCurrentSecondFixed() - _elapsed;
    return Super::TryResume();
}

void WaitAction::InternalUpdate(double deltaTime) {
    CheckIsRunning();
    SetElapsed(_elapsed + deltaTime);
    // The end falls on a whole step: a duration of 0.5 with steps of 0.2 ends in the third, at
    // 0.6. A duration of 0 ends in the first step.
    if (_elapsed >= GetDuration()) {
        Complete();
    }
}

// Clears the progress in the model too, so that a save made after the end holds no stale waiting
// time.
void WaitAction::Complete() {
    SetElapsed(0);
    Super::Complete();
}

// A save made while it runs keeps what it has waited.
void WaitAction::SetElapsed(double elapsed) {
    _elapsed = elapsed;
    GetModel<Model::Actions::WaitModel>().Elapsed = elapsed;
}

void WaitForCondition::InternalUpdate(double) {
    CheckIsRunning();
    // The order matters: the replay test is reached only with conditions that exist and do not
    // match.
    if (!GetConditions() || GetConditions()->IsMatch() || MayReplayPassOver()) {
        Complete();
    }
}

bool WaitForCondition::MayReplayPassOver() {
    if (!GetAsyncManager().IsPlayHistoryAction(*this)) {
        return false;
    }
    const auto testsActiveStates = [](Ptr<Conditions::Condition> condition) {
        const auto dataCondition = Cast<Conditions::DataCondition>(condition);
        return dataCondition && dataCondition->IsBindingToActiveStates();
    };
    // One unmatched condition of another kind is enough to keep the replay waiting.
    return std::ranges::all_of(Helpers::ConditionHelper::GetUnmatchedConditions(GetConditions()), testsActiveStates);
}

const Property<Notification> WaitForNotification::NotificationProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void WaitForNotification::Describe(TypeBuilder<WaitForNotification>& type) {
    type.Property("Notification", NotificationProperty);
}

// Only sets the flag and leaves the ending to InternalUpdate. A broadcast that does not match
// never clears an earlier match.
void WaitForNotification::HandleBroadcastedNotification(Notification notification, const std::string& parameter) {
    if (NotificationFilter{GetNotification(), GetParameter()}.Accepts(notification, parameter)) {
        SetIsNotified(true);
    }
}

// It ends only at its next step; a save taken before that keeps what it has heard, which nothing tells again.
void WaitForNotification::SetIsNotified(bool isNotified) {
    _isNotified = isNotified;
    // The model's copy is true only while the action runs, whereas the field takes the value as
    // given.
    GetModel<Model::Actions::WaitForNotificationModel>().IsNotified = isNotified && IsRunning();
}

void WaitForNotification::Deactivate() {
    StopListening();
    Super::Deactivate();
}

void WaitForNotification::Complete() {
    StopListening();
    GetModel<Model::Actions::WaitForNotificationModel>().IsNotified = false;
    Super::Complete();
}

// The flag is cleared first because StartListening keeps one that is already set; otherwise a
// second run would end on what the first had heard.
void WaitForNotification::DoInvoke() {
    SetIsNotified(false);
    Super::DoInvoke();
    StartListening();
}

// The saved flag has to be read before StartListening, which merges it with what it finds and
// writes the result back to the model.
bool WaitForNotification::TryResume() {
    _isNotified = GetModel<Model::Actions::WaitForNotificationModel>().IsNotified;
    StartListening();
    return true;
}

void WaitForNotification::InternalUpdate(double) {
    CheckIsRunning();
    if (_isNotified) {
        Complete();
    }
}

void WaitForNotification::StartListening() {
    IEngine& engine = *GetEngineRoot();
    engine.Notification += {this, &WaitForNotification::HandleBroadcastedNotification};

    const NotificationFilter filter{GetNotification(), GetParameter()};
    // Looks for something that was told before the subscription, from the cheapest source on, and
    // stops at the first hit. The last message can count only for a wait on ShowMessage, since the
    // filter compares the kind as well.
    bool isNotified = _isNotified || filter.AcceptsLastMessage(engine.GetLastShowMessageNotification());
    if (!isNotified && GetNotification() == Notification::ShowMessage) {
        isNotified = Helpers::MediaCenterHelper::CheckBroadcastedMessages(engine, GetParameter());
    }
    if (!isNotified && GetNotification() == Notification::AnimationEnded) {
        isNotified = engine.GetMediaCenter()->HasToldEndOfSavedMedia();
    }
    SetIsNotified(isNotified);
}

void WaitForNotification::StopListening() {
    GetEngineRoot()->Notification -= {this, &WaitForNotification::HandleBroadcastedNotification};
}

} // namespace Zemra::Zarar::ViewModels::Actions
