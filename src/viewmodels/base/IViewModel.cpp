/*
 * Registers the members of the two interfaces with the type system under the names by which they
 * can be looked up; the second interface adds none of its own and only inherits those of the
 * first.
 */
#include "viewmodels/base/IViewModel.h"

#include "engine/IEngine.h"

namespace Zemra::Zarar::Interfaces {

void IViewModel::Describe(TypeBuilder<IViewModel>& type) {
    type.Implements<IDependencyObject>()
        .Member("FullId", &IViewModel::GetFullId)
        .Member("EngineRoot", &IViewModel::GetEngineRoot)
        .Member("BindingKeys", &IViewModel::GetBindingKeys)
        .Method("Activate", &IViewModel::Activate)
        .Method("Deactivate", &IViewModel::Deactivate);
}

void IContextElement::Describe(TypeBuilder<IContextElement>& type) {
    type.Implements<IViewModel>();
}

} // namespace Zemra::Zarar::Interfaces
