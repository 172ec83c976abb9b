/*
 * Creates actions from their models through the engine's container, and regroups lists of action
 * models. Regrouping either shares the source list, as ConvertToCompositeAction does, or puts the
 * actions into a new composite with a list of its own by way of CompositeOf. The difference
 * decides whether a later Add also shows in the source.
 */
#include "viewmodels/actions/flow/ActionHelper.h"

#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "model/actions/ActionModel.h"
#include "model/actions/ActionsModel.h"
#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Helpers::ActionHelper {

using Model::Actions::ActionModel;
using Model::Actions::CompositeActionModel;
using ViewModels::Action;

namespace {

Ref<CompositeActionModel> CompositeOf(const List<ActionModel>& actions) {
    auto composite = Make<CompositeActionModel>();
    composite->Actions = Make<List<ActionModel>>(actions);
    return composite;
}

} // namespace

Ref<Action> CreateAction(Ptr<ActionModel> model, IViewModel& parent, IEngine& engine) {
    return model ? engine.GetIoCContainer()->GetInstance<Action>(model->RuntimeType(), model, parent) : nullptr;
}

std::vector<Ref<Action>> CreateActions(const List<ActionModel>& actionModels, IViewModel& parent, IEngine& engine) {
    std::vector<Ref<Action>> actions;
    for (const Ptr<ActionModel> model : actionModels) {
        actions.push_back(CreateAction(model, parent, engine));
        if (!actions.back()) {
            throw ElementException(parent, "Action type '{0}' is not supported.", model->RuntimeType().GetFullName());
        }
    }
    return actions;
}

Ref<CompositeActionModel> ConvertToCompositeAction(const Model::ActionsModel& actionsModel) {
    auto composite = Make<CompositeActionModel>();
    composite->Actions = actionsModel.List;
    return composite;
}

Ref<ActionModel> GetActionModelAllowMultiple(Ptr<const Model::ActionsModel> actionsModel) {
    if (!actionsModel || !actionsModel->List || actionsModel->List->IsEmpty()) {
        return nullptr;
    }
    const List<ActionModel>& actions = *actionsModel->List;
    if (actions.GetCount() == 1) {
        return actions[0];
    }
    return CompositeOf(actions);
}

void AddActionModelToActionsModel(CompositeActionModel& actionsModel, Ptr<ActionModel> actionModel) {
    if (!actionModel) {
        return;
    }
    List<ActionModel>& actions = *actionsModel.Actions;
    if (actions.IsEmpty()) {
        actions.Add(actionModel);
        return;
    }
    // Starting empty, adding A gives [A], adding B gives [composite(A, B)], and adding C puts it
    // into that same composite. A sole action that is already a composite is extended in place.
    Ref<CompositeActionModel> nested = actions.GetCount() == 1 ? Cast<CompositeActionModel>(actions[0]) : nullptr;
    if (!nested) {
        nested = CompositeOf(actions);
        // The outer list is replaced, not emptied, so an ActionsModel that shares the old one
        // through ConvertToCompositeAction keeps its actions.
        actionsModel.Actions = Make<List<ActionModel>>();
        actionsModel.Actions->Add(nested);
    }
    nested->Actions->Add(actionModel);
}

} // namespace Zemra::Zarar::Helpers::ActionHelper
