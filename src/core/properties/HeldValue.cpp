/*
 * Picks weak or owned storage by testing the value for a DependencyObject.
 */
#include "core/properties/HeldValue.h"

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Core {

HeldValue::HeldValue(const Value& value) {
    Set(value, Is<DependencyObject>(value));
}

} // namespace Zemra::Zarar::Core
