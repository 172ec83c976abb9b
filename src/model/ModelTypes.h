#pragma once

namespace Zemra::Zarar::Model {

/// Makes the model classes, enumerations and value types known by their full names.
void RegisterModelTypes();

} // namespace Zemra::Zarar::Model
