#pragma once

#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Core::PlayHistory {

/// What was seen to be true since the learner's last interaction, one condition for each target. The next
/// interaction takes them along, so that a replay waits for the same state before it repeats it.
class ExpectedFacts {
public:
    using Comparison = Model::Enums::Comparison;

    /// Replaces an earlier fact about the target, and goes to the end.
    void Add(const std::string& target, std::string value, Comparison comparison = Comparison::Equals);
    void AddTaskCompleted(const std::string& taskId);
    /// Like `Add`, but an earlier fact keeps its place.
    void Update(const std::string& target, std::string value, Comparison comparison = Comparison::Equals);
    bool Contains(const std::string& target) const { return _facts.Contains(target); }
    void Remove(const std::string& target) { _facts.Remove(target); }

    /// The conditions for a record; no facts are left behind.
    Ref<Model::Conditions::CompositeConditionModel> Take();

    static Ref<Model::Conditions::DataConditionModel> MakeFact(const std::string& target, std::string value,
                                                               Comparison comparison);

private:
    OrderedMap<std::string, Ref<Model::Conditions::ConditionModel>> _facts;
};

} // namespace Zemra::Zarar::Core::PlayHistory
