#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/conditions/Condition.h"

namespace Zemra::Zarar::Model::Conditions {
class TimerConditionModel;
}

namespace Zemra::Zarar::ViewModels::Conditions {

/// A latch: it matches from the notification on, until its next activation.
class NotificationCondition : public Condition {
    OBJECT(NotificationCondition, Condition)

public:
    static const Property<Model::Enums::Notification> NotificationProperty;
    static const Property<std::string> ParameterProperty;

    Model::Enums::Notification GetNotification() const { return Get(NotificationProperty); }
    void SetNotification(Model::Enums::Notification value) { Set(NotificationProperty, value); }
    std::string GetParameter() const { return Get(ParameterProperty); }
    void SetParameter(const std::string& value) { Set(ParameterProperty, value); }

    void Activate() override;
    void Deactivate() override;

private:
    void OnNotification(Model::Enums::Notification notification, const std::string& parameter);
    void SetIsLatched(bool isLatched);

    bool _hasBeenActivated = false;
};

/// A countdown in laboratory seconds, which deactivation only pauses. `IsActive` stays false throughout.
class TimerCondition : public Condition {
    OBJECT(TimerCondition, Condition)

public:
    /// From 0 to 100, or a little more at the end.
    static const Property<float> PercentCompletedProperty;
    /// The seconds that are left.
    static const Property<float> TimeProperty;

    void Init(Model::Conditions::TimerConditionModel& model, Ptr<IViewModel> parent);

    float GetPercentCompleted() const { return Get(PercentCompletedProperty); }
    float GetTime() const { return Get(TimeProperty); }
    void SetTime(float value) { Set(TimeProperty, value); }

    void Activate() override;
    void Deactivate() override;

private:
    void OnTimeUpdated(double deltaSeconds);

    /// The model cannot tell this once the countdown is written back into it.
    float _duration = 0;
    bool _isEndedAtTheSave = false;
};

} // namespace Zemra::Zarar::ViewModels::Conditions
