#pragma once

#include "kit/Kit.h"

/// An id holds only letters, digits, underscores, hyphens and blanks, of any script, and is never empty.
namespace Zemra::Zarar::Helpers::IdValidator {

bool IsValid(std::string_view id);
/// For a model or view-model class. A wiki is named by its address, so its id may be anything.
bool IsValidFor(std::string_view id, const Type& modelOrViewModelType);
std::string InvalidIdMessage(const std::string& id, const std::string& path);

} // namespace Zemra::Zarar::Helpers::IdValidator
