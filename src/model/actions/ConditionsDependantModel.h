#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model {
namespace Conditions {
class CompositeConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// Anything that runs only when its conditions match: actions and triggers.
class ConditionsDependantModel : public BaseModel {
    OBJECT(ConditionsDependantModel, BaseModel)

public:
    Ref<Conditions::CompositeConditionModel> Conditions;
    int ConditionTimeout = 0;

    ChildModels GetChildModels() const override;
};

/// A conditional model that names a target.
class TargetedModel : public ConditionsDependantModel {
    OBJECT(TargetedModel, ConditionsDependantModel)

public:
    OptionalText Target = "";
};

} // namespace Zemra::Zarar::Model
