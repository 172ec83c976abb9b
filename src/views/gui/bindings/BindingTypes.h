#pragma once

namespace Zemra::Zarar::Helpers::Ploma {

/// The widget bindings and data contexts that content can put on its objects.
void RegisterWidgetBindingTypes();

} // namespace Zemra::Zarar::Helpers::Ploma
