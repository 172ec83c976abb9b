#include "model/actions/ActionModel.h"

#include "model/ElementNames.h"

namespace Zemra::Zarar::Model::Actions {

void ActionModel::Describe(TypeBuilder<ActionModel>& type) {
    type.Attribute("IsRunning", &ActionModel::IsRunning).OmittedAt(false);
    type.Attribute("IgnoreInPH", &ActionModel::IgnoreInPH).OmittedAt(false);
    type.Attribute("HashedPath", &ActionModel::HashedPath).OmittedAt("");
    type.Attribute("IsTransientInstance", &ActionModel::IsTransientInstance).OmittedAt(false);
    type.Member("IsTransient", &ActionModel::IsTransient);
}

void AsyncActionModel::Describe(TypeBuilder<AsyncActionModel>& type) {
    type.Attribute("Parameter", &AsyncActionModel::Parameter);
}

CompositeActionModel::CompositeActionModel() = default;

void CompositeActionModel::Describe(TypeBuilder<CompositeActionModel>& type) {
    type.Attribute("ExecutionIndex", &CompositeActionModel::ExecutionIndex).OmittedAt(-1);
    type.Attribute("CurrentActionInvoked", &CompositeActionModel::CurrentActionInvoked).OmittedAt(false);
    type.Repeated("Actions", &CompositeActionModel::Actions).Items(ActionElements());
}

ModelLists CompositeActionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Actions});
}

void ElementActionModel::Describe(TypeBuilder<ElementActionModel>& type) {
    type.Attribute("TargetElement", &ElementActionModel::TargetElement);
}

void ElementWaitActionModel::Describe(TypeBuilder<ElementWaitActionModel>& type) {
    type.Attribute("TargetElement", &ElementWaitActionModel::TargetElement);
}

} // namespace Zemra::Zarar::Model::Actions
