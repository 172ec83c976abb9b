/*
 * Creates conditions from their models and explains why a condition does not match. Creation goes
 * through the registry, which picks the class by the model's runtime type, after making sure that
 * a list meant for one condition holds no more than one. Explanation flattens a tree of composites
 * into its leaves and describes each unmatched one; for a task condition it continues into the
 * condition that completes the task, so the report can nest several levels deep.
 */
#include "viewmodels/actions/conditions/ConditionHelper.h"

#include "core/IoCContainer.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/conditions/ConditionModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/conditions/TaskConditions.h"
#include "viewmodels/progression/quests/Task.h"

namespace Zemra::Zarar::Helpers::ConditionHelper {

using Model::Conditions::ConditionModel;

namespace {

// Composites are never added themselves, only what they hold. With `onlyUnmatched`, a matching
// composite is left out together with its children: an "Any" of a matching A and an unmatched B
// yields nothing, while without the flag it yields A and B. A null condition adds nothing.
void CollectLeaves(Ptr<Condition> condition, bool onlyUnmatched, std::vector<Ptr<Condition>>& leaves) {
    if (!condition || (onlyUnmatched && condition->IsMatch())) {
        return;
    }
    const auto composite = Cast<CompositeCondition>(condition);
    if (!composite) {
        leaves.push_back(condition);
        return;
    }
    for (const Ptr<Condition> child : *composite->GetConditions()) {
        CollectLeaves(child, onlyUnmatched, leaves);
    }
}

/// Writes the report, following task conditions into the tasks that they wait for.
class MismatchReport {
public:
    // Calls itself indirectly through `Detail` and `ExplainTask`. Each level has its own list of
    // entries, so the numbers start again at C1 inside the explanation of a task. A null root
    // gives an empty text.
    std::string Explain(Ptr<Condition> root) {
        std::vector<std::string> entries;
        for (const Ptr<Condition> leaf : GetUnmatchedConditions(root)) {
            entries.push_back(Format("C{0}. {1}: {2}\n{3}\n", entries.size() + 1, leaf->RuntimeType().GetName(),
                                     leaf->GetId(), Detail(*leaf)));
        }
        return Text::Join("\n", entries);
    }

    // Only task and data conditions have details. Others, composites included, give an empty text,
    // which leaves just the heading in the report.
    std::string Detail(const Condition& condition) {
        if (Is<ViewModels::Conditions::TaskCondition>(condition)) {
            return ExplainTask(condition.GetModel<Model::Conditions::TaskConditionModel>().GetTarget(),
                               *condition.GetEngineRoot());
        }
        if (const auto data = Cast<const ViewModels::Conditions::DataCondition>(condition)) {
            return Format("{0}\nCurrent  Values: {1}\nExpected Values: {2}\nComparison: {3}", data->GetTargetText(),
                          data->DescribeTarget(";"), Text::Join(";", data->GetComparisonValues()),
                          data->GetComparison());
        }
        return {};
    }

private:
    std::string ExplainTask(const std::string& id, const IEngine& engine) {
        const auto task = Cast<ViewModels::Task>(engine.GetLookup()->Find(id));
        if (!task) {
            return id + "Is not found";
        }
        // Tasks may wait for each other.
        if (task->IsCompleted() || !_tasksBeingExplained.Add(id)) {
            // A completed task is never added to the set, because the test stops before `Add`. If
            // A waits for B and B for A, explaining A leads to B and then to A again, where `Add`
            // fails and the bare id ends the recursion.
            return id;
        }
        const std::string reasons = Explain(task->GetCompletedWhen());
        // The set holds only the tasks on the current path. Taking the task out again lets another
        // branch that waits for it explain it in full.
        _tasksBeingExplained.Remove(id);
        return id + " Is not completed because:\n" + reasons;
    }

    OrderedSet<std::string> _tasksBeingExplained;
};

} // namespace

// No model gives no condition, so callers have to expect null.
Ref<Condition> CreateCondition(Ptr<ConditionModel> model, IViewModel& parent, IEngine& engine) {
    return model ? engine.GetIoCContainer()->GetInstance<Condition>(model->RuntimeType(), model, parent) : nullptr;
}

Ref<Condition> CreateCondition(Ptr<Model::ConditionsModel> conditionsModel, IViewModel& parent, IEngine& engine) {
    // Checked here as well as in `GetConditionModel`, because that function has no parent to pass
    // on and its error would read "Unknown" for the type and the id.
    AssertSingleOrNoConditions(conditionsModel, parent);
    return CreateCondition(GetConditionModel(conditionsModel), parent, engine);
}

void AssertSingleOrNoConditions(Ptr<Model::ConditionsModel> conditionsModel, Ptr<IViewModel> parent) {
    // A missing object, a missing list, an empty list and a single condition all pass.
    if (conditionsModel && conditionsModel->List && conditionsModel->List->GetCount() > 1) {
        throw PlatformException(
            "Multiple conditions specified where only single condition allowed. Element type: {0}; Id: {1}.",
            parent ? parent->AsDependencyObject().RuntimeType().GetName() : "Unknown",
            parent ? parent->GetId() : "Unknown");
    }
}

// Gives null for an absent or empty list, which `CreateCondition` turns into a null condition.
Ptr<ConditionModel> GetConditionModel(Ptr<Model::ConditionsModel> conditionsModel) {
    if (!conditionsModel || !conditionsModel->List || conditionsModel->List->IsEmpty()) {
        return nullptr;
    }
    AssertSingleOrNoConditions(conditionsModel, nullptr);
    return conditionsModel->List->At(0);
}

Ref<CompositeCondition> CreateCompositeConditionFromList(const std::vector<Ref<Condition>>& conditions,
                                                         IViewModel& parent, bool matchAll) {
    const auto model = Make<Model::Conditions::CompositeConditionModel>();
    // Set before the composite is made from the model, so that it starts with the right rule.
    model->Match = matchAll ? "All" : "Any";
    auto composite = Make<CompositeCondition>(*model, parent);
    // The composite is not active yet, so adding the children does not activate them; that happens
    // when the caller activates the composite.
    composite->GetConditions()->AddRange(conditions);
    return composite;
}

std::vector<Ptr<Condition>> GetAllConditions(Ptr<Condition> condition) {
    std::vector<Ptr<Condition>> leaves;
    CollectLeaves(condition, false, leaves);
    return leaves;
}

std::vector<Ptr<Condition>> GetUnmatchedConditions(Ptr<Condition> condition) {
    std::vector<Ptr<Condition>> leaves;
    CollectLeaves(condition, true, leaves);
    return leaves;
}

std::string GetUnmatchedConditionsString(Ptr<Condition> rootCondition) {
    // A new report for each call starts with no tasks being explained.
    return MismatchReport().Explain(rootCondition);
}

// Describes the given condition alone, without looking at whether it matches.
std::string GetConditionString(const Condition& condition) {
    return MismatchReport().Detail(condition);
}

} // namespace Zemra::Zarar::Helpers::ConditionHelper
