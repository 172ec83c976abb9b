#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::Model::Actions {
class WaitModel;
class WaitForNotificationModel;
} // namespace Zemra::Zarar::Model::Actions

namespace Zemra::Zarar::ViewModels::Actions {

/// Completes after some seconds of engine time. Restored from a saved game, it waits only what it had left.
class WaitAction : public AsyncAction {
    OBJECT(WaitAction, AsyncAction)

public:
    static const Property<float> DurationProperty;

    float GetDuration() const { return Get(DurationProperty); }
    void SetDuration(float value) { Set(DurationProperty, value); }
    double GetRemainingDuration() const { return GetDuration() - _elapsed; }
    /// By the engine's fixed-step clock.
    double GetCompletedAt() const { return _startedAt + GetDuration(); }
    /// Whether a step of that length would end the wait.
    bool PreviewCompletion(double deltaTime) const { return _elapsed + deltaTime >= GetDuration(); }

    void Complete() override;

protected:
    void DoInvoke() override;
    bool TryResume() override;
    void InternalUpdate(double deltaTime) override;

private:
    void SetElapsed(double elapsed);

    double _elapsed = 0;
    double _startedAt = 0;
};

/// Starts whatever its conditions say, and completes in the first step in which they match.
class WaitForCondition : public AsyncAction {
    PLAIN_OBJECT(WaitForCondition, AsyncAction)

protected:
    bool WaitsForItsConditions() const override { return true; }
    void InternalUpdate(double deltaTime) override;

private:
    bool MayReplayPassOver();
};

/// Completes in the step after a notification, never inside the broadcast. A message that was shown before
/// the wait began counts too.
class WaitForNotification : public AsyncAction {
    OBJECT(WaitForNotification, AsyncAction)

public:
    static const Property<Model::Enums::Notification> NotificationProperty;

    Model::Enums::Notification GetNotification() const { return Get(NotificationProperty); }
    void SetNotification(Model::Enums::Notification value) { Set(NotificationProperty, value); }

    void HandleBroadcastedNotification(Model::Enums::Notification notification, const std::string& parameter);

    void Deactivate() override;
    void Complete() override;

protected:
    void DoInvoke() override;
    bool TryResume() override;
    void InternalUpdate(double deltaTime) override;

private:
    void StartListening();
    void StopListening();
    void SetIsNotified(bool isNotified);

    bool _isNotified = false;
};

} // namespace Zemra::Zarar::ViewModels::Actions
