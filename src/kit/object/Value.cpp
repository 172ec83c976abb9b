/*
 * Implements a tagged union: the kind says how to read the data, and the ownership says which
 * counted reference, if any, goes with it. The header's copy operations call Retain, and its
 * destructor and Replace call Release, both only when something is owned. The getters check the
 * kind first and end in ThrowNotA on a mismatch. Structs are stored either inside the value or in
 * a counted box, which is copied before writing if shared.
 */
#include "kit/object/Value.h"

#include <cmath>

#include "kit/Exception.h"

namespace Kit {

Value::Value(std::string text) : _kind(ValueKind::Text), _ownership(Ownership::Text) {
    _data.TextBlock = OptionalText::Made(std::move(text));
}

// An unset text leaves the member defaults in place, so the result is null and owns nothing.
Value::Value(const OptionalText& text) {
    if (text) {
        _data.TextBlock = OptionalText::Retained(text._block);
        _kind = ValueKind::Text;
        _ownership = Ownership::Text;
    }
}

// The null test comes first because building a std::string from a null pointer is undefined.
Value::Value(const char* text) : Value(text ? Value(std::string(text)) : Value()) {}

Value Value::FromEnum(const Type& type, int64_t number) {
    Value value;
    value._kind = ValueKind::Enum;
    value._type = &type;
    value._data.Integer = number;
    return value;
}

// Overwrites the data without releasing anything, so call it only on a value that owns nothing
// yet, as the constructors do. A null object leaves the value null.
void Value::Hold(Object* object) {
    if (object) {
        object->AddReference();
        _data.Instance = object;
        _kind = ValueKind::Object;
        _ownership = Ownership::Object;
    }
}

// Must not be called with Ownership::None: the last branch takes whatever is left to be a box.
void Value::Retain() const {
    if (_ownership == Ownership::Object) {
        _data.Instance->AddReference();
    } else if (_ownership == Ownership::Text) {
        OptionalText::Retained(static_cast<OptionalText::Block*>(_data.TextBlock));
    } else {
        ++_data.Boxed->Count;
    }
}

// Leaves the fields as they were, so the caller must overwrite them or end the value's life
// straight after. A box starts at a count of 1; with one copy it goes 2, 1, 0 and is deleted at 0.
void Value::Release() const {
    if (_ownership == Ownership::Object) {
        _data.Instance->RemoveReference();
    } else if (_ownership == Ownership::Text) {
        OptionalText::Release(static_cast<OptionalText::Block*>(_data.TextBlock));
    } else if (--_data.Boxed->Count == 0) {
        delete _data.Boxed;
    }
}

Ptr<const Type> Value::GetType() const {
    switch (_kind) {
    case ValueKind::Null:
        return nullptr;
    case ValueKind::Bool:
        return Detail::BoolType();
    case ValueKind::Int:
        return Detail::IntType();
    case ValueKind::Long:
        return Detail::LongType();
    case ValueKind::Float:
        return Detail::FloatType();
    case ValueKind::Double:
        return Detail::DoubleType();
    case ValueKind::Text:
        return Detail::TextType();
    case ValueKind::Type:
        // Here _type is the content, not the type of the content, so it must not be returned.
        return Detail::TypeType();
    case ValueKind::Object:
        return _data.Instance->RuntimeType();
    case ValueKind::Enum:
    case ValueKind::Struct:
        break;
    }
    return _type;
}

// The reference points into the shared block, so it is good only while something still holds that
// block.
const std::string& Value::GetText() const {
    static const std::string empty;
    if (IsNull()) {
        return empty;
    }
    if (!IsText()) {
        ThrowNotA(typeid(std::string));
    }
    return OptionalText::TextOf(static_cast<OptionalText::Block*>(_data.TextBlock));
}

OptionalText Value::GetSharedText() const {
    OptionalText text;
    if (IsNull()) {
        return text;
    }
    if (!IsText()) {
        ThrowNotA(typeid(std::string));
    }
    text._block = OptionalText::Retained(static_cast<OptionalText::Block*>(_data.TextBlock));
    return text;
}

// GetNumber comes here once Float and Double are ruled out, so passing IsNumber means Int or Long.
double Value::GetIntegerAsReal() const {
    if (!IsNumber()) {
        ThrowNotA(typeid(double));
    }
    return static_cast<double>(_data.Integer);
}

int64_t Value::GetInteger() const {
    if (_kind != ValueKind::Int && _kind != ValueKind::Long && _kind != ValueKind::Enum) {
        ThrowNotA(typeid(int));
    }
    return _data.Integer;
}

const void* Value::GetAddress() const {
    if (_kind == ValueKind::Object) {
        return _data.Instance;
    }
    if (_kind != ValueKind::Struct) {
        ThrowNotA(typeid(Object));
    }
    // An unboxed struct lies in the value itself, so its address ends with this value and its
    // content changes on assignment.
    return _ownership == Ownership::Box ? _data.Boxed->Data : &_data;
}

void* Value::GetMutableAddress() {
    // With a count of 3, the old box drops to 2 and this value gets a clone whose own count is 1.
    // Objects are never cloned; writes to them are seen by every holder.
    if (_ownership == Ownership::Box && _data.Boxed->Count > 1) {
        --_data.Boxed->Count;
        _data.Boxed = _data.Boxed->Clone();
    }
    return const_cast<void*>(GetAddress());
}

bool Value::EqualsOfTheSameKind(const Value& other) const {
    switch (_kind) {
    case ValueKind::Null:
        return true;
    case ValueKind::Float:
    case ValueKind::Double:
        return _data.Real == other._data.Real || (std::isnan(_data.Real) && std::isnan(other._data.Real));
    case ValueKind::Text:
        return GetText() == other.GetText();
    case ValueKind::Object:
        return _data.Instance == other._data.Instance;
    case ValueKind::Struct:
        if (auto equals = _type->GetStructOperations().Equals) {
            // The types are compared first because the function casts both addresses to the one
            // struct type.
            return _type == other._type && equals(GetAddress(), other.GetAddress());
        }
        return _type == other._type && std::memcmp(&_data, &other._data, sizeof(_data)) == 0;
    default:
        // Equals settles truth values, integers and enumerators itself, so from there only
        // ValueKind::Type arrives: _type decides and the integers are both zero.
        return _type == other._type && _data.Integer == other._data.Integer;
    }
}

void Value::ThrowNotA(const std::type_info& wanted) const {
    const std::string name = wanted == typeid(std::string) ? "text" : DottedNameOf(wanted);
    // This has to come before the cast message, since GetType gives null for a null value.
    if (IsNull()) {
        throw NullReferenceException("Expected " + name + " but found nothing.");
    }
    throw InvalidCastException("Cannot cast " + GetType()->GetFullName() + " to " + name + ".");
}

} // namespace Kit
