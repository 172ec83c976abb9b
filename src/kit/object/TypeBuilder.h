#pragma once

#include <string_view>

#include "kit/object/Member.h"
#include "kit/object/Type.h"
#include "kit/object/Value.h"

namespace Kit {

namespace Detail {

template <class... Args>
struct TypeList {};

/// The result and parameters of a method, or of a lambda whose first parameter stands for the object.
template <class F>
struct Signature : Signature<decltype(+std::declval<F>())> {};
template <class R, class C, class... Args>
struct Signature<R (C::*)(Args...)> {
    using Result = R;
    using Parameters = TypeList<Args...>;
};
template <class R, class C, class... Args>
struct Signature<R (C::*)(Args...) const> : Signature<R (C::*)(Args...)> {};
template <class R, class C, class... Args>
struct Signature<R (*)(C, Args...)> {
    using Result = R;
    using Parameters = TypeList<Args...>;
};

template <class T>
inline constexpr bool IsWeak = false;
template <class T>
inline constexpr bool IsWeak<Weak<T>> = true;

template <class T>
T& TargetAt(void* address) {
    if constexpr (StructType<T>) {
        return *static_cast<T*>(address);
    } else if constexpr (std::is_base_of_v<Object, T>) {
        return *static_cast<T*>(static_cast<Object*>(address));
    } else {
        return dynamic_cast<T&>(*static_cast<Object*>(address));
    }
}

template <class F, class T, class... Args>
decltype(auto) CallOn(F function, T& target, Args&&... arguments) {
    if constexpr (std::is_member_object_pointer_v<F>) {
        return (target.*function);
    } else if constexpr (std::is_member_function_pointer_v<F>) {
        return (target.*function)(std::forward<Args>(arguments)...);
    } else {
        return function(target, std::forward<Args>(arguments)...);
    }
}

} // namespace Detail

/// The part of TypeBuilder that does not depend on the class.
class TypeBuilderBase {
public:
    explicit TypeBuilderBase(Type& type) : _type(type) {}

    /// The member that was described last.
    Member& Last() const;

protected:
    Member& Add(std::string_view name, MemberKind kind, const Type* valueType);
    void AddProperty(std::string_view name, const PropertyDescriptor& property);
    void AddInterface(const Type& type);
    void SetNames(std::string_view fullName, std::string_view name);
    void SetItemType(const Type& type);
    void SetXmlRootName(std::string_view name);
    void MapLast(XmlKind kind);
    void OmitLastAt(Value value);

private:
    Type& _type;
};

/// What `Describe` fills in. An accessor is a pointer to a field, a pointer to a method, or a lambda without
/// captures that takes the object first. Calls such as `As` and `OmittedAt` qualify the member described last.
template <class T>
class TypeBuilder : public TypeBuilderBase {
public:
    using TypeBuilderBase::TypeBuilderBase;

    /// Only where the dotted name differs from the C++ name.
    TypeBuilder& Named(std::string_view fullName, std::string_view name = {}) {
        SetNames(fullName, name);
        return *this;
    }

    /// The interfaces that Type::IsA must know of. An interface lists those it extends in the same way.
    template <class... Interfaces>
    TypeBuilder& Implements() {
        static_assert((std::is_base_of_v<Interfaces, T> && ...));
        (AddInterface(TypeOf<Interfaces>()), ...);
        return *this;
    }

    /// Marks a list or collection and gives the type of its items.
    template <class Item>
    TypeBuilder& Holds() {
        SetItemType(TypeOf<Item>());
        return *this;
    }

    TypeBuilder& Property(std::string_view name, const PropertyDescriptor& property) {
        AddProperty(name, property);
        return *this;
    }

    /// A plain value that bindings can reach. It can be written when it is a field or has a setter.
    template <class Getter, class... Setter>
    TypeBuilder& Member(std::string_view name, Getter getter, Setter... setter) {
        return AddValue(name, MemberKind::Plain, getter, setter...);
    }

    /// Stored state without an XML form: an authored field of a component, or a model field that only copies carry.
    template <class Getter, class... Setter>
    TypeBuilder& Field(std::string_view name, Getter getter, Setter... setter) {
        return AddValue(name, MemberKind::Field, getter, setter...);
    }

    /// A method that can be called by name. Its result is dropped unless a Value can hold it.
    template <class F>
    TypeBuilder& Method(std::string_view name, F method) {
        AddMethod(name, method, typename Detail::Signature<F>::Parameters());
        return *this;
    }

    /// Attaches a mark of any type, for Member::FindMark.
    template <class Mark>
    TypeBuilder& With(Mark mark) {
        Last().Marks.emplace_back(std::move(mark));
        return *this;
    }

    TypeBuilder& XmlRoot(std::string_view name) {
        SetXmlRootName(name);
        return *this;
    }

    template <class... Accessors>
    TypeBuilder& Attribute(std::string_view name, Accessors... accessors) {
        return Field(name, accessors...).Mapped(XmlKind::Attribute);
    }

    template <std::derived_from<Object> Owner>
    TypeBuilder& Attribute(std::string_view name, OptionalText Owner::* field) {
        Field(name, field).Mapped(XmlKind::Attribute);
        Last().Xml.TextField = static_cast<OptionalText Object::*>(field);
        return *this;
    }

    /// One child element.
    template <class Getter, class... Setter>
    TypeBuilder& Element(std::string_view name, Getter getter, Setter... setter) {
        using Held = std::remove_cvref_t<decltype(Detail::CallOn(getter, std::declval<T&>()))>;
        if constexpr (Detail::Handle<Held>) {
            RegisterType<typename Held::Target>();
        }
        return Field(name, getter, setter...).Mapped(XmlKind::Element);
    }

    /// A wrapper element with one child for each item.
    template <class... Accessors>
    TypeBuilder& List(std::string_view name, Accessors... accessors) {
        return Field(name, accessors...).Mapped(XmlKind::List);
    }

    /// One child element for each item, without a wrapper.
    template <class... Accessors>
    TypeBuilder& Repeated(std::string_view name, Accessors... accessors) {
        return Field(name, accessors...).Mapped(XmlKind::Repeated);
    }

    /// The element's own text.
    template <class... Accessors>
    TypeBuilder& Text(std::string_view name, Accessors... accessors) {
        return Field(name, accessors...).Mapped(XmlKind::Text);
    }

    /// The XML name, where it is not the member's.
    TypeBuilder& As(std::string_view xmlName) {
        Last().Xml.Name = xmlName;
        return *this;
    }

    /// A number is taken as one of the member's own type.
    TypeBuilder& OmittedAt(Value value) {
        OmitLastAt(std::move(value));
        return *this;
    }

    TypeBuilder& OmittedWhen(bool (*isOmitted)(const Object& owner, const Value& value)) {
        Last().Xml.IsOmitted = isOmitted;
        return *this;
    }

    template <class Owner>
    TypeBuilder& WrittenIf(bool (Owner::*isWritten)() const) {
        Last().Xml.IsWritten = static_cast<bool (Object::*)() const>(isWritten);
        return *this;
    }

    /// Writes the list that the owner gives, and nothing for null. Reading still fills the member.
    template <class Owner>
    TypeBuilder& WrittenAs(Ref<ListBase> (Owner::*getList)() const) {
        Last().Xml.ListToWrite = static_cast<Ref<ListBase> (Object::*)() const>(getList);
        return *this;
    }

    TypeBuilder& TextForm(std::string (*write)(const Value& value), Value (*read)(std::string_view text)) {
        Last().Xml.Write = write;
        Last().Xml.Read = read;
        return *this;
    }

    template <class ItemClass>
    TypeBuilder& Item(std::string_view elementName) {
        Last().Xml.Items.push_back(XmlItem<ItemClass>(elementName));
        return *this;
    }

    /// A set of accepted items that several lists share.
    TypeBuilder& Items(XmlItems items) {
        Last().Xml.Items.insert(Last().Xml.Items.end(), items.begin(), items.end());
        return *this;
    }

private:
    TypeBuilder& Mapped(XmlKind kind) {
        MapLast(kind);
        return *this;
    }

    template <class Getter>
    TypeBuilder& AddValue(std::string_view name, MemberKind kind, Getter getter) {
        using Result = decltype(Detail::CallOn(getter, std::declval<T&>()));
        using Held = std::remove_cvref_t<Result>;
        Kit::Member& member = Add(name, kind, &TypeOf<Held>());
        member.IsWeak = Detail::IsWeak<Held>;
        member._reader = Detail::Accessor(getter);
        member._read = [](const Detail::Accessor& accessor, void* target, const Value*) {
            return Value(Detail::CallOn(accessor.Load<Getter>(), Detail::TargetAt<T>(target)));
        };
        if constexpr (std::is_member_object_pointer_v<Getter> && !std::is_const_v<std::remove_reference_t<Result>>) {
            member._writer = member._reader;
            member._write = [](const Detail::Accessor& accessor, void* target, const Value& value) {
                Detail::TargetAt<T>(target).*accessor.Load<Getter>() = value.As<Held>();
            };
        }
        return *this;
    }

    template <class Getter, class Setter>
    TypeBuilder& AddValue(std::string_view name, MemberKind kind, Getter getter, Setter setter) {
        AddValue(name, kind, getter);
        AddSetter(setter, typename Detail::Signature<Setter>::Parameters());
        return *this;
    }

    template <class Setter, class Parameter>
    void AddSetter(Setter setter, Detail::TypeList<Parameter>) {
        Last()._writer = Detail::Accessor(setter);
        Last()._write = [](const Detail::Accessor& accessor, void* target, const Value& value) {
            Detail::CallOn(accessor.Load<Setter>(), Detail::TargetAt<T>(target),
                           Detail::ArgumentFrom<Parameter>(value));
        };
    }

    template <class F, class... Parameters>
    void AddMethod(std::string_view name, F method, Detail::TypeList<Parameters...>) {
        using Result = typename Detail::Signature<F>::Result;
        constexpr bool hasResult = std::is_constructible_v<Value, Result>;
        Kit::Member& member = Add(name, MemberKind::Method, nullptr);
        if constexpr (hasResult) {
            member.ValueType = &TypeOf<Result>();
        }
        member.ParameterTypes = {&TypeOf<Parameters>()...};
        member._reader = Detail::Accessor(method);
        member._read = [](const Detail::Accessor& accessor, void* target, const Value* arguments) {
            auto call = [&]<size_t... I>(std::index_sequence<I...>) -> Result {
                return Detail::CallOn(accessor.Load<F>(), Detail::TargetAt<T>(target),
                                      Detail::ArgumentFrom<Parameters>(arguments[I])...);
            };
            if constexpr (hasResult) {
                return Value(call(std::index_sequence_for<Parameters...>()));
            } else {
                static_cast<void>(call(std::index_sequence_for<Parameters...>()));
                return Value();
            }
        };
    }
};

} // namespace Kit
