#pragma once

#include "kit/object/Object.h"

namespace Kit {

/// Copies an object and all that it owns through lists and described fields. An object that is reached along
/// several paths is copied once. Every class on the way must be registered and declare `IsCopyable`.
Ref<Object> DeepCopy(const Object& original);

} // namespace Kit
