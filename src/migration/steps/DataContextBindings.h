#pragma once

#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {

/// Data contexts, once implied by "Source" and by an element's owner, become explicit bindings.
namespace V026 {
bool AddDataContextBindings(XmlDocument& document, const std::string& name);
}

/// The same again for the elements that version 26 missed; existing data contexts stay.
namespace V033 {
bool AddDataContextBindings(XmlDocument& document, const std::string& name);
}

} // namespace Zemra::Zarar::Converter::Migrations
