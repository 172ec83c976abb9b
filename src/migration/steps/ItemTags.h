#pragma once

#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {

/// Items are told apart by their tags from now on, no longer by an item id.
void ReworkItemId(XmlDocument& document, const std::string& name);

} // namespace Zemra::Zarar::Converter::Migrations
