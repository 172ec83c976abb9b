#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/object/Object.h"
#include "kit/object/Type.h"
#include "kit/text/OptionalText.h"

namespace Kit {

/// A date, vector or colour is a Struct; a list is an Object that implements ISequence.
enum class ValueKind : uint8_t { Null, Bool, Int, Long, Float, Double, Enum, Type, Struct, Text, Object };

/// Anything that can be counted and read by position, without knowing what it holds.
class ISequence {
public:
    virtual ~ISequence() = default;
    virtual int GetCount() const = 0;
    virtual Value GetValueAt(int index) const = 0;
};

namespace Detail {

/// The shared, unchanging part of a value that does not fit into the Value itself.
struct Box {
    virtual ~Box() = default;
    virtual Box* Clone() const = 0;

    uint32_t Count = 1;
    void* Data = nullptr;
};

template <class T>
struct BoxOf final : Box {
    explicit BoxOf(T content) : Content(std::move(content)) { Data = &Content; }
    Box* Clone() const override { return new BoxOf(Content); }

    T Content;
};

template <class T>
Value ArrayFrom(const std::vector<T>& items);

} // namespace Detail

/// The one dynamic value: what properties, bindings, formulas and formats pass around when only content
/// knows the type. Scalars and small structs do not allocate. It owns the object it holds.
class Value {
public:
    static constexpr bool HoldsObjects = true;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::nullopt_t) {}
    template <std::same_as<bool> T>
    Value(T value) : _kind(ValueKind::Bool) {
        _data.Integer = value;
    }
    /// Integers of up to 32 bits become Int, wider ones Long.
    template <std::integral T>
        requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    Value(T value) : _kind(sizeof(T) <= sizeof(int32_t) ? ValueKind::Int : ValueKind::Long) {
        _data.Integer = static_cast<int64_t>(value);
    }
    Value(float value) : _kind(ValueKind::Float) { _data.Real = value; }
    Value(double value) : _kind(ValueKind::Double) { _data.Real = value; }
    Value(std::string text);
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text);
    template <std::same_as<char> T>
    Value(T character) : Value(std::string(1, character)) {}
    Value(const Type& type) : Value(&type) {}
    Value(const Type* type) : _type(type), _kind(type ? ValueKind::Type : ValueKind::Null) {}

    template <class E>
        requires std::is_enum_v<E>
    Value(E value) : Value(FromEnum(TypeOf<E>(), static_cast<int64_t>(value))) {}

    template <Detail::StructType T>
    Value(const T& value) : _type(&TypeOf<T>()), _kind(ValueKind::Struct) {
        if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(_data) && alignof(T) <= alignof(Data)) {
            std::memcpy(&_data, &value, sizeof(T));
        } else {
            _data.Boxed = new Detail::BoxOf<T>(value);
            _ownership = Ownership::Box;
        }
    }

    template <Detail::ObjectType T>
    Value(T* object) {
        Hold(ObjectOf(object));
    }
    template <Detail::ObjectType T>
    Value(T& object) : Value(&object) {}
    template <Detail::Handle H>
    Value(const H& handle) : Value(handle.Get()) {}
    template <class T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}
    /// Shares the text's block.
    Value(const OptionalText& text);
    /// Copies the items into an Array.
    template <class T>
    Value(const std::vector<T>& items) : Value(Detail::ArrayFrom(items)) {}

    static Value FromEnum(const Type& type, int64_t number);

    Value(const Value& other)
        : _data(other._data), _type(other._type), _kind(other._kind), _ownership(other._ownership) {
        if (_ownership != Ownership::None) {
            Retain();
        }
    }
    Value(Value&& other) noexcept
        : _data(other._data),
          _type(other._type),
          _kind(std::exchange(other._kind, ValueKind::Null)),
          _ownership(std::exchange(other._ownership, Ownership::None)) {}
    // Both take hold of the new value before they let go of the old one, which may be what owns the new one.
    Value& operator=(const Value& other) {
        if (other._ownership != Ownership::None) {
            other.Retain();
        }
        Replace(other._data, other._type, other._kind, other._ownership);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        const ValueKind kind = std::exchange(other._kind, ValueKind::Null);
        const Ownership ownership = std::exchange(other._ownership, Ownership::None);
        Replace(other._data, other._type, kind, ownership);
        return *this;
    }
    ~Value() {
        if (_ownership != Ownership::None) {
            Release();
        }
    }

    ValueKind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == ValueKind::Null; }
    bool IsText() const { return _kind == ValueKind::Text; }
    /// Int, Long, Float or Double.
    bool IsNumber() const { return _kind >= ValueKind::Int && _kind <= ValueKind::Double; }
    /// The run-time type of what is held; null for null.
    Ptr<const Type> GetType() const;

    /// Whether exactly a T is held or, for a class or interface, an instance of it.
    template <class T>
    bool Is() const;

    /// What is held, as a T: a scalar, enumeration, struct, text, vector, optional, handle, or `Class&`.
    /// Nothing is converted, except that a number is widened and null gives an empty text, vector, optional or
    /// handle. Anything else throws InvalidCastException.
    template <class T>
    T As() const;

    /// What is held if Is<T>(), otherwise nothing.
    template <class T>
    std::optional<T> TryAs() const {
        return Is<T>() ? std::optional<T>(As<T>()) : std::nullopt;
    }

    /// The text without a copy; empty for null.
    const std::string& GetText() const;
    /// The text as an optional text that shares its block; unset for null.
    OptionalText GetSharedText() const;
    /// Any number, as a double.
    double GetNumber() const {
        return _kind == ValueKind::Double || _kind == ValueKind::Float ? _data.Real : GetIntegerAsReal();
    }
    /// An integer or the number of an enumerator.
    int64_t GetInteger() const;
    /// Null unless an object is held.
    Ptr<Object> GetObject() const { return _kind == ValueKind::Object ? _data.Instance : nullptr; }
    /// The held object or struct, for reading its members.
    const void* GetAddress() const;
    /// The same for writing them; a struct stops being shared first.
    void* GetMutableAddress();

    /// Values are equal when they have the same type and content. NaN equals NaN; objects compare by identity.
    bool Equals(const Value& other) const {
        // Truth values, whole numbers and enumerations, which most comparisons are of, are told here.
        if (_kind != other._kind) {
            return false;
        }
        if (_kind == ValueKind::Bool || _kind == ValueKind::Int || _kind == ValueKind::Long ||
            _kind == ValueKind::Enum) {
            return _type == other._type && _data.Integer == other._data.Integer;
        }
        return EqualsOfTheSameKind(other);
    }
    friend bool operator==(const Value& first, const Value& second) { return first.Equals(second); }

private:
    /// A text is held as the block of an OptionalText, which texts made of it share.
    enum class Ownership : uint8_t { None, Box, Object, Text };

    union Data {
        int64_t Integer;
        double Real;
        Object* Instance;
        Detail::Box* Boxed;
        void* TextBlock;
        char Bytes[16];
    };

    void Hold(Object* object);
    /// Lets go of what is held and holds the given parts, which are copied first.
    void Replace(Data data, const Type* type, ValueKind kind, Ownership ownership) {
        if (_ownership != Ownership::None) {
            Release();
        }
        _data = data;
        _type = type;
        _kind = kind;
        _ownership = ownership;
    }
    void Retain() const;
    void Release() const;
    bool EqualsOfTheSameKind(const Value& other) const;
    double GetIntegerAsReal() const;
    [[noreturn]] void ThrowNotA(const std::type_info& wanted) const;

    Data _data{};
    const Type* _type = nullptr;
    ValueKind _kind = ValueKind::Null;
    Ownership _ownership = Ownership::None;
};

template <class T>
bool Value::Is() const {
    if constexpr (std::is_same_v<T, bool>) {
        return _kind == ValueKind::Bool;
    } else if constexpr (std::is_integral_v<T>) {
        return _kind == (sizeof(T) <= sizeof(int32_t) ? ValueKind::Int : ValueKind::Long);
    } else if constexpr (std::is_floating_point_v<T>) {
        return _kind == (std::is_same_v<T, float> ? ValueKind::Float : ValueKind::Double);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return _kind == ValueKind::Text;
    } else if constexpr (Detail::Handle<T>) {
        return Is<std::remove_const_t<typename T::Target>>();
    } else if constexpr (Detail::ObjectType<T>) {
        return Kit::Is<T>(*this);
    } else {
        return GetType() && GetType().Get() == &TypeOf<T>();
    }
}

template <class T>
T Value::As() const {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, Value>) {
        return *this;
    } else if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>) {
        return GetText();
    } else if constexpr (Detail::IsOptional<T>) {
        return IsNull() ? T() : T(As<typename T::value_type>());
    } else if constexpr (std::is_same_v<Plain, OptionalText>) {
        return GetSharedText();
    } else if constexpr (Detail::Handle<T>) {
        return IsNull() ? T() : T(&As<typename T::Target&>());
    } else if constexpr (std::is_pointer_v<T>) {
        return IsNull() ? nullptr : &As<std::remove_pointer_t<T>&>();
    } else if constexpr (Detail::IsVector<T>) {
        T items;
        if (auto sequence = As<Ptr<ISequence>>()) {
            for (int i = 0; i < sequence->GetCount(); ++i) {
                items.push_back(sequence->GetValueAt(i).template As<typename T::value_type>());
            }
        }
        return items;
    } else {
        if constexpr (std::is_same_v<T, bool>) {
            if (_kind == ValueKind::Bool) {
                return _data.Integer != 0;
            }
        } else if constexpr (std::is_integral_v<T>) {
            if (_kind == ValueKind::Int || (_kind == ValueKind::Long && sizeof(T) == sizeof(int64_t))) {
                return static_cast<T>(_data.Integer);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (IsNumber() && (_kind != ValueKind::Double || std::is_same_v<T, double>)) {
                return static_cast<T>(GetNumber());
            }
        } else if constexpr (std::is_enum_v<T>) {
            if (_kind == ValueKind::Enum && _type == &TypeOf<T>()) {
                return static_cast<T>(_data.Integer);
            }
        } else if constexpr (std::is_same_v<Plain, Type>) {
            if (_kind == ValueKind::Type) {
                return *_type;
            }
        } else if constexpr (Detail::StructType<Plain>) {
            if (_kind == ValueKind::Struct && _type == &TypeOf<Plain>()) {
                return *static_cast<const Plain*>(GetAddress());
            }
        } else {
            static_assert(std::is_reference_v<T>, "Read an object as Ptr<T>, Ref<T> or T&.");
            if (Ptr<Plain> object = Cast<Plain>(*this)) {
                return *object;
            }
        }
        ThrowNotA(typeid(Plain));
    }
}

namespace Detail {

template <class T>
StructOperations StructOperationsOf() {
    StructOperations operations;
    operations.MakeDefault = [] { return Value(T()); };
    if constexpr (requires(const T& a) { a.operator==(a); } || requires(const T& a) { operator==(a, a); }) {
        operations.Equals = [](const void* first, const void* second) -> bool {
            return *static_cast<const T*>(first) == *static_cast<const T*>(second);
        };
    }
    if constexpr (requires(const T& instance) { instance.ToString(); }) {
        operations.ToString = [](const void* instance) -> std::string {
            return static_cast<const T*>(instance)->ToString();
        };
    }
    if constexpr (requires(std::string_view text) { T::Parse(text); }) {
        operations.Parse = [](std::string_view text) { return Value(T::Parse(text)); };
    }
    return operations;
}

/// A value as the argument for a parameter declared as P.
template <class P>
decltype(auto) ArgumentFrom(const Value& value) {
    using Plain = std::remove_cvref_t<P>;
    if constexpr (std::is_reference_v<P> && (ObjectType<Plain> || std::is_same_v<Plain, Type>)) {
        return value.As<P>();
    } else {
        return value.As<Plain>();
    }
}

} // namespace Detail

} // namespace Kit
