/*
 * Registers how a simulation and the four actions meant for it are read and saved. Each Describe
 * ties attribute and element names to members, with defaults and help text for authors. These
 * classes only hold data: a SimulationModel nests its actions and conditions, and the code that
 * keeps lab time reads them from there. Each default given to OmittedAt has to equal the member's
 * initializer in the header, or a value left out on saving would come back as a different one.
 */
#include "model/actions/SimulationModels.h"

#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model::Simulator {

void SimulationModel::Describe(TypeBuilder<SimulationModel>& type) {
    DescribeElement(
        type,
        "A process that runs on lab time: at each of its steps it runs its actions for each content that takes part.");
    // The default 1 gives 60 steps in an hour of lab time; 0.5 gives 120.
    type.Attribute("MinutesBetweenIterations", &SimulationModel::MinutesBetweenIterations)
        .OmittedAt(1)
        .With(DescriptionAttribute{"The minutes of lab time between two steps of the simulation."});
    type.Element("Actions", &SimulationModel::Actions)
        .With(DescriptionAttribute{"The actions that run at each step for each content that takes part."});
    type.Element("Conditions", &SimulationModel::Conditions)
        .With(DescriptionAttribute{"The conditions that a content must meet for the step to run on it."});
    // The bound is exclusive: 5 skips 0 to 4 steps, so at one-minute intervals the next run comes
    // 1 to 5 minutes later. A value of 1 can only draw 0 and so acts like 0.
    type.Attribute("MaxIterationSkip", &SimulationModel::MaxIterationSkip)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Above 0, each content waits a random number of steps, up to one less than this, before its next step."});
    type.Attribute("MaxIterationsPerFrame", &SimulationModel::MaxIterationsPerFrame)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept with the simulation; the player does not limit the steps per frame by it."});
}

// A nested model added to this class has to be listed here as well as in Describe, or a walk over
// the children misses it.
ChildModels SimulationModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Actions, Conditions);
}

void SetVariableModel::Describe(TypeBuilder<SetVariableModel>& type) {
    DescribeElement(type, "In a simulation, sets a variable of its content to a number or the value of a formula.");
    type.Attribute("Variable", &SetVariableModel::Variable)
        .With(DescriptionAttribute{"The name of the simulation's variable to set.", "Growth"});
    // Takes precedence over `Value`. With Growth at 10 the example stores 11, and 12.1 at the
    // following step, since it builds on its own result.
    type.Attribute("Expression", &SetVariableModel::Expression)
        .With(DescriptionAttribute{"A formula whose value the variable takes.", "Growth * 1.1"});
    type.Attribute("Value", &SetVariableModel::Value)
        .With(DescriptionAttribute{"The value that the variable takes when there is no `Expression`.", "0"});
    type.Attribute("DebugOutput", &SetVariableModel::DebugOutput)
        .OmittedAt(false)
        .With(DescriptionAttribute{"In debug mode, the new value is logged."});
}

void SetDataModel::Describe(TypeBuilder<SetDataModel>& type) {
    DescribeElement(type, "In a simulation, sets a plot series of its content from a description.");
    // The whole series travels as one text, not as nested models. The example holds a single line
    // of two points, the second with Growth as its height.
    type.Attribute("Value", &SetDataModel::Value)
        .With(DescriptionAttribute{"The plot series to set: its name, thickness, colour and lines.",
                                   "{'Color':'red','Plots':[[[0,0],[1,'Growth']]],'Thickness':2}"});
}

void RemoveDataModel::Describe(TypeBuilder<RemoveDataModel>& type) {
    DescribeElement(type, "In a simulation, removes one plot series of its content.");
    type.Attribute("DataId", &RemoveDataModel::DataId)
        .With(DescriptionAttribute{"The name of the plot series to remove.", "GrowthCurve"});
}

void ClearDataModel::Describe(TypeBuilder<ClearDataModel>& type) {
    DescribeElement(type, "In a simulation, clears every plot series of its content.");
}

} // namespace Zemra::Zarar::Model::Simulator
