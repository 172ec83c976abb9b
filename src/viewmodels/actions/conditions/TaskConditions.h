/*
 * Declares conditions that compare one property of an assignment with an expected value. The base
 * holds the target and the inner test, and the subclasses fix the property and the value through a
 * shorter Init. Init must have run before GetValue, CheckIfIsMatch, Activate or Deactivate, since
 * these use the inner test without checking for it.
 */
#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/conditions/Condition.h"

namespace Zemra::Zarar::Model::Conditions {
class TaskConditionModel;
}

namespace Zemra::Zarar::ViewModels {
class Assignment;
}

namespace Zemra::Zarar::ViewModels::Conditions {

class DataCondition;

/// Tests one property of a task or mission, by way of an inner data condition.
class TaskCondition : public Condition {
    OBJECT(TaskCondition, Condition)

public:
    // Held weakly, so the condition does not keep its target alive.
    static const Property<Weak<Assignment>> TargetProperty;

    void Init(Model::Conditions::TaskConditionModel& model, std::string propertyName,
              Model::Enums::Comparison comparison, const Value& expectedValue, Ptr<IViewModel> parent);

    Ptr<Assignment> GetTarget() const { return Get(TargetProperty); }
    void SetTarget(Ptr<Assignment> value) { Set(TargetProperty, value); }
    /// The present value of the tested property.
    Value GetValue() const;

    void CheckIfIsMatch() override;
    void Activate() override;
    void Deactivate() override;
    std::string ToString() const override;

protected:
    void OnLoad() override;

private:
    // Becomes the last part of the binding path, so it must be the name of a property of the
    // target.
    std::string _propertyName;
    // Null until the base Init has returned.
    Ref<DataCondition> _test;
};

class TaskCompleted : public TaskCondition {
    PLAIN_OBJECT(TaskCompleted, TaskCondition)

public:
    void Init(Model::Conditions::TaskConditionModel& model, Ptr<IViewModel> parent);

    bool IsSkippableByPlayHistory() const override { return false; }
};

class TaskNotCompleted : public TaskCondition {
    PLAIN_OBJECT(TaskNotCompleted, TaskCondition)

public:
    void Init(Model::Conditions::TaskConditionModel& model, Ptr<IViewModel> parent);
};

class TaskSkipped : public TaskCondition {
    PLAIN_OBJECT(TaskSkipped, TaskCondition)

public:
    void Init(Model::Conditions::TaskConditionModel& model, Ptr<IViewModel> parent);
};

} // namespace Zemra::Zarar::ViewModels::Conditions
