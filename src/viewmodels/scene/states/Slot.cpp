/*
 * Keeps a configuration's visibility in step with its slot's choice. While a configuration is
 * active it listens to the slot's active configuration, and each change makes it compare ids and
 * show or hide itself. The slot holds its choice only as a weak reference and touches no
 * configuration itself.
 */
#include "viewmodels/scene/states/Slot.h"

#include "model/scene/ElementModel.h"

namespace Zemra::Zarar::ViewModels {

const Property<Weak<Configuration>> Slot::ActiveConfigurationProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable}};

void Slot::Describe(TypeBuilder<Slot>& type) {
    type.Property("ActiveConfiguration", ActiveConfigurationProperty);
}

void Slot::Init(Model::SlotModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void Configuration::Describe(TypeBuilder<Configuration>& type) {
    type.Member("ParentSlot", [](Configuration& self) { return Ptr<ViewModels::Slot>(self.GetParentSlot()); })
        .Member("IsActiveConfiguration", &Configuration::IsActiveConfiguration);
}

Slot& Configuration::GetParentSlot() const {
    const auto slot = GetParent<ViewModels::Slot>();
    if (!slot) {
        throw ElementException(this, "Configuration has no parent Slot");
    }
    return *slot;
}

bool Configuration::IsActiveConfiguration() const {
    // With no active configuration this is false for every configuration, so each hides itself.
    // The match is by id: with A active, B in the same slot gets false.
    const Ptr<Configuration> active = GetParentSlot().GetActiveConfiguration();
    return active && active->GetId() == GetId();
}

void Configuration::Activate() {
    if (IsAwaitingItsState()) {
        return;
    }
    Super::Activate();
    // The handler also runs once on registration; otherwise the visibility would stay stale until
    // the slot's next change.
    GetParentSlot().AddHandlerAndInvokeOnce(ViewModels::Slot::ActiveConfigurationProperty,
                                            {this, &Configuration::UpdateIsVisible});
}

void Configuration::Deactivate() {
    GetParentSlot().RemoveHandler(ViewModels::Slot::ActiveConfigurationProperty,
                                  {this, &Configuration::UpdateIsVisible});
    Super::Deactivate();
}

} // namespace Zemra::Zarar::ViewModels
