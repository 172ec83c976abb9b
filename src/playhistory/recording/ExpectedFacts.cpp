/*
 * Gathers the conditions a later wait should check, one for each target, until Take hands them
 * over together and starts an empty collection.
 */
#include "playhistory/recording/ExpectedFacts.h"

namespace Zemra::Zarar::Core::PlayHistory {

void ExpectedFacts::Add(const std::string& target, std::string value, Comparison comparison) {
    // The old entry is removed before the new one is stored, whereas Update assigns straight to
    // the key.
    Remove(target);
    Update(target, std::move(value), comparison);
}

void ExpectedFacts::AddTaskCompleted(const std::string& taskId) {
    const auto fact = Make<Model::Conditions::TaskCompletedModel>();
    fact->SetTarget(taskId);
    Remove(taskId);
    // Task ids and data targets share the same keys, so a fact of one kind replaces one of the
    // other under the same text.
    _facts[taskId] = fact;
}

void ExpectedFacts::Update(const std::string& target, std::string value, Comparison comparison) {
    _facts[target] = MakeFact(target, std::move(value), comparison);
}

Ref<Model::Conditions::CompositeConditionModel> ExpectedFacts::Take() {
    const auto wait = Make<Model::Conditions::CompositeConditionModel>();
    if (!_facts.IsEmpty()) {
        const auto all = Make<Model::Conditions::CompositeConditionModel>();
        // The exchange empties _facts, so a second Take without new facts returns a composite with
        // no conditions.
        for (const auto& [target, fact] : std::exchange(_facts, {})) {
            all->Conditions->Add(fact);
        }
        wait->Conditions->Add(all);
    }
    return wait;
}

Ref<Model::Conditions::DataConditionModel> ExpectedFacts::MakeFact(const std::string& target, std::string value,
                                                                   Comparison comparison) {
    const auto fact = Make<Model::Conditions::DataConditionModel>();
    fact->Target = target;
    fact->Value = std::move(value);
    fact->Comparison = comparison;
    return fact;
}

} // namespace Zemra::Zarar::Core::PlayHistory
