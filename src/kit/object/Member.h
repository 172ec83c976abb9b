#pragma once

#include <any>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kit/object/Type.h"
#include "kit/object/Value.h"

namespace Kit {

/// The kit's view of a registered property; the property system derives its descriptor from it.
class PropertyDescriptor {
public:
    /// Called once, when `owner` is described.
    virtual void Bind(std::string_view name, const Type& owner) const = 0;
    virtual const Type& GetValueType() const = 0;
    virtual Value Read(Object& target) const = 0;
    virtual void Write(Object& target, const Value& value) const = 0;

protected:
    ~PropertyDescriptor() = default;
};

enum class MemberKind : uint8_t {
    /// A registered property, which notifies of its changes.
    Property,
    /// A plain value that is only looked up by name: by bindings, setters and the authoring link.
    Plain,
    /// Part of the object's stored state: what copies carry and what content authors.
    Field,
    Method,
};

class ListBase;

enum class XmlKind : uint8_t { None, Attribute, Element, List, Repeated, Text };

/// How a field appears in the XML form of its object.
struct XmlMapping {
    struct Item {
        std::string Name;
        const Type* ItemType;
    };

    XmlKind Kind = XmlKind::None;
    std::string Name;
    /// The field is not written while it holds this value.
    std::optional<Value> OmittedAt;
    /// The element names that a list accepts. An element that has some is named after the class of its object.
    std::vector<Item> Items;
    /// Decides from the owner and the field's value that the field is not written.
    bool (*IsOmitted)(const Object& owner, const Value& value) = nullptr;
    /// A text form of its own, in place of that of the field's type.
    std::string (*Write)(const Value& value) = nullptr;
    Value (*Read)(std::string_view text) = nullptr;
    /// Asks the owner whether a field that is not null is written.
    bool (Object::*IsWritten)() const = nullptr;
    /// Asks the owner for the list to write in place of the field's own.
    Ref<ListBase> (Object::*ListToWrite)() const = nullptr;
    /// Set where the field is a plain optional text, which can then be read and written without a copy.
    OptionalText Object::* TextField = nullptr;
};

using XmlItems = std::span<const XmlMapping::Item>;

/// The element name that stands for a class. Also registers the class, so that it can be created.
template <class T>
XmlMapping::Item XmlItem(std::string_view name) {
    RegisterType<T>();
    return {std::string(name), &TypeOf<T>()};
}

namespace Detail {

/// Room for a pointer to a member, so that one thunk serves all members of one signature.
struct Accessor {
    Accessor() = default;
    template <class F>
    explicit Accessor(F function) {
        static_assert(sizeof(F) <= sizeof(Bytes) && std::is_trivially_copyable_v<F>, "A lambda must not capture here.");
        if constexpr (!std::is_empty_v<F>) {
            std::memcpy(Bytes, &function, sizeof(F));
        }
    }

    template <class F>
    F Load() const {
        F function{};
        if constexpr (!std::is_empty_v<F>) {
            std::memcpy(&function, Bytes, sizeof(F));
        }
        return function;
    }

    char Bytes[16]{};
};

} // namespace Detail

/// One named member of a Type. A target is the object (or, in a Value, the struct) that has the member.
class Member {
public:
    std::string Name;
    MemberKind Kind = MemberKind::Plain;
    const Type* DeclaringType = nullptr;
    /// The declared type; for a method that of its result, or null.
    const Type* ValueType = nullptr;
    /// Whether the member is a Weak handle: something the object points at rather than owns.
    bool IsWeak = false;
    std::vector<const Type*> ParameterTypes;
    const PropertyDescriptor* Property = nullptr;
    XmlMapping Xml;
    /// Marks that modules attach with TypeBuilder::With.
    std::vector<std::any> Marks;

    bool IsMethod() const { return Kind == MemberKind::Method; }
    bool CanWrite() const { return Property || _write; }

    Value Get(const Value& target) const;
    /// For loops over the members of `target`'s own type. Not for methods and registered properties.
    Value GetUnchecked(const Object& target) const { return _read(_reader, const_cast<Object*>(&target), nullptr); }
    void Set(Object& target, const Value& value) const;
    /// For a writable member of `target`'s own type that is not a registered property: the write alone, without
    /// holding the target or checking its type, which would read an object that is otherwise only written.
    void SetUnchecked(Object& target, const Value& value) const { _write(_writer, &target, value); }
    /// Changes the struct that `target` holds, or the object that it points to.
    void SetIn(Value& target, const Value& value) const;
    Value Invoke(Object& target, std::span<const Value> arguments = {}) const;

    template <class Mark>
    const Mark* FindMark() const {
        for (const std::any& mark : Marks) {
            if (const Mark* found = std::any_cast<Mark>(&mark)) {
                return found;
            }
        }
        return nullptr;
    }

private:
    template <class T>
    friend class TypeBuilder;

    void CheckTarget(const Value& target) const;

    Detail::Accessor _reader;
    Detail::Accessor _writer;
    Value (*_read)(const Detail::Accessor&, void* target, const Value* arguments) = nullptr;
    void (*_write)(const Detail::Accessor&, void* target, const Value& value) = nullptr;
};

} // namespace Kit
