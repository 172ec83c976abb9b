#pragma once

#include "kit/Kit.h"
#include "kit/xml/XmlDocument.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace Zemra::Zarar::Converter::Helpers {

using ElementList = std::vector<XmlElementPtr>;
using ElementsByValue = std::unordered_map<std::string, ElementList>;
using IdCounts = std::unordered_map<std::string, int>;
using NameList = std::vector<std::string_view>;

inline bool IsOneOf(std::string_view name, std::span<const std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

inline bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

/// An attribute that a query found, with the element that holds it.
struct AttributeRef {
    XmlElementPtr Element;
    std::string Name;
    /// Where among the element's attributes it stood when it was found: looked at first, so that the value is found
    /// without reading the attributes before it.
    size_t Position = 0;
    /// The attribute as it was found, and the count of changes to lists of attributes then: while that count stands
    /// still, it is where it was, and is read there without reading the element.
    XmlAttribute* Found = nullptr;
    uint64_t ListChanges = 0;

    /// The present value, to read or change. Fails once the attribute is gone.
    std::string& Value() const;
    void Remove() const { Element->RemoveAttribute(Name); }
};

/// Searches over a whole document, root included. Lists are snapshots in document order.
namespace Queries {

ElementList AllElements(const XmlDocument& document);
/// Calls `visit` for every element, root included, in document order. The visitor may change attributes and texts,
/// but put in, take out or move no element.
void ForEachElement(const XmlDocument& document, const std::function<void(XmlElement&)>& visit);
/// The same for the elements whose local name is one of the names.
void ForEachElementNamed(const XmlDocument& document, const NameList& localNames,
                         const std::function<void(XmlElement&)>& visit);
ElementList Elements(const XmlDocument& document, std::string_view elementName);
/// For each collection name in turn, the first child of that name of every owner.
ElementList Collections(const XmlDocument& document, std::string_view ownerName, const NameList& collectionNames);
/// Null when there is none; fails when there are several.
XmlElementPtr SingleElement(const XmlDocument& document, std::string_view elementName);
XmlElementPtr Engine(const XmlDocument& document);
/// "Engine" unless the document says otherwise.
std::string EngineId(const XmlDocument& document);

std::vector<AttributeRef> AttributesWhere(const XmlDocument& document,
                                          const std::function<bool(const XmlAttribute&)>& accepts);
std::vector<AttributeRef> AllAttributes(const XmlDocument& document);
std::vector<AttributeRef> Attributes(const XmlDocument& document, std::string_view attributeName);
std::vector<AttributeRef> AttributesNamed(const XmlDocument& document, const NameList& attributeNames);
std::vector<AttributeRef> AttributesContaining(const XmlDocument& document, std::string_view text);
/// The attributes, other than "Format" and "ItemId", that hold an extension of the given name, or of
/// any known name for the empty one. Fails on any malformed extension.
std::vector<AttributeRef> AttributesWithExtension(const XmlDocument& document, std::string_view extensionName);
/// The elements, other than voices, by each non-empty value of the attribute.
ElementsByValue NonVoiceElementsBy(const XmlDocument& document, std::string_view attributeName);
/// How many elements carry each "Id".
IdCounts CountIds(const XmlDocument& document);

std::optional<std::string> GetId(const XmlElement& element);
bool HasAttribute(const XmlElement& element, std::string_view name);
/// Fails when the attribute is missing.
std::string& RequireAttribute(XmlElement& element, std::string_view name);
/// The empty text for an element without a parent.
std::string_view ParentName(const XmlElement& element);
/// True for a "CurrentElement" that was saved as a container.
bool IsCurrentElementContainer(const XmlElement& element);
/// The element without its content, for messages.
std::string BareText(const XmlElement& element);
bool IsInBraces(std::string_view value);

} // namespace Queries

namespace GameObjectIdToElementIdMapCreator {

/// The elements, other than voices, by their "GameObjectId".
inline ElementsByValue Create(const XmlDocument& document) {
    return Queries::NonVoiceElementsBy(document, "GameObjectId");
}

} // namespace GameObjectIdToElementIdMapCreator
} // namespace Zemra::Zarar::Converter::Helpers
