#include "viewmodels/actions/conditions/EventConditions.h"

#include <algorithm>

#include "engine/IEngine.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "model/conditions/ConditionModels.h"
#include "viewmodels/actions/flow/NotificationFilter.h"
#include "viewmodels/progression/clock/IEngineTimer.h"

namespace Zemra::Zarar::ViewModels::Conditions {

using Model::Enums::Notification;

const Property<Notification> NotificationCondition::NotificationProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> NotificationCondition::ParameterProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void NotificationCondition::Describe(TypeBuilder<NotificationCondition>& type) {
    type.Property("Notification", NotificationProperty).Property("Parameter", ParameterProperty);
}

// Nothing tells again what a saved condition has heard: its first activation in a resumed game takes up the latch that
// the save kept, where any later one starts it anew.
void NotificationCondition::Activate() {
    const bool isLatchedBySave =
        !std::exchange(_hasBeenActivated, true) && GetModel<Model::Conditions::NotificationConditionModel>().IsNotified;
    SetIsLatched(isLatchedBySave);
    Super::Activate();
    IEngine& engine = *GetEngineRoot();
    engine.Notification += {this, &NotificationCondition::OnNotification};
    if (NotificationFilter{GetNotification(), GetParameter()}.AcceptsLastMessage(
            engine.GetLastShowMessageNotification())) {
        SetIsLatched(true);
    }
}

void NotificationCondition::Deactivate() {
    Super::Deactivate();
    GetEngineRoot()->Notification -= {this, &NotificationCondition::OnNotification};
    GetModel<Model::Conditions::NotificationConditionModel>().IsNotified = false;
}

void NotificationCondition::OnNotification(Notification notification, const std::string& parameter) {
    if (NotificationFilter{GetNotification(), GetParameter()}.Accepts(notification, parameter)) {
        SetIsLatched(true);
    }
}

void NotificationCondition::SetIsLatched(bool isLatched) {
    SetIsMatch(isLatched);
    GetModel<Model::Conditions::NotificationConditionModel>().IsNotified = isLatched;
}

const Property<float> TimerCondition::PercentCompletedProperty{{.Flags = Flag::NonPersistent}};
const Property<float> TimerCondition::TimeProperty{{.Flags = Flag::EditorChangeable}};

void TimerCondition::Describe(TypeBuilder<TimerCondition>& type) {
    type.Property("PercentCompleted", PercentCompletedProperty).Property("Time", TimeProperty);
}

void TimerCondition::Init(Model::Conditions::TimerConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _duration = model.Length > 0 ? model.Length : model.Time;
    _isEndedAtTheSave = model.HasEnded;
}

void TimerCondition::Activate() {
    // A resumed game shows how far the countdown had come, also one that ran out, until it counts again.
    if (const float percent = GetModel<Model::Conditions::TimerConditionModel>().SavedPercentCompleted;
        percent != GetPercentCompleted()) {
        Set(PercentCompletedProperty, percent);
    }
    // A resumed game holds a timer that had run out where the save left it, rather than count it down again.
    if (std::exchange(_isEndedAtTheSave, false)) {
        SetIsMatch(true);
        return;
    }
    GetModel<Model::Conditions::TimerConditionModel>().HasEnded = false;
    SetIsMatch(false);
    Deactivate();
    GetEngineRoot()->GetTime()->TimeUpdated += {this, &TimerCondition::OnTimeUpdated};
}

void TimerCondition::Deactivate() {
    GetEngineRoot()->GetTime()->TimeUpdated -= {this, &TimerCondition::OnTimeUpdated};
}

void TimerCondition::OnTimeUpdated(double deltaSeconds) {
    SetTime(GetTime() - static_cast<float>(deltaSeconds));
    // A save made now keeps the length beside what is left of it, for the countdowns after the resume.
    GetModel<Model::Conditions::TimerConditionModel>().Length = _duration;
    // A step that goes past the end still comes only all the way: how late the last frame came says nothing of it.
    Set(PercentCompletedProperty, std::clamp(100 - GetTime() * 100 / (_duration > 0 ? _duration : 1), 0.0f, 100.0f));
    GetModel<Model::Conditions::TimerConditionModel>().SavedPercentCompleted = GetPercentCompleted();
    if (GetTime() > 0) {
        return;
    }
    // Matching runs scripts, which may start the timer again.
    Deactivate();
    SetTime(_duration);
    GetModel<Model::Conditions::TimerConditionModel>().Length = 0;
    GetModel<Model::Conditions::TimerConditionModel>().HasEnded = true;
    SetIsMatch(true);
    GetEngineRoot()->GetPlayHistoryRecorder()->RecordWaitCompletion(_duration);
}

} // namespace Zemra::Zarar::ViewModels::Conditions
