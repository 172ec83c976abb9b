#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Model {
class ActionsModel;
namespace Actions {
class ActionModel;
class CompositeActionModel;
} // namespace Actions
} // namespace Zemra::Zarar::Model

/// Makes actions from their models, and shapes lists of action models into composites.
namespace Zemra::Zarar::Helpers::ActionHelper {

/// Null for an absent model, and for one whose class has no view model.
Ref<ViewModels::Action> CreateAction(Ptr<Model::Actions::ActionModel> model, IViewModel& parent, IEngine& engine);
/// Refuses a model whose class has no view model.
std::vector<Ref<ViewModels::Action>> CreateActions(const List<Model::Actions::ActionModel>& actionModels,
                                                   IViewModel& parent, IEngine& engine);

/// The composite shares the list.
Ref<Model::Actions::CompositeActionModel> ConvertToCompositeAction(const Model::ActionsModel& actionsModel);
/// Null for no action, the action itself for one, and a new composite for more.
Ref<Model::Actions::ActionModel> GetActionModelAllowMultiple(Ptr<const Model::ActionsModel> actionsModel);
/// From the second action on, they are all kept in one nested composite.
void AddActionModelToActionsModel(Model::Actions::CompositeActionModel& actionsModel,
                                  Ptr<Model::Actions::ActionModel> actionModel);

/// Whether the view model of a list may be made when it is first needed rather than with its owner: the list and
/// its actions have no conditions, data context or attached values of their own, none is running or has run, each
/// action is of a kind whose view model makes nothing but itself and reads nothing outside its own values before it
/// is loaded, and none of them has an id yet. Made later, such a list is what it would have been, given the ids that
/// `DrawIdsAhead` drew.
bool CanWaitForFirstUse(const Model::Actions::CompositeActionModel& list);
/// The same for a list whose ids its trigger's owner drew ahead already, as the trigger would have drawn them: each
/// id must be one made up so.
bool CanWaitWithIdsDrawnAhead(const Model::Actions::CompositeActionModel& list);
/// Makes up the ids that making the list's view model now would make up, in the same order: the list's own, then
/// each action's. Says whether it made them up; a list that a save gave its ids keeps them.
bool DrawIdsAhead(Model::Actions::CompositeActionModel& list);
/// Whether lists may wait for their first use at all; they do unless this turns it off, which tests compare.
bool AreListsMadeWhenNeeded();
void SetListsMadeWhenNeeded(bool areAllowed);

} // namespace Zemra::Zarar::Helpers::ActionHelper
