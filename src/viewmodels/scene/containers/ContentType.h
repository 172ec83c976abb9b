#pragma once

#include "model/Interfaces.h"
#include "model/values/Color.h"
#include "viewmodels/base/Scopeable.h"

namespace Zemra::Zarar::ViewModels {

/// A kind of simple content, such as a powder, a liquid or a culture: how it looks and how it flows.
class ContentType : public Triggable, public Model::Interfaces::IHaveKey {
    OBJECT(ContentType, Triggable)

public:
    /// In percent.
    static const Property<int> OpacityProperty;
    static const Property<Model::Color> ColorProperty;
    /// From 0, which flows freely, to 1, which stays behind.
    static const Property<double> ViscosityProperty;
    /// While it is present, other types do not colour the holder.
    static const Property<bool> OverrideContentColorProperty;
    /// The id of the simulation that runs for each active content of this type.
    static const Property<std::string> SimulationProperty;

    int GetOpacity() const { return Get(OpacityProperty); }
    void SetOpacity(int value) { Set(OpacityProperty, value); }
    Model::Color GetColor() const { return Get(ColorProperty); }
    void SetColor(Model::Color value) { Set(ColorProperty, value); }
    double GetViscosity() const { return Get(ViscosityProperty); }
    void SetViscosity(double value) { Set(ViscosityProperty, value); }
    bool GetOverrideContentColor() const { return Get(OverrideContentColorProperty); }
    void SetOverrideContentColor(bool value) { Set(OverrideContentColorProperty, value); }
    std::string GetSimulation() const { return Get(SimulationProperty); }
    void SetSimulation(const std::string& value) { Set(SimulationProperty, value); }

    std::string GetKey() const override { return GetId(); }
    /// The translated title, or else the translated id.
    std::string GetDisplayName() const;
};

} // namespace Zemra::Zarar::ViewModels
