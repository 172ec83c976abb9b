/*
 * Runs the steps of a simulation's action list: storing variables on a content, writing, removing
 * or clearing plot data. The steps find the content through their parent and the simulation
 * through that content, so variables belong to one content while plot data belongs to the
 * simulation. Formulas are compiled at the first invocation that needs them, kept, and evaluated
 * anew at each later one. The waiting action needs no such list: it looks a simulation up by id,
 * sets a target count on it and polls the count until the target is met.
 */
#include "viewmodels/chemistry/simulations/SimulationActions.h"

#include "engine/IEngine.h"
#include "engine/managers/SimulationManager.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "model/actions/LabTimeActionModels.h"
#include "model/actions/SimulationModels.h"
#include "settings/ISetup.h"
#include "viewmodels/chemistry/simulations/PlotJson.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/simulations/SimulationNotFoundException.h"
#include "viewmodels/scene/containers/Content.h"

namespace Zemra::Zarar::ViewModels::Simulators {
namespace {

// The result goes through text, so a formula that yields a number and one that yields digits in a
// string are read in the same way.
float EvaluateToFloat(Helpers::BindingExpression& formula) {
    return Number::ParseFloat(ToText(formula.Evaluate()));
}

/// A number in exponent form, as JSON writes small ones, is a number and not the name of a variable that reads 0.
bool NamesVariable(const std::string& text) {
    // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form, so one range
    // covers both: 'Y' (0x59) becomes 'y' (0x79).
    const auto isLetter = [](char character) { return (character | 0x20) >= 'a' && (character | 0x20) <= 'z'; };
    // "1e-05" holds a letter but parses as a number, so it gives false; "y" gives true; "12" has
    // no letter and gives false without being parsed.
    return std::ranges::any_of(text, isLetter) && !Number::TryParseDouble(text);
}

} // namespace

void BaseSimulationAction::Describe(TypeBuilder<BaseSimulationAction>& type) {
    type.Member("Content", &BaseSimulationAction::GetContent)
        .Member("Simulation", &BaseSimulationAction::GetSimulation);
}

Ptr<Content> BaseSimulationAction::GetContent() const {
    return GetParent<Content>();
}

// Null without a content above the action; otherwise whatever simulation that content reports.
Ptr<Simulation> BaseSimulationAction::GetSimulation() const {
    return GetContent() ? GetContent()->GetSimulation() : nullptr;
}

Simulation& BaseSimulationAction::RequireSimulation() const {
    if (!GetSimulation()) {
        throw ElementException(this, "This action can only run in the action list of a simulation.");
    }
    return *GetSimulation();
}

const Property<std::string> SetVariableAction::VariableProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> SetVariableAction::ExpressionProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal | Flag::NoBindings}};
const Property<double> SetVariableAction::ValueProperty;
const Property<bool> SetVariableAction::DebugOutputProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void SetVariableAction::Describe(TypeBuilder<SetVariableAction>& type) {
    type.Property("Variable", VariableProperty)
        .Property("Expression", ExpressionProperty)
        .Property("Value", ValueProperty)
        .Property("DebugOutput", DebugOutputProperty);
}

void SetVariableAction::Init(Model::Simulator::SetVariableModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// A missing name is refused at load, not at the first invocation.
void SetVariableAction::OnLoad() {
    Super::OnLoad();
    if (GetVariable().empty()) {
        throw ElementException(
            this, "SetVariable action had no 'Variable' property defined. Please set the 'Variable' property "
                  "to the variable name you wish to set. Notice that Id is no longer used for variable naming.");
    }
}

// Needs a content but not a simulation: RequireSimulation is reached only for debug output, where
// the simulation's id opens the log line.
void SetVariableAction::DoInvoke() {
    Super::DoInvoke();
    if (!GetContent()) {
        throw ElementException(this, "This action can only run under a content.");
    }
    // Evaluated before the variable is stored, so the formula and the logged previous value both
    // see the old one. With a variable at 4 and a formula that adds 1 to it, the log shows 5 and a
    // previous value of 4.
    const Value value = Evaluate();
    if (GetDebugOutput() && GetEngineRoot()->GetSetup()->IsDebugMode()) {
        DebugHelper::LogFormat(LogCategory::Platform, "{0}: {1} = {2} ({3}) (previous value: {4})",
                               RequireSimulation().GetId(), GetVariable(), value,
                               value.IsNull() ? "null" : value.GetType()->GetName(),
                               GetContent()->FindVariable(GetVariable()).value_or("null"));
    }
    GetContent()->GetVariables().SetEntry(GetVariable(), value);
}

Value SetVariableAction::Evaluate() {
    if (GetExpression().empty()) {
        return GetValue();
    }
    // Compiling stands inside the try as well, so a malformed expression is reported with its text
    // just as a failing one is. When compiling throws, _formula stays null and the next invocation
    // compiles again.
    try {
        if (!_formula) {
            _formula = Make<Helpers::BindingExpression>(GetExpression(), this);
        }
        return _formula->Evaluate();
    } catch (const std::exception& failure) {
        throw ElementException(this,
                               Format("Simulation error: Could not evaluate Tormic expression '{0}'. Message: {1}",
                                      GetExpression(), failure.what()),
                               std::current_exception());
    }
}

const Property<std::string> SetDataAction::ValueProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void SetDataAction::Describe(TypeBuilder<SetDataAction>& type) {
    type.Property("Value", ValueProperty);
}

void SetDataAction::Init(Model::Simulator::SetDataModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Each invocation fills a new PlotData and stores it last, so a formula that throws leaves the
// simulation's data as it was.
void SetDataAction::DoInvoke() {
    Super::DoInvoke();
    if (!_description) {
        _description = ReadDescription();
    }
    const auto plot = Make<PlotData>();
    plot->Thickness = EvaluateToFloat(*_description->ThicknessExpression);
    plot->Color = Model::Color::Parse(_description->Color);
    for (const auto& points : _description->Lines) {
        Line& line = plot->Lines.emplace_back();
        // For the points [[0,0],[1,'y']] and a content whose y is 3, the line gets (0, 0) and (1,
        // 3).
        for (const auto& [x, y] : points) {
            line.Add({EvaluateToFloat(*x), EvaluateToFloat(*y)});
        }
    }
    RequireSimulation().GetData()->SetEntry(GetId(), plot);
}

// Color stays text, while the thickness and the coordinates become formulas. Without a Plots
// member there are no lines, and of each point only the first two items are read.
SetDataAction::Description SetDataAction::ReadDescription() {
    const Json json = PlotJson::Parse(GetValue());
    Description description{ReadJsonString(json, "Color").value_or(""),
                            Compile(ReadJsonString(json, "Thickness").value_or(""))};
    const Json* plots = FindJsonMember(json, "Plots");
    for (const Json& points : plots ? *plots : Json::array()) {
        auto& line = description.Lines.emplace_back();
        for (const Json& point : points) {
            const Formula x = Compile(PlotJson::TextOf(PlotJson::ItemOf(point, 0)));
            line.emplace_back(x, Compile(PlotJson::TextOf(PlotJson::ItemOf(point, 1))));
        }
    }
    return description;
}

// Brackets mark a word as a variable: "y" is compiled as "[y]", while "2" is compiled as it
// stands.
SetDataAction::Formula SetDataAction::Compile(const std::string& text) {
    return Make<Helpers::BindingExpression>(NamesVariable(text) ? "[" + text + "]" : text, this);
}

const Property<std::string> RemoveDataAction::DataIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void RemoveDataAction::Describe(TypeBuilder<RemoveDataAction>& type) {
    type.Property("DataId", DataIdProperty);
}

void RemoveDataAction::Init(Model::Simulator::RemoveDataModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void RemoveDataAction::DoInvoke() {
    Super::DoInvoke();
    RequireSimulation().GetData()->Remove(GetDataId());
}

void ClearDataAction::Init(Model::Simulator::ClearDataModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Empties the simulation's whole map, so plots written under other ids go too.
void ClearDataAction::DoInvoke() {
    Super::DoInvoke();
    RequireSimulation().GetData()->Clear();
}

} // namespace Zemra::Zarar::ViewModels::Simulators

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> WaitForSimulationIteration::SimulationIdProperty;
const Property<float> WaitForSimulationIteration::IterationTimeProperty;
const Property<int> WaitForSimulationIteration::IterationsToWaitProperty;

void WaitForSimulationIteration::Describe(TypeBuilder<WaitForSimulationIteration>& type) {
    type.Property("SimulationId", SimulationIdProperty)
        .Property("IterationTime", IterationTimeProperty)
        .Property("IterationsToWait", IterationsToWaitProperty);
}

void WaitForSimulationIteration::Init(Model::Actions::IterateSimulationModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Both figures are totals since the simulation began counting, not since this wait began: 45 and
// 42 mean that 3 are left.
std::string WaitForSimulationIteration::ToString() const {
    if (!_simulation) {
        return "Simulation not found";
    }
    return Format("Waiting for Simulation: {0} for {1} iterations, but it's only been {2} iterations",
                  _simulation->GetId(), _simulation->GetIterationsToWait(), _simulation->GetTotalIterations());
}

// The target is an absolute count: at a total of 40, a wait for 5 sets it to 45. It is kept by the
// simulation, not by this action, and an iteration in which three contents run adds 3 to the
// total.
void WaitForSimulationIteration::DoInvoke() {
    Super::DoInvoke();
    _simulation = GetEngineRoot()->GetSimulationManager()->Get(GetSimulationId());
    if (!_simulation) {
        throw Core::Exceptions::SimulationNotFoundException(*this, GetSimulationId());
    }
    _simulation->SetIterationsToWait(_simulation->GetTotalIterations() + GetIterationsToWait());
}

// The null test comes first because the others read the simulation. One that is stopped or cannot
// run might never reach the target, so the wait ends there instead of holding up whatever follows.
void WaitForSimulationIteration::InternalUpdate(double) {
    // Without a simulation the action has come back from a save, which does not keep the count.
    if (!_simulation || _simulation->GetTotalIterations() >= _simulation->GetIterationsToWait() ||
        !_simulation->CheckIfSimulationCanBeRun() || !_simulation->IsRunning()) {
        Complete();
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
