#include "model/actions/ConditionsDependantModel.h"

#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model {

void ConditionsDependantModel::Describe(TypeBuilder<ConditionsDependantModel>& type) {
    type.Element("Conditions", &ConditionsDependantModel::Conditions);
    type.Attribute("ConditionTimeout", &ConditionsDependantModel::ConditionTimeout).OmittedAt(0);
}

ChildModels ConditionsDependantModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Conditions});
}

void TargetedModel::Describe(TypeBuilder<TargetedModel>& type) {
    type.Attribute("Target", &TargetedModel::Target).OmittedAt("");
}

} // namespace Zemra::Zarar::Model
