/*
 * Checks the target of each access, then passes the work to the registered property's descriptor
 * or to a type-erased thunk, which receives the stored accessor and the target's address. Set goes
 * through SetIn and so shares its checks.
 */
#include "kit/object/Member.h"

#include "kit/Exception.h"

namespace Kit {

void Member::CheckTarget(const Value& target) const {
    if (target.IsNull()) {
        Detail::ThrowNullReference();
    }
    if (!DeclaringType->IsInstance(target)) {
        throw InvalidCastException(target.GetType()->GetName() + " has no member " + Name + " of " +
                                   DeclaringType->GetName() + ".");
    }
}

Value Member::Get(const Value& target) const {
    CheckTarget(target);
    // Methods also sit behind `_read`, so without this check a method would run here with null for
    // its arguments.
    if (IsMethod()) {
        throw InvalidOperationException(Name + " is a method and has no value.");
    }
    if (Property) {
        return Property->Read(*target.GetObject());
    }
    return _read(_reader, const_cast<void*>(target.GetAddress()), nullptr);
}

void Member::Set(Object& target, const Value& value) const {
    Value held(target);
    SetIn(held, value);
}

void Member::SetIn(Value& target, const Value& value) const {
    CheckTarget(target);
    if (!CanWrite()) {
        throw InvalidOperationException(DeclaringType->GetName() + "." + Name + " is read-only.");
    }
    if (Property) {
        Property->Write(*target.GetObject(), value);
    } else {
        _write(_writer, target.GetMutableAddress(), value);
    }
}

Value Member::Invoke(Object& target, std::span<const Value> arguments) const {
    CheckTarget(target);
    // The thunk gets a bare pointer without a length, so the count must match here: with two
    // parameter types, one or three arguments throw.
    if (!IsMethod() || arguments.size() != ParameterTypes.size()) {
        throw ArgumentException(DeclaringType->GetName() + "." + Name + " cannot be called with " +
                                std::to_string(arguments.size()) + " arguments.");
    }
    return _read(_reader, &target, arguments.data());
}

} // namespace Kit
