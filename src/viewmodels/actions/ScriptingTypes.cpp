/*
 * Makes flow actions, conditions and triggers known in two independent steps. One call registers
 * the classes as types, among them base classes and helpers that no model maps to. The other looks
 * at the requested table and hands the registry to the one function that fills that family, where
 * each row ties a model class to the class built from it. The two lists are kept by hand, so a new
 * class that is made from a model needs an entry in both.
 */
#include "viewmodels/actions/ScriptingTypes.h"

#include "core/IoCContainer.h"
#include "engine/startup/MappingTable.h"
#include "model/actions/FlowActionModels.h"
#include "model/conditions/ConditionModels.h"
#include "model/conditions/TriggerModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/conditions/EventConditions.h"
#include "viewmodels/actions/conditions/ProgressConditions.h"
#include "viewmodels/actions/conditions/TaskConditions.h"
#include "viewmodels/actions/flow/Replay.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/actions/triggers/ConditionTriggers.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"

namespace Zemra::Zarar::ViewModels {

namespace {

/// The rows of the type registry that share one family.
template <class Family>
struct FamilyRows {
    // Borrowed from the caller; the rows written through it remain in the registry after this
    // object is gone.
    Core::IoCContainer& Registry;

    // The family is fixed by the object and the call names only the pair, so one chain cannot file
    // its rows under different families.
    template <class ModelClass, class ViewModelClass>
    FamilyRows& Map() {
        Registry.RegisterFor<ModelClass>().template TypeOf<Family>().template To<ViewModelClass>();
        // Returning the object itself lets the calls be chained on a temporary, which lives until
        // the end of the whole expression.
        return *this;
    }
};

void MapFlowActions(Core::IoCContainer& registry) {
    using namespace Actions;
    using namespace Model::Actions;
    // These pairs go into the same table as the plain rows of `RegisterCatalogueMappings`, so a
    // model class should be mapped in only one of the two places.
    FamilyRows<Action>{registry}
        .Map<CompositeActionModel, CompositeAction>()
        .Map<WaitModel, WaitAction>()
        .Map<WaitForConditionModel, WaitForCondition>()
        .Map<WaitForNotificationModel, WaitForNotification>();
}

void MapConditions(Core::IoCContainer& registry) {
    using namespace Conditions;
    using namespace Model::Conditions;
    // `ConditionHelper::CreateCondition` asks the registry for a `Condition` by the runtime type
    // of the model, so the left class of each pair is the key that decides which condition is
    // made.
    FamilyRows<Condition>{registry}
        .Map<CompositeConditionModel, CompositeCondition>()
        .Map<TrueConditionModel, TrueCondition>()
        .Map<FalseConditionModel, FalseCondition>()
        .Map<DataConditionModel, DataCondition>()
        .Map<AssertConditionModel, AssertCondition>()
        .Map<TaskCompletedModel, TaskCompleted>()
        .Map<TaskNotCompletedModel, TaskNotCompleted>()
        .Map<TaskSkippedModel, TaskSkipped>()
        .Map<QuizBlockCompletedModel, QuizBlockCompleted>()
        .Map<ConversationShownModel, ConversationShown>()
        .Map<CurrentExplorationSceneModel, CurrentExplorationScene>()
        .Map<PreviousExplorationSceneModel, PreviousExplorationScene>()
        .Map<NotificationConditionModel, NotificationCondition>()
        .Map<TimerConditionModel, TimerCondition>();
}

void MapTriggers(Core::IoCContainer& registry) {
    using namespace Triggers;
    using namespace Model::Triggers;
    // The plain `TriggerModel` becomes an `AutoTrigger`; `Trigger` itself is registered as a type
    // but is not the target of any row.
    FamilyRows<Trigger>{registry}
        .Map<TriggerModel, AutoTrigger>()
        .Map<ContentTriggerModel, ContentTrigger>()
        .Map<DialogTriggerModel, DialogTrigger>()
        .Map<EventTriggerModel, EventTrigger>()
        .Map<NotificationTriggerModel, NotificationTrigger>();
}

} // namespace

void RegisterScriptingTypes() {
    using namespace Actions;
    using namespace Conditions;
    using namespace Triggers;
    // `AsyncAction`, `ElementWaitAction` and `Replay` are registered without a mapping, as are
    // `Condition`, `TaskCondition`, `Trigger` and `TriggerCollection` below.
    RegisterType<AsyncAction, ElementWaitAction, CompositeAction, Replay>();
    RegisterType<WaitAction, WaitForCondition, WaitForNotification>();
    RegisterType<Condition, CompositeCondition, TrueCondition, FalseCondition, DataCondition, AssertCondition>();
    RegisterType<TaskCondition, TaskCompleted, TaskNotCompleted, TaskSkipped, QuizBlockCompleted, ConversationShown>();
    RegisterType<CurrentExplorationScene, PreviousExplorationScene, NotificationCondition, TimerCondition>();
    RegisterType<Trigger, AutoTrigger, DialogTrigger, ContentTrigger, EventTrigger, NotificationTrigger>();
    RegisterType<TriggerCollection>();
}

// At most one family is mapped in a call. Any other table falls through and changes nothing, so
// the function may be called with tables that it has no rows for.
void RegisterScriptingMappings(Core::IoCContainer& registry, Core::MappingTable table) {
    if (table == Core::MappingTable::ActionModelsToActions) {
        MapFlowActions(registry);
    } else if (table == Core::MappingTable::ConditionModelsToConditions) {
        MapConditions(registry);
    } else if (table == Core::MappingTable::TriggerModelsToTriggers) {
        MapTriggers(registry);
    }
}

} // namespace Zemra::Zarar::ViewModels
