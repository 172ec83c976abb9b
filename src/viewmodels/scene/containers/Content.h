#pragma once

#include "core/collections/Dictionary.h"
#include "viewmodels/scene/containers/ContentType.h"

namespace Zemra::Zarar::Model {
class ContentModel;
}

namespace Zemra::Zarar::ViewModels {

/// An amount of one content type in a holder. While it is active it takes part in its type's simulation.
class Content : public Triggable, public virtual Interfaces::IContextElement {
    OBJECT(Content, Triggable)

public:
    /// Set only while it is started.
    static const Property<Weak<Simulators::Simulation>> SimulationProperty;
    static const Property<double> AmountProperty;
    /// The colour that its type had when the content loaded.
    static const Property<Model::Color> ColorProperty;
    static const Property<std::string> TypeProperty;

    void Init(Model::ContentModel& model, Ptr<IViewModel> parent);

    Ptr<Simulators::Simulation> GetSimulation() const { return Get(SimulationProperty); }
    void SetSimulation(Ptr<Simulators::Simulation> value) { Set(SimulationProperty, value); }
    double GetAmount() const { return Get(AmountProperty); }
    void SetAmount(double value) { Set(AmountProperty, value); }
    Model::Color GetColor() const { return Get(ColorProperty); }
    void SetColor(Model::Color value) { Set(ColorProperty, value); }
    std::string GetType() const { return Get(TypeProperty); }
    void SetType(const std::string& value) { Set(TypeProperty, value); }

    Ptr<ContentType> GetActualType() const { return _actualType; }
    std::string GetTypeId() const { return _actualType->GetId(); }
    std::string GetTypeName() const { return _actualType->GetDisplayName(); }
    double GetViscosity() const { return _actualType->GetViscosity(); }
    bool IsFreeFlowing() const { return GetViscosity() < 1; }
    Ptr<Collections::ContentCollection> GetContents() const;
    Ptr<Container> GetContainer() const { return GetParentContainer(); }
    std::vector<std::string> GetBindingKeys() const override { return {GetTypeId()}; }
    std::string ToString() const override;

    /// What formulas and scripts remember for this content.
    Core::Dictionary<Value>& GetVariables();
    std::optional<Value> FindVariable(std::string_view name) const;

    bool IsSimulationRunning() const { return static_cast<bool>(GetSimulation()); }
    void StartSimulation();
    void StopSimulation();

    void Activate() override { Activate(true); }
    void Activate(bool startSimulation);
    void Deactivate() override { Deactivate(IsSimulationRunning()); }
    void Deactivate(bool stopSimulation);
    /// For a content that has left its collection. It is destroyed a step later, because the script that emptied
    /// it may still reach its holder through it.
    void Retire();

    Event<Content&> SimulationIteration;

protected:
    void OnLoad() override;
    virtual void AmountChangedHandler();
    virtual void Simulation_IterationTriggered();
    virtual void OnSimulationIteration() { SimulationIteration(*this); }
    /// Fails when the engine lacks the simulation that the type names.
    Simulators::Simulation& FindSimulationOfType();

private:
    void TypeChangedHandler(const std::string& typeId);

    Ref<ContentType> _actualType;
    Ref<Core::Dictionary<Value>> _variables;
};

} // namespace Zemra::Zarar::ViewModels
