#pragma once

#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::Model {
class SlotModel;
}

namespace Zemra::Zarar::ViewModels {

class Configuration;

/// An element with alternative configurations, of which only the active one is visible.
class Slot : public Element {
    OBJECT(Slot, Element)

public:
    static const Property<Weak<Configuration>> ActiveConfigurationProperty;

    void Init(Model::SlotModel& model, Ptr<IViewModel> parent);

    Ptr<Configuration> GetActiveConfiguration() const { return Get(ActiveConfigurationProperty); }
    void SetActiveConfiguration(Ptr<Configuration> value) { Set(ActiveConfigurationProperty, value); }
};

/// One alternative of the slot above it.
class Configuration : public Element {
    OBJECT(Configuration, Element)

public:
    /// Fails outside a slot.
    ViewModels::Slot& GetParentSlot() const;
    bool IsActiveConfiguration() const;

    void Activate() override;
    void Deactivate() override;

private:
    void UpdateIsVisible() { SetIsVisible(IsActiveConfiguration()); }
};

} // namespace Zemra::Zarar::ViewModels
