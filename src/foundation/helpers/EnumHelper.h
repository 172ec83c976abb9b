#pragma once

#include "kit/object/Type.h"

namespace Zemra::Zarar::Helpers::EnumHelper {

using Kit::HasFlag;

} // namespace Zemra::Zarar::Helpers::EnumHelper
