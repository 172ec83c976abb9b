#pragma once

#include "viewmodels/actions/flow/AsyncAction.h"
#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model::Simulator {
class ClearDataModel;
class RemoveDataModel;
class SetDataModel;
class SetVariableModel;
} // namespace Zemra::Zarar::Model::Simulator

namespace Zemra::Zarar::Model::Actions {
class IterateSimulationModel;
}

namespace Zemra::Zarar::ViewModels::Simulators {

/// An action in a simulation's list. It runs under the content for which the simulation copied it.
class BaseSimulationAction : public Action {
    OBJECT(BaseSimulationAction, Action)

public:
    Ptr<Content> GetContent() const;
    Ptr<Simulation> GetSimulation() const;

protected:
    /// Refuses an action that stands outside a simulation.
    Simulation& RequireSimulation() const;
};

/// Stores a number, or the result of a formula, among its content's variables.
class SetVariableAction : public BaseSimulationAction {
    OBJECT(SetVariableAction, BaseSimulationAction)

public:
    static const Property<std::string> VariableProperty;
    static const Property<std::string> ExpressionProperty;
    static const Property<double> ValueProperty;
    static const Property<bool> DebugOutputProperty;

    void Init(Model::Simulator::SetVariableModel& model, Ptr<IViewModel> parent);

    std::string GetVariable() const { return Get(VariableProperty); }
    std::string GetExpression() const { return Get(ExpressionProperty); }
    double GetValue() const { return Get(ValueProperty); }
    void SetValue(double value) { Set(ValueProperty, value); }
    bool GetDebugOutput() const { return Get(DebugOutputProperty); }

protected:
    void OnLoad() override;
    void DoInvoke() override;

private:
    Value Evaluate();

    Ref<Helpers::BindingExpression> _formula;
};

/// Writes the plot data of its own id from a description such as
/// `{'Color':'red','Plots':[[[0,0],[1,'y']]],'Thickness':2}`, in which a word names a variable of the content.
class SetDataAction : public BaseSimulationAction {
    OBJECT(SetDataAction, BaseSimulationAction)

public:
    /// Read once, at the first invocation.
    static const Property<std::string> ValueProperty;

    void Init(Model::Simulator::SetDataModel& model, Ptr<IViewModel> parent);

    std::string GetValue() const { return Get(ValueProperty); }
    void SetValue(const std::string& value) { Set(ValueProperty, value); }

protected:
    void DoInvoke() override;

private:
    using Formula = Ref<Helpers::BindingExpression>;

    struct Description {
        std::string Color;
        Formula ThicknessExpression;
        std::vector<std::vector<std::pair<Formula, Formula>>> Lines;
    };

    Description ReadDescription();
    Formula Compile(const std::string& text);

    std::optional<Description> _description;
};

class RemoveDataAction : public BaseSimulationAction {
    OBJECT(RemoveDataAction, BaseSimulationAction)

public:
    static const Property<std::string> DataIdProperty;

    void Init(Model::Simulator::RemoveDataModel& model, Ptr<IViewModel> parent);

    std::string GetDataId() const { return Get(DataIdProperty); }
    void SetDataId(const std::string& value) { Set(DataIdProperty, value); }

protected:
    void DoInvoke() override;
};

class ClearDataAction : public BaseSimulationAction {
    PLAIN_OBJECT(ClearDataAction, BaseSimulationAction)

public:
    void Init(Model::Simulator::ClearDataModel& model, Ptr<IViewModel> parent);

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Simulators

namespace Zemra::Zarar::ViewModels::Actions {

/// Waits until a simulation has run so many more content iterations, or cannot run any. The clock hurries meanwhile.
class WaitForSimulationIteration : public AsyncAction {
    OBJECT(WaitForSimulationIteration, AsyncAction)

public:
    static const Property<std::string> SimulationIdProperty;
    static const Property<float> IterationTimeProperty;
    static const Property<int> IterationsToWaitProperty;

    void Init(Model::Actions::IterateSimulationModel& model, Ptr<IViewModel> parent);

    std::string GetSimulationId() const { return Get(SimulationIdProperty); }
    void SetSimulationId(const std::string& value) { Set(SimulationIdProperty, value); }
    float GetIterationTime() const { return Get(IterationTimeProperty); }
    void SetIterationTime(float value) { Set(IterationTimeProperty, value); }
    int GetIterationsToWait() const { return Get(IterationsToWaitProperty); }
    void SetIterationsToWait(int value) { Set(IterationsToWaitProperty, value); }
    std::string ToString() const override;

    Kind GetKind() const override { return Kind::SimulationWait; }

protected:
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override;

private:
    Weak<Simulators::Simulation> _simulation;
};

} // namespace Zemra::Zarar::ViewModels::Actions
