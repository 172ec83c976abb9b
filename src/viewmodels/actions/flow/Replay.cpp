/*
 * Appends a given model to the composite list's model, then creates the live action from it and
 * adds that too.
 */
#include "viewmodels/actions/flow/Replay.h"

#include "engine/IEngine.h"
#include "model/actions/ActionModel.h"
#include "viewmodels/actions/flow/ActionHelper.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> Replay::TaskProperty;

void Replay::Describe(TypeBuilder<Replay>& type) {
    type.Property("Task", TaskProperty);
}

// The live action gets this list as its parent, and AddAction passes over a null one.
void Replay::Add(Model::Actions::ActionModel& actionModel) {
    GetModel<Model::Actions::CompositeActionModel>().Actions->Add(actionModel);
    AddAction(Helpers::ActionHelper::CreateAction(actionModel, *this, *GetEngineRoot()));
}

} // namespace Zemra::Zarar::ViewModels
