#pragma once

#include "kit/object/Type.h"

#include <functional>

namespace Kit {

class XmlElement;
struct XmlAttribute;

/// Reads and writes objects as XML, by the mapping in their `Describe` tables.
///
/// Members are written from the most basic class down, attributes before child elements. One that is null, or
/// holds the value at which it is omitted, is left out. A subclass that describes an inherited member again
/// changes its mapping but not its place. An object of a subclass of the declared class carries `xsi:type`.
/// On reading, a member that the document lacks keeps its initial value, and what no member names is ignored.
class XmlSerializer {
public:
    /// Also registers T, so that it can be created.
    template <class T>
    static XmlSerializer For(std::string rootName = {}) {
        RegisterType<T>();
        return XmlSerializer(TypeOf<T>(), std::move(rootName));
    }

    /// Without a root name, that of the type holds.
    explicit XmlSerializer(const Type& type, std::string rootName = {});

    /// Null for a root marked `xsi:nil`. Throws XmlException, naming element, attribute and line, for a root of
    /// another name or a value that cannot be read.
    Ref<Object> Deserialize(const XmlElement& root) const;
    Ref<Object> Deserialize(std::string_view text) const;

    /// Told of what reading ignores: an attribute that no member names (with the element that bears it), an
    /// element that no member or list item names (with a null attribute), or the text between the tags of an element
    /// that reads none (as an attribute with an empty name, whose value is the text). Namespaced attributes belong to
    /// other vocabularies and are not told.
    using IgnoredListener = std::function<void(const XmlElement& element, const XmlAttribute* attribute)>;
    /// Told of each object made, with the element that it was read from.
    using MadeListener = std::function<void(Object& object, const XmlElement& element)>;
    Ref<Object> Deserialize(const XmlElement& root, const IgnoredListener& ignored,
                            const MadeListener& made = {}) const;

    /// An indented UTF-8 document with its declaration. Throws InvalidOperationException rather than write what
    /// could not be read back.
    std::string Serialize(const Object& object) const;

private:
    const Type* _type;
    std::string _rootName;
};

} // namespace Kit
