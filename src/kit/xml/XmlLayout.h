#pragma once

#include "kit/object/Member.h"

#include <unordered_map>

namespace Kit {

/// The XML mapping of one class with all its bases, arranged for reading and writing. It is worked out once.
class XmlLayout {
public:
    /// A member that is written as an attribute or as the element's text.
    struct Scalar {
        const Member* Field;
        /// The text of the value at which it is omitted.
        std::optional<std::string> OmittedText;
        /// What an attribute's value follows in a start tag: a blank, its name, "=" and the quote.
        std::string AttributeStart;
    };

    /// What a child element of some name is read into.
    struct Child {
        const Member* Field;
        /// The class that the name stands for; null for the wrapper of a list.
        const Type* ElementType;
    };

    static const XmlLayout& Of(const Type& type);

    /// The class of that simple name among those that a document with this root can hold, if it is a `base`.
    static Ptr<const Type> FindKnownType(const Type& root, std::string_view name, const Type& base);

    std::vector<Scalar> Attributes;
    std::optional<Scalar> Content;
    std::vector<const Member*> Children;
    std::unordered_map<std::string_view, const Member*> AttributesByName;
    std::unordered_map<std::string_view, Child> ChildrenByName;

private:
    explicit XmlLayout(const Type& type);

    void Add(const Member& member);
    void CollectKnownTypes(const Type& type) const;

    mutable std::vector<const Type*> _knownTypes;
};

/// The text of a number, truth value, enumeration, date or other value type in a document.
std::string ToXmlText(const Value& value);
std::string ToXmlText(const Member& member, const Value& value);

Value FromXmlText(const Type& type, std::string_view text);
Value FromXmlText(const Member& member, std::string_view text);

} // namespace Kit
