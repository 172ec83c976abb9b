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

} // namespace Zemra::Zarar::Helpers::ActionHelper
