/*
 * Ties an amount of some content type to the type's data, to the collection that holds it and to
 * the simulation that works on it. Setting Type resolves the id into _actualType, which the type
 * getters and the simulation lookup then read. Activation hooks up the amount handler and, if
 * asked, the simulation; deactivation undoes both in reverse order. While hooked up, a change of
 * amount is passed to the collection, and each iteration of the simulation comes back through a
 * handler that raises SimulationIteration.
 */
#include "viewmodels/scene/containers/Content.h"

#include "engine/IEngine.h"
#include "model/scene/ContainerModels.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/simulations/SimulationNotFoundException.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"

namespace Zemra::Zarar::ViewModels {
namespace {

// Takes a counted reference by value, so the content outlives the wait even if nothing else holds
// it. The checks come after the yield because a script may put the content back in the meantime.
Routine DestroyUnlessTakenBack(Ref<Content> content) {
    co_yield NextFrame;
    const auto collection = Cast<Tirnel::CollectionBase>(content->GetParent());
    // Either sign of reuse spares it: being active again, or being listed in the collection that
    // is its parent now.
    if (!content->IsActive() && !(collection && collection->ContainsBaseItem(content))) {
        content->Destroy();
    }
}

} // namespace

// The reference is weak, so a content does not keep its simulation alive. IsSimulationRunning has
// no flag of its own and reads this property.
const Property<Weak<Simulators::Simulation>> Content::SimulationProperty{{.Flags = Flag::NonPersistent}};
const Property<double> Content::AmountProperty{{.Flags = Flag::EditorChangeable}};
const Property<Model::Color> Content::ColorProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> Content::TypeProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Content::TypeChangedHandler}};

void Content::Describe(TypeBuilder<Content>& type) {
    type.Property("Simulation", SimulationProperty)
        .Property("Amount", AmountProperty)
        .Property("Color", ColorProperty)
        .Property("Type", TypeProperty)
        .Member("ActualType", &Content::GetActualType)
        .Member("Variables", [](Content& self) { return Ptr<Core::Dictionary<Value>>(self.GetVariables()); })
        .Member("Contents", &Content::GetContents)
        .Member("Container", &Content::GetContainer)
        .Member("TypeName", &Content::GetTypeName)
        .Member("Viscosity", &Content::GetViscosity)
        .Member("IsSimulationRunning", &Content::IsSimulationRunning)
        .Implements<IContextElement>();
}

void Content::Init(Model::ContentModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// The holder is not stored separately: the parent link is the only source, so the result follows
// when the content is moved to another parent.
Ptr<Collections::ContentCollection> Content::GetContents() const {
    return Cast<Collections::ContentCollection>(GetParent());
}

std::string Content::ToString() const {
    return Format("{0} ({1})", Value(_actualType), GetAmount());
}

// The dictionary is made on first use, so contents that no formula or script writes to carry none.
// Reading through FindVariable does not create it.
Core::Dictionary<Value>& Content::GetVariables() {
    if (!_variables) {
        _variables = Make<Core::Dictionary<Value>>();
    }
    return *_variables;
}

// Gives a copy of the value. An unknown name and a dictionary that was never made both give
// nullopt.
std::optional<Value> Content::FindVariable(std::string_view name) const {
    const Value* value = _variables ? _variables->Find(name) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

void Content::TypeChangedHandler(const std::string& typeId) {
    // An empty type is reported at load, where the message can say whose content it is.
    if (typeId.empty() && !IsLoaded()) {
        return;
    }
    const Ptr<ContentType> type = GetEngineRoot()->GetContentTypes()->GetValueOrDefault(typeId);
    if (!type) {
        throw ElementException(this, "Could not find ContentType with Id '{0}'", typeId);
    }
    // Assigned only after the lookup has succeeded, so an unknown id throws and leaves the type
    // resolved before in place.
    _actualType = type;
}

void Content::OnLoad() {
    Super::OnLoad();
    if (GetType().empty()) {
        throw ElementException(this, "Content in {0} '{1}' does not have a Type specified.", GetParent()->GetId(),
                               GetId());
    }
    // Looks the type up by the Type property rather than using _actualType, then copies its
    // colour. TypeChangedHandler does not touch the colour, so a later change of type keeps this
    // one until SetColor is called.
    const Ptr<ContentType> type = GetEngineRoot()->GetContentTypes()->GetValueOrDefault(GetType());
    if (!type) {
        throw ElementException(this, "No content with id '{0}' could be found.", GetType());
    }
    SetColor(type->GetColor());
}

// The amount handler is added after the base class has activated, so amounts set up to then are
// not reported to the collection through it. Passing false leaves the simulation for a separate
// StartSimulation call.
void Content::Activate(bool startSimulation) {
    Super::Activate();
    AddHandler(AmountProperty, {this, &Content::AmountChangedHandler});
    if (startSimulation) {
        StartSimulation();
    }
}

void Content::Deactivate(bool stopSimulation) {
    // Pass true only while a simulation is running, because StopSimulation throws otherwise. The
    // overload without arguments passes IsSimulationRunning() for this reason: a content whose
    // type names no simulation is active without one.
    if (stopSimulation) {
        StopSimulation();
    }
    RemoveHandler(AmountProperty, {this, &Content::AmountChangedHandler});
    Super::Deactivate();
}

void Content::Retire() {
    if (!IsDestroyed()) {
        GetEngineRoot()->StartCoroutine(DestroyUnlessTakenBack(this));
    }
}

// Needs a ContentCollection as parent. A derived class whose contents live in another kind of
// holder has to override this.
void Content::AmountChangedHandler() {
    GetContents()->OnContentChanged(*this);
}

Simulators::Simulation& Content::FindSimulationOfType() {
    const std::string id = _actualType->GetSimulation();
    const Ptr<Simulators::Simulation> simulation = GetEngineRoot()->GetSimulations()->GetItem(id);
    if (!simulation) {
        throw Core::Exceptions::SimulationNotFoundException(*this, id);
    }
    return *simulation;
}

// Calls must alternate with StopSimulation. A second start throws instead of adding the iteration
// handler twice.
void Content::StartSimulation() {
    if (IsSimulationRunning()) {
        throw ElementException(this,
                               "Tried to start simulation '{0}' on Content object, while the simulation had already "
                               "been started. Please check and make sure the simulations have always been stopped "
                               "before starting it.",
                               GetId());
    }
    // A type without a simulation is a normal case: nothing is set, and IsSimulationRunning stays
    // false.
    if (_actualType->GetSimulation().empty()) {
        return;
    }
    // The lookup may throw, and it does so before the property is set, so a failed start still
    // counts as not running.
    Simulators::Simulation& simulation = FindSimulationOfType();
    SetSimulation(simulation);
    simulation.AddIterationHandler(*this, {this, &Content::Simulation_IterationTriggered});
}

void Content::StopSimulation() {
    if (!IsSimulationRunning()) {
        throw ElementException(this,
                               "Tried to stop simulation '{0}' on Content object, while the simulation had not been "
                               "started. Please check and make sure the simulations have always been started before "
                               "stopping it.",
                               GetId());
    }
    // The handler has to go first, since the simulation is reached through the property that the
    // next line clears.
    GetSimulation()->RemoveIterationHandler(*this, {this, &Content::Simulation_IterationTriggered});
    SetSimulation(nullptr);
}

void Content::Simulation_IterationTriggered() {
    // The turn of an earlier content in this iteration may have stopped this one.
    if (IsSimulationRunning() && GetSimulation()->RunIteration(*this)) {
        OnSimulationIteration();
    }
}

} // namespace Zemra::Zarar::ViewModels
