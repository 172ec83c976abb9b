#pragma once

#include "model/BaseModel.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {
namespace Conditions {
class CompositeConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::Simulator {

/// Actions that run at fixed intervals of the laboratory clock, for each content that uses them.
class SimulationModel : public BaseModel {
    OBJECT(SimulationModel, BaseModel)

public:
    double MinutesBetweenIterations = 1;
    Ref<Actions::CompositeActionModel> Actions;
    Ref<Conditions::CompositeConditionModel> Conditions;
    /// After each run a content skips a random number of iterations below this.
    int MaxIterationSkip = 0;
    int MaxIterationsPerFrame = 0;

    ChildModels GetChildModels() const override;
};

/// Sets a variable of its simulation to `Expression`, or without one to `Value`.
class SetVariableModel : public Actions::ActionModel {
    OBJECT(SetVariableModel, Actions::ActionModel)

public:
    OptionalText Variable;
    OptionalText Expression;
    OptionalText Value;
    bool DebugOutput = false;
};

/// Sets a plot series of its simulation.
class SetDataModel : public Actions::ActionModel {
    OBJECT(SetDataModel, Actions::ActionModel)

public:
    /// Describes the series: thickness, colour and lines.
    OptionalText Value;
};

/// Clears all plot series of its simulation.
class ClearDataModel : public Actions::ActionModel {
    OBJECT(ClearDataModel, Actions::ActionModel)
};

/// Removes one plot series of its simulation.
class RemoveDataModel : public Actions::ActionModel {
    OBJECT(RemoveDataModel, Actions::ActionModel)

public:
    OptionalText DataId;
};

} // namespace Zemra::Zarar::Model::Simulator
