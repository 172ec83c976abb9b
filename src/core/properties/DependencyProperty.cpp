#include "core/properties/DependencyProperty.h"

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Core {

DependencyProperty::DependencyProperty(const TypedOperations& typed, const Behaviour& behaviour, Value zeroValue,
                                       Value defaultValue)
    : _isFlag(defaultValue.GetKind() == ValueKind::Bool &&
              !HasFlag(behaviour.Flags, DependencyPropertyFlags::Inheritable) && !behaviour.Coerce &&
              !behaviour.Converter && !typed.IsWeak),
      _typed(typed),
      _behaviour(behaviour),
      _zeroValue(std::move(zeroValue)),
      _defaultValue(std::move(defaultValue)) {}

Value DependencyProperty::Normalize(const Value& value) const {
    if (value.IsNull()) {
        return _zeroValue;
    }
    return Accepts(value) ? value : _typed.Widen(value);
}

void DependencyProperty::Bind(std::string_view name, const Type& owner) const {
    if (_ownerType) {
        throw InvalidOperationException("The property {0} is described twice, the second time as {1}.", _name, name);
    }
    _name = name;
    _ownerType = &owner;
}

Value DependencyProperty::Read(Object& target) const {
    return CastOrThrow<DependencyObject>(target).GetValueAnyType(*this);
}

void DependencyProperty::Write(Object& target, const Value& value) const {
    CastOrThrow<DependencyObject>(target).SetValueAnyType(*this, value);
}

} // namespace Zemra::Zarar::Core
