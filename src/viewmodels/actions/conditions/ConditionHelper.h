#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Model {
class ConditionsModel;
namespace Conditions {
class ConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels::Conditions {
class Condition;
}

/// Makes conditions from their models, and explains why a tree of them does not match.
namespace Zemra::Zarar::Helpers::ConditionHelper {

using ViewModels::Conditions::CompositeCondition;
using ViewModels::Conditions::Condition;

/// Null for an absent model, and for one whose class has no view model.
Ref<Condition> CreateCondition(Ptr<Model::Conditions::ConditionModel> model, IViewModel& parent, IEngine& engine);
/// For a list that may hold one condition at most.
Ref<Condition> CreateCondition(Ptr<Model::ConditionsModel> conditionsModel, IViewModel& parent, IEngine& engine);
void AssertSingleOrNoConditions(Ptr<Model::ConditionsModel> conditionsModel, Ptr<IViewModel> parent);
Ptr<Model::Conditions::ConditionModel> GetConditionModel(Ptr<Model::ConditionsModel> conditionsModel);
Ref<CompositeCondition> CreateCompositeConditionFromList(const std::vector<Ref<Condition>>& conditions,
                                                         IViewModel& parent, bool matchAll);

/// The leaves of a tree, in order.
std::vector<Ptr<Condition>> GetAllConditions(Ptr<Condition> condition);
/// The unmatched leaves that lie under no matched composite.
std::vector<Ptr<Condition>> GetUnmatchedConditions(Ptr<Condition> condition);
/// One numbered entry for each unmatched leaf.
std::string GetUnmatchedConditionsString(Ptr<Condition> rootCondition);
/// The details of one entry.
std::string GetConditionString(const Condition& condition);

} // namespace Zemra::Zarar::Helpers::ConditionHelper
