#pragma once

#include "kit/time/DateTime.h"
#include "viewmodels/base/Scopeable.h"

namespace Zemra::Zarar::ViewModels {

/// What tasks and missions share: an assignment is locked, then unlocked, then completed, and keeps the time and
/// the clicks that its first completion took.
class Assignment : public Triggable, public virtual Interfaces::IContextElement {
    OBJECT(Assignment, Triggable)

public:
    /// The lab time of the first completion; the minimum date until then.
    static const Property<DateTime> CompletedTimeProperty;
    static const Property<float> SecondsSpentProperty;
    static const Property<int> ClicksAttemptProperty;
    static const Property<DateTime> StartTimeProperty;
    static const Property<bool> IsCompletedProperty;
    static const Property<bool> IsUnlockedProperty;
    static const Property<bool> IsLogHiddenProperty;

    DateTime GetCompletedTime() const { return Get(CompletedTimeProperty); }
    float GetSecondsSpent() const { return Get(SecondsSpentProperty); }
    int GetClicksAttempt() const { return Get(ClicksAttemptProperty); }
    DateTime GetStartTime() const { return Get(StartTimeProperty); }
    bool IsCompleted() const { return Get(IsCompletedProperty); }
    bool IsUnlocked() const { return Get(IsUnlockedProperty); }
    bool IsLogHidden() const { return Get(IsLogHiddenProperty); }
    void SetIsLogHidden(bool value) { Set(IsLogHiddenProperty, value); }

    /// The weight with which it counts in progress.
    virtual int GetTotalWeight() const = 0;
    /// Completed or, for a task, skipped.
    virtual bool IsDone() const { return IsCompleted(); }
    bool IsAvailable() const { return IsUnlocked() && !IsDone(); }

    /// Reopens an assignment that a saved game left open.
    void Activate() override;
    virtual void Unlock();
    virtual void Reset() {}
    void SaveTime(DateTime currentTime);
    void CompleteAssignment();

protected:
    virtual void SendSummary() {}

private:
    void RecordFirstCompletion();
};

} // namespace Zemra::Zarar::ViewModels
