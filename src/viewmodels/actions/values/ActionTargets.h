#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// Feeds the property from `expression` when the document has no text for it; an empty text counts as one.
void BindUnlessAuthored(Base& action, const DependencyProperty& property, std::string_view expression = "{Binding}");

/// What the author wrote for the property, for error messages.
std::string GetAuthoredText(const Base& action, const DependencyProperty& property);

} // namespace Zemra::Zarar::ViewModels::Actions
