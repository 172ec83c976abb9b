#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "kit/object/Object.h"
#include "kit/text/OptionalText.h"

namespace Kit {

class Member;
class Value;

enum class TypeKind : uint8_t { Primitive, Enum, Struct, Class, Interface };

/// The enumerators of an ENUM as they were written.
struct EnumText {
    const char* Enumerators = "";
    bool IsFlags = false;
};

struct Enumerator {
    std::string Name;
    int64_t Number;
};

/// What a Value needs to know to hold a plain struct.
struct StructOperations {
    bool (*Equals)(const void* first, const void* second) = nullptr;
    std::string (*ToString)(const void* instance) = nullptr;
    Value (*Parse)(std::string_view text) = nullptr;
    Value (*MakeDefault)() = nullptr;
};

/// The one description of a class, interface, enumeration or value type: names, ancestry and members.
/// There is one instance for each type, so types compare by address. A description is read from the
/// type's Describe function at first need, which lets types refer to each other freely.
class Type {
public:
    using Describer = void (*)(Type&);

    Type(TypeKind kind, const std::type_info& native, const Type* base, Describer describer);
    Type(const std::type_info& native, const char* name, const char* fullName);
    Type(const std::type_info& native, EnumText text);
    Type(const std::type_info& native, StructOperations operations, Describer describer);
    Type(const Type&) = delete;

    /// The registered type with this dotted full name.
    static Ptr<const Type> Find(std::string_view fullName);
    /// The first registered type with this simple name that is a `base`.
    static Ptr<const Type> FindByName(std::string_view name, const Type& base);
    /// In order of registration.
    static std::span<const Type* const> GetRegistered();

    TypeKind GetKind() const { return _kind; }
    bool IsEnum() const { return _kind == TypeKind::Enum; }
    bool IsObjectType() const { return _kind == TypeKind::Class || _kind == TypeKind::Interface; }
    /// True for objects, lists, texts and types.
    bool IsNullable() const;

    /// "Container", "BaseCollection[Element]", "Single", "String[]".
    const std::string& GetName() const;
    /// "Zemra.Zarar.ViewModels.Container": the C++ name with dots, unless Describe gives another.
    const std::string& GetFullName() const;

    Ptr<const Type> GetBase() const { return _base; }
    /// Those that this type itself lists.
    std::span<const Type* const> GetInterfaces() const;
    /// Whether a value of this type is also one of `other`. Every type is an Object.
    bool IsA(const Type& other) const;
    bool IsInstance(const Value& value) const;
    /// What a list or collection holds; inherited from the base class.
    Ptr<const Type> GetItemType() const;

    /// The members of the most basic class first, then those of each subclass, then those known only from an interface.
    std::span<const Member* const> GetMembers() const;
    /// Those that this type itself describes.
    std::span<const Member* const> GetOwnMembers() const;
    /// The most derived member of that name.
    Ptr<const Member> FindMember(std::string_view name) const;
    /// The name of the root element when an instance is a whole document; the simple name unless described.
    const std::string& GetXmlRootName() const;

    /// Null for nullable types, otherwise the type's zero.
    Value GetDefaultValue() const;
    /// True for a registered class whose Init takes no arguments, and for lists.
    bool CanCreate() const;
    /// A new instance that is allocated but whose Init has not run, for callers that must set it up first.
    Ref<Object> Allocate() const;
    Ref<Object> Create() const;
    /// A new object with the same field values. Only for registered classes that declare `IsCopyable`.
    Ref<Object> Copy(const Object& original) const;

    bool IsFlags() const { return _enumText.IsFlags; }
    /// In order of value.
    std::span<const Enumerator> GetEnumerators() const;
    /// The enumerator's name, "A, B" for flags, or the number when it has no name.
    std::string FormatEnum(int64_t number) const;
    /// Reads what FormatEnum writes.
    std::optional<int64_t> ParseEnum(std::string_view text, bool ignoreCase = false) const;

    const StructOperations& GetStructOperations() const { return _structOperations; }

    bool operator==(const Type& other) const { return this == &other; }

    struct Factory {
        Ref<Object> (*Allocate)() = nullptr;
        void (*Init)(Object&) = nullptr;
        Ref<Object> (*Copy)(const Object&) = nullptr;
    };
    /// Use RegisterType.
    void Register(Factory factory) const;

private:
    friend class TypeBuilderBase;
    friend bool Detail::IsInstanceOf(const Object& object, const Type& type);
    struct Description;

    Description& Described() const;
    Description& Indexed() const;
    bool DerivesFrom(const Type& other) const;

    TypeKind _kind;
    int _depth = 0;
    const std::type_info* _native;
    const Type* _base = nullptr;
    Describer _describer = nullptr;
    EnumText _enumText;
    StructOperations _structOperations;
    mutable Factory _factory;
    mutable bool _isRegistered = false;
    // Never freed, so that a type stays usable while other statics are destroyed.
    mutable Description* _description = nullptr;
};

/// The C++ name with dots for "::" and square brackets for angle brackets.
std::string DottedNameOf(const std::type_info& native);
/// A dotted name without its namespaces, also inside brackets.
std::string SimpleNameOf(std::string_view dottedName);

template <class T>
class Array;

namespace Detail {

template <class T>
inline constexpr bool IsOptional = false;
template <class T>
inline constexpr bool IsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool IsVector = false;
template <class T>
inline constexpr bool IsVector<std::vector<T>> = true;

template <class T>
concept StructType = std::is_same_v<typename T::ValueTypeTag, T>;

template <class T>
concept ObjectType = std::is_polymorphic_v<T> && !std::is_base_of_v<std::exception, T> && !StructType<T>;

/// T without the handle around it.
template <class T>
struct Unwrap {
    using Result = T;
};
template <Handle H>
struct Unwrap<H> {
    using Result = std::remove_const_t<typename H::Target>;
};

const Type& BoolType();
const Type& IntType();
const Type& LongType();
const Type& FloatType();
const Type& DoubleType();
const Type& TextType();
const Type& TypeType();

template <class T>
void RunDescribe(Type& type) {
    if constexpr (requires(TypeBuilder<T>& builder) { T::Describe(builder); }) {
        TypeBuilder<T> builder(type);
        T::Describe(builder);
    }
}

template <class T>
StructOperations StructOperationsOf();

template <class T>
const Type& UniqueTypeOf() {
    if constexpr (std::is_enum_v<T>) {
        if constexpr (requires { DescribeEnum(T{}); }) {
            static const Type type(typeid(T), DescribeEnum(T{}));
            return type;
        } else {
            static const Type type(typeid(T), EnumText{});
            return type;
        }
    } else if constexpr (StructType<T>) {
        static const Type type(typeid(T), StructOperationsOf<T>(), &RunDescribe<T>);
        return type;
    } else {
        static_assert(std::is_polymorphic_v<T>, "A plain struct needs VALUE_TYPE to have a Type.");
        static const Type type(TypeKind::Interface, typeid(T), nullptr, &RunDescribe<T>);
        return type;
    }
}

} // namespace Detail

/// The Type of T. Handles, pointers and optionals have the type of what they hold, a vector that of an Array,
/// and Value that of Object.
template <class Declared>
const Type& TypeOf() {
    using T = std::remove_cvref_t<Declared>;
    if constexpr (std::is_same_v<T, bool>) {
        return Detail::BoolType();
    } else if constexpr (std::is_integral_v<T>) {
        return sizeof(T) <= sizeof(int32_t) ? Detail::IntType() : Detail::LongType();
    } else if constexpr (std::is_same_v<T, float>) {
        return Detail::FloatType();
    } else if constexpr (std::is_same_v<T, double>) {
        return Detail::DoubleType();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return Detail::TextType();
    } else if constexpr (std::is_same_v<T, Type>) {
        return Detail::TypeType();
    } else if constexpr (std::is_same_v<T, Value>) {
        return Object::StaticType();
    } else if constexpr (std::is_pointer_v<T>) {
        return TypeOf<std::remove_pointer_t<T>>();
    } else if constexpr (Detail::Handle<T>) {
        return TypeOf<typename T::Target>();
    } else if constexpr (Detail::IsOptional<T>) {
        return TypeOf<typename T::value_type>();
    } else if constexpr (std::is_same_v<T, OptionalText>) {
        return Detail::TextType();
    } else if constexpr (Detail::IsVector<T>) {
        return Array<typename Detail::Unwrap<typename T::value_type>::Result>::StaticType();
    } else if constexpr (std::is_base_of_v<Object, T>) {
        static_assert(Detail::DescribedClass<T>, "A class needs OBJECT or PLAIN_OBJECT to have a Type.");
        return T::StaticType();
    } else {
        return Detail::UniqueTypeOf<T>();
    }
}

/// Lets each of the types be found by name and, where its Init takes no arguments, be created from its Type.
template <class T, class... More>
void RegisterType() {
    Type::Factory factory;
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T>) {
        if constexpr (requires(T& object) { object.Init(); }) {
            factory.Allocate = [] { return Ref<Object>(Adopt(new T())); };
            factory.Init = [](Object& object) { static_cast<T&>(object).Init(); };
        }
        if constexpr (requires { T::IsCopyable; }) {
            factory.Copy = [](const Object& source) {
                return Ref<Object>(Adopt(new T(static_cast<const T&>(source))));
            };
        }
    }
    TypeOf<T>().Register(factory);
    (RegisterType<More>(), ...);
}

/// Whether every bit of `flag` is set.
template <class E>
    requires std::is_enum_v<E>
constexpr bool HasFlag(E flags, E flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) == static_cast<int>(flag);
}

} // namespace Kit

#define KIT_CLASS(Name, describer, ...)                                                                       \
public:                                                                                                       \
    using Self = Name;                                                                                        \
    using Super = __VA_ARGS__;                                                                                \
    static const ::Kit::Type& StaticType() {                                                                  \
        static const ::Kit::Type type(::Kit::TypeKind::Class, typeid(Self), &Super::StaticType(), describer); \
        return type;                                                                                          \
    }                                                                                                         \
    const ::Kit::Type& RuntimeType() const override {                                                         \
        return StaticType();                                                                                  \
    }

/// Opens a class that has a Type and lists its members in `Describe`. The second argument is its base class.
#define OBJECT(Class, ...)                                 \
    KIT_CLASS(Class, &Self::RunOwnDescribe, __VA_ARGS__)   \
    static void Describe(::Kit::TypeBuilder<Class>& type); \
                                                           \
private:                                                   \
    static void RunOwnDescribe(::Kit::Type& type) {        \
        ::Kit::TypeBuilder<Class> builder(type);           \
        Describe(builder);                                 \
    }

/// Opens a class that has a Type but no members to describe.
#define PLAIN_OBJECT(Class, ...)           \
    KIT_CLASS(Class, nullptr, __VA_ARGS__) \
private:

/// Lets a plain struct travel in a Value. Its `==`, `ToString()`, `static Parse(text)` and `static Describe` are
/// used where it has them.
#define VALUE_TYPE(Struct) using ValueTypeTag = Struct;

#define KIT_ENUM(specifier, isFlags, Name, ...)                     \
    enum class Name { __VA_ARGS__ };                                \
    [[maybe_unused]] specifier ::Kit::EnumText DescribeEnum(Name) { \
        return {#__VA_ARGS__, isFlags};                             \
    }                                                               \
    static_assert(true)

/// Declares an enum class whose names are known at run time: `ENUM(Phase, Solid, Liquid, Gas = 4);`.
/// A value is an integer, an earlier name, `a << b`, or several of those joined by `|`.
#define ENUM(Name, ...) KIT_ENUM(constexpr, false, Name, __VA_ARGS__)

/// An ENUM inside a class.
#define NESTED_ENUM(Name, ...) KIT_ENUM(friend constexpr, false, Name, __VA_ARGS__)

/// An ENUM whose values are bits, with the bit operators.
#define FLAGS(Name, ...)                                                     \
    KIT_ENUM(constexpr, true, Name, __VA_ARGS__);                            \
    [[maybe_unused]] constexpr Name operator|(Name a, Name b) {              \
        return static_cast<Name>(static_cast<int>(a) | static_cast<int>(b)); \
    }                                                                        \
    [[maybe_unused]] constexpr Name operator&(Name a, Name b) {              \
        return static_cast<Name>(static_cast<int>(a) & static_cast<int>(b)); \
    }                                                                        \
    [[maybe_unused]] constexpr Name operator~(Name a) {                      \
        return static_cast<Name>(~static_cast<int>(a));                      \
    }                                                                        \
    [[maybe_unused]] constexpr Name& operator|=(Name& a, Name b) {           \
        return a = a | b;                                                    \
    }                                                                        \
    [[maybe_unused]] constexpr Name& operator&=(Name& a, Name b) {           \
        return a = a & b;                                                    \
    }                                                                        \
    static_assert(true)
