/*
 * Registers the conditions and the timeout that actions and triggers inherit, and the target that
 * some of them add.
 */
#include "model/actions/ConditionsDependantModel.h"

#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model {

void ConditionsDependantModel::Describe(TypeBuilder<ConditionsDependantModel>& type) {
    DescribeElement(type, "The attributes of what its conditions hold back.");
    type.Element("Conditions", &ConditionsDependantModel::Conditions)
        .With(DescriptionAttribute{"The conditions that must hold."});
    // The default of 0 does not mean no waiting: 0 and 1000 both wait about 2400 steps, while 1500
    // waits about 1500.
    type.Attribute("ConditionTimeout", &ConditionsDependantModel::ConditionTimeout)
        .OmittedAt(0)
        .With(DescriptionAttribute{"In a replay, about how many steps the action waits for its conditions before it "
                                   "goes on without them; up to 1000 waits 2400."});
}

// The base's children are kept and the conditions added, so that a walk over the model tree
// reaches them too.
ChildModels ConditionsDependantModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Conditions);
}

void TargetedModel::Describe(TypeBuilder<TargetedModel>& type) {
    type.Attribute("Target", &TargetedModel::Target).OmittedAt("");
}

} // namespace Zemra::Zarar::Model
