#pragma once

#include "kit/Kit.h"

/// Decides which objects are found by id. Those that are not (states, local fields and a few more)
/// are known by their exact class: a subclass of one of them is registered as usual.
namespace Zemra::Zarar::Helpers::LookupHelper {

/// For a view-model class or a model class.
bool ShouldBeRegistered(const Type& type);
bool ShouldBeRegistered(const Object& viewModelOrModel);
bool ShouldBeRegistered(std::string_view xmlElementTag);

} // namespace Zemra::Zarar::Helpers::LookupHelper
