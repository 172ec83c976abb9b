#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model::Conditions {
class ConditionModel;
}

namespace Zemra::Zarar::ViewModels::Conditions {

/// Keeps `IsMatch` true while what it tests holds. It follows its sources only while it is active.
class Condition : public Base {
    OBJECT(Condition, Base)

public:
    static const Property<bool> IsMatchProperty;

    void Init(Model::Conditions::ConditionModel& model, Ptr<IViewModel> parent);

    bool IsMatch() const { return Get(IsMatchProperty); }
    void SetIsMatch(bool value) { Set(IsMatchProperty, value); }

    /// Whether a replay may go on although the condition does not match.
    virtual bool IsSkippableByPlayHistory() const { return true; }
    virtual void CheckIfIsMatch() {}
};

/// Matches always, even before its activation.
class TrueCondition : public Condition {
    PLAIN_OBJECT(TrueCondition, Condition)

public:
    void Init(Model::Conditions::ConditionModel& model, Ptr<IViewModel> parent);
};

class FalseCondition : public Condition {
    PLAIN_OBJECT(FalseCondition, Condition)
};

} // namespace Zemra::Zarar::ViewModels::Conditions
