#pragma once

#include "core/properties/PropertyCallbacks.h"

namespace Zemra::Zarar::Interfaces {
class IDependencyObject;
}

namespace Zemra::Zarar::Core {

FLAGS(DependencyPropertyFlags, None = 0, NonPersistent = 1, WriteProtected = 2, NonPersistentOnPurpose = 4,
      EditorChangeable = 8, Internal = 16, NoBindings = 32, Inheritable = 64, NotExposed = 128, Reference = 256,
      CompactCollection = 512, NotSerialized = 1024);

/// The descriptor of a registered property, shared by all objects of its class. This is the untyped
/// side that content and reflection use; classes declare a `Property<T>`.
class DependencyProperty : public PropertyDescriptor {
public:
    DependencyProperty(const DependencyProperty&) = delete;

    /// Name and owner are known once the owner is described, the index once its first object is made.
    const std::string& GetName() const { return _name; }
    Ptr<const Type> GetOwnerType() const { return _ownerType; }
    int GetIndex() const { return _index; }

    const Type& GetValueType() const final { return _typed.GetType(); }
    const Value& GetDefaultValue() const { return _defaultValue; }

    /// What the property holds in place of nothing: zero for a value type, otherwise null.
    const Value& GetZeroValue() const { return _zeroValue; }

    /// The attribute name under which the property is serialized, where that is not its own.
    std::string_view GetAlias() const { return _behaviour.Alias; }

    /// The id of the element in whose scope a reference given by id is looked up.
    std::string_view GetDefaultSource() const { return _behaviour.DefaultSource; }

    DependencyPropertyFlags GetFlags() const { return _behaviour.Flags; }

    /// Whether the property is linked to the model's member of the same name.
    bool IsPersistent() const { return !Has(DependencyPropertyFlags::NonPersistent) && !IsNonPersistentOnPurpose(); }
    bool IsNonPersistentOnPurpose() const { return Has(DependencyPropertyFlags::NonPersistentOnPurpose); }
    bool IsWriteProtected() const { return Has(DependencyPropertyFlags::WriteProtected); }
    bool IsEditorChangeable() const { return Has(DependencyPropertyFlags::EditorChangeable); }
    bool IsInternal() const { return Has(DependencyPropertyFlags::Internal); }
    bool IsBindable() const { return !Has(DependencyPropertyFlags::NoBindings); }
    bool IsInheritable() const { return Has(DependencyPropertyFlags::Inheritable); }
    bool IsIgnoreOnExposing() const { return Has(DependencyPropertyFlags::NotExposed); }
    bool IsReference() const { return Has(DependencyPropertyFlags::Reference); }
    bool IsCompactCollection() const { return Has(DependencyPropertyFlags::CompactCollection); }
    bool IsIgnoreOnSerializing() const { return Has(DependencyPropertyFlags::NotSerialized); }

    /// Whether the values are dependency objects, which documents name by id.
    bool HoldsDependencyObjects() const { return _typed.HoldsDependencyObjects; }

    /// Whether the value is an instance of the property's type as it stands.
    bool Accepts(const Value& value) const { return _typed.Accepts(value); }

    /// The value as the property stores it: null becomes the zero value and a number is widened.
    /// A value of any other type throws `InvalidCastException`.
    Value Normalize(const Value& value) const;

    void Bind(std::string_view name, const Type& owner) const final;
    Value Read(Object& target) const final;
    void Write(Object& target, const Value& value) const final;

protected:
    struct Behaviour {
        DependencyPropertyFlags Flags;
        ClassCallback<void> Changed;
        ClassCallback<Value> Coerce;
        DependencyPropertyInheritanceCoerceCallback InheritanceCoerce;
        ReadConverter Converter;
        std::string_view Alias;
        std::string_view DefaultSource;
    };

    struct TypedOperations {
        const Type& (*GetType)();
        bool (*Accepts)(const Value& value);
        Value (*Widen)(const Value& value);
        bool HoldsDependencyObjects;
        bool IsWeak;
    };

    DependencyProperty(const TypedOperations& typed, const Behaviour& behaviour, Value zeroValue, Value defaultValue);
    ~DependencyProperty() = default;

private:
    friend class DependencyObject;
    friend class PropertyTable;

    bool Has(DependencyPropertyFlags flag) const { return HasFlag(_behaviour.Flags, flag); }

    mutable int _index = -1;
    /// Some object makes its value only when it is first read, so a read that finds no value asks whether it is
    /// still to be made. For every other property the object's list of such properties is not read at all.
    mutable bool _isMadeWhenNeeded = false;
    /// A truth value that neither inherits, coerces nor converts: an object may hold it as a bit, with no slot, while
    /// it holds the other value than the default and nothing else comes to it.
    bool _isFlag = false;
    TypedOperations _typed;
    Behaviour _behaviour;
    Value _zeroValue;
    Value _defaultValue;
    mutable std::string _name;
    mutable const Type* _ownerType = nullptr;
};

namespace PropertyCalls {

template <class T>
struct AccessOf {
    using Result = T;
};
template <Kit::Detail::Handle H>
struct AccessOf<H> {
    using Result = Ptr<typename H::Target>;
};

} // namespace PropertyCalls

/// A registered property of type T: a scalar, enumeration, value type, text, optional, vector, `Value`
/// (any value), `Ref<X>` (an object it owns) or `Weak<X>`. X may be merely declared wherever the property
/// is declared, read and set; only its definition needs the class.
template <class T>
class Property final : public DependencyProperty {
public:
    /// What `Get` gives and `Set` takes: T itself, or `Ptr<X>` for an object.
    using Access = typename PropertyCalls::AccessOf<T>::Result;

    struct Options {
        /// Without one a value type is zero, and a text, list or object is null.
        std::optional<Access> Default;
        DependencyPropertyFlags Flags = DependencyPropertyFlags::None;
        /// Runs before all other handlers of a change.
        ClassCallback<void> Changed;
        ClassCallback<Value> Coerce;
        DependencyPropertyInheritanceCoerceCallback InheritanceCoerce = nullptr;
        ReadConverter Converter = nullptr;
        std::string_view Alias;
        std::string_view DefaultSource;
    };

    Property() : Property(Options()) {}

    explicit Property(const Options& options)
        : DependencyProperty(MakeOperations(),
                             {options.Flags, options.Changed, options.Coerce, options.InheritanceCoerce,
                              options.Converter, options.Alias, options.DefaultSource},
                             MakeZero(), options.Default ? Value(*options.Default) : MakeZero()),
          _fromValue([](const Value& value) { return value.As<Access>(); }),
          _toValue([](const Access& value) { return Value(value); }),
          _fromObject(MakeFromObject()) {}

    Access FromValue(const Value& value) const { return _fromValue(value); }
    /// What `FromValue` gives for a value that holds this object, or null; for a property that holds objects.
    Access FromObject(Object* object) const { return _fromObject(object); }
    Value ToValue(const Access& value) const { return _toValue(value); }

private:
    static Value MakeZero() {
        if constexpr (std::is_same_v<T, std::string> || Kit::Detail::IsVector<T>) {
            return {};
        } else {
            return Value(Access());
        }
    }

    template <class U>
    static bool IsExactly(const Value& value) {
        if constexpr (std::is_same_v<U, Value>) {
            return true;
        } else if constexpr (Kit::Detail::IsOptional<U>) {
            return IsExactly<typename U::value_type>(value);
        } else if constexpr (Kit::Detail::IsVector<U>) {
            return TypeOf<U>().IsInstance(value);
        } else {
            return value.Is<U>();
        }
    }

    static auto MakeFromObject() {
        Access (*fromObject)(Object*) = nullptr;
        if constexpr (Kit::Detail::Handle<T>) {
            fromObject = [](Object* object) -> Access {
                if (!object) {
                    return {};
                }
                if (Ptr<std::remove_const_t<typename T::Target>> found = Cast<typename T::Target>(object)) {
                    return found;
                }
                // Refused as a value refuses it.
                return Value(object).As<Access>();
            };
        }
        return fromObject;
    }

    static TypedOperations MakeOperations() {
        using Held = typename Kit::Detail::Unwrap<T>::Result;
        return {.GetType = &TypeOf<T>,
                .Accepts = &IsExactly<T>,
                .Widen = [](const Value& value) { return Value(value.As<Access>()); },
                .HoldsDependencyObjects = std::is_base_of_v<Interfaces::IDependencyObject, Held>,
                .IsWeak = Kit::Detail::IsWeak<T>};
    }

    // Taken where the property is defined, so that reading and setting need no complete type.
    Access (*_fromValue)(const Value& value);
    Value (*_toValue)(const Access& value);
    Access (*_fromObject)(Object* object);
};

} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar {

// Every view model and view speaks of these, whatever its namespace.
using Core::DependencyObject;
using Core::DependencyProperty;
using Core::DependencyPropertyChangedEventArgs;
using Core::DependencyPropertyChangedEventHandler;
using Core::DependencyPropertyFlags;
using Core::Property;

/// For `.Flags = Flag::NonPersistent | Flag::WriteProtected`.
using Flag = Core::DependencyPropertyFlags;

} // namespace Zemra::Zarar
