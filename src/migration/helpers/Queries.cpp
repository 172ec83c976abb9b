/*
 * Finds elements and attributes of a document, through the ElementIndex that answers for it on
 * this thread or else by walking the tree. The functions that return lists share ownership of the
 * elements, so a caller may change the document while going through the result; the ForEach
 * functions pass on elements without owning them. Searches for attributes over the document end in
 * AttributesOf, whose AttributeRefs keep a pointer to the attribute and find it anew by name once
 * attribute lists have changed.
 */
#include "migration/helpers/Queries.h"

#include "kit/text/Text.h"
#include "migration/Diagnostics.h"
#include "migration/helpers/ElementIndex.h"
#include "migration/helpers/Prefetch.h"
#include "migration/markup/Extension.h"

namespace Zemra::Zarar::Converter::Helpers {

std::string& AttributeRef::Value() const {
    // The pointer leads into the element's attribute list, which may move its entries when it
    // changes. It is used only while the change count equals the one noted when the attribute was
    // found; a change to another element's list also sends the look-up to the slower way by name.
    if (Found && ListChanges == XmlAttributeListChanges()) {
        return Found->Value;
    }
    if (std::string* value = Element->FindAttribute(Name, Position)) {
        return *value;
    }
    // Reached when the attribute has been removed or renamed since it was found; this fails with a
    // message that names the element.
    return Queries::RequireAttribute(*Element, Name);
}

namespace Queries {

ElementList AllElements(const XmlDocument& document) {
    ElementList found;
    if (ElementIndex* index = ElementIndex::For(document)) {
        found.reserve(index->AllElements().size());
        for (XmlElement* element : index->AllElements()) {
            found.push_back(element->Share());
        }
        return found;
    }
    document.GetRoot().ForEachElement([&](XmlElement& element) { found.push_back(element.Share()); });
    return found;
}

void ForEachElement(const XmlDocument& document, const std::function<void(XmlElement&)>& visit) {
    if (ElementIndex* index = ElementIndex::For(document)) {
        // The list of elements lies in one block, so the walk does not wait on each element to find the next.
        const std::vector<XmlElement*>& elements = index->AllElements();
        // The list belongs to the index. If a visit adds or removes an element and then queries
        // the document again, the list is rebuilt under this loop, so visits may change attributes
        // and texts only.
        for (size_t i = 0; i < elements.size(); ++i) {
            // With Ahead at 4, this reads the attributes of the element 8 places on and the values
            // of the one 4 places on, so elements still to come must stay alive.
            Prefetch::ForWalk(elements, i, std::identity(), true);
            visit(*elements[i]);
        }
    } else {
        document.GetRoot().ForEachElement(visit);
    }
}

void ForEachElementNamed(const XmlDocument& document, const NameList& localNames,
                         const std::function<void(XmlElement&)>& visit) {
    if (ElementIndex* index = ElementIndex::For(document)) {
        // A list of its own, chosen before the first visit: an element renamed during the visits
        // is still visited by its earlier name. The walk below tests each name only on reaching
        // the element.
        const std::vector<XmlElement*> elements = index->ElementsNamed(localNames);
        for (size_t i = 0; i < elements.size(); ++i) {
            Prefetch::ForWalk(elements, i, std::identity(), true);
            visit(*elements[i]);
        }
        return;
    }
    document.GetRoot().ForEachElement([&](XmlElement& element) {
        if (IsOneOf(element.GetLocalName(), localNames)) {
            visit(element);
        }
    });
}

ElementList Elements(const XmlDocument& document, std::string_view elementName) {
    if (ElementIndex* index = ElementIndex::For(document)) {
        return index->Elements(elementName);
    }
    ElementList found;
    document.GetRoot().ForEachElement([&](XmlElement& element) {
        if (element.GetLocalName() == elementName) {
            found.push_back(element.Share());
        }
    });
    return found;
}

ElementList Collections(const XmlDocument& document, std::string_view ownerName, const NameList& collectionNames) {
    const ElementList owners = Elements(document, ownerName);
    ElementList found;
    // Results are grouped by collection name and then by owner: two owners and the names A and B
    // give A of the first, A of the second, B of the first, B of the second. A name given twice
    // gives its collections twice.
    for (const std::string_view collectionName : collectionNames) {
        for (const XmlElementPtr& owner : owners) {
            if (XmlElement* collection = owner->FindElement(collectionName)) {
                found.push_back(collection->Share());
            }
        }
    }
    return found;
}

XmlElementPtr SingleElement(const XmlDocument& document, std::string_view elementName) {
    const ElementList found = Elements(document, elementName);
    // None is a valid answer and gives null; only a second element is an error.
    if (found.size() > 1) {
        Fail("The document holds more than one element '" + std::string(elementName) + "'.");
    }
    return found.empty() ? nullptr : found.front();
}

XmlElementPtr Engine(const XmlDocument& document) {
    return SingleElement(document, "Engine");
}

std::string EngineId(const XmlDocument& document) {
    const XmlElementPtr engine = Engine(document);
    // An engine with an empty Id is treated like a missing engine: both give the fixed name.
    return engine && !engine->GetAttribute("Id").empty() ? engine->GetAttribute("Id") : "Engine";
}

namespace {

/// The attributes that `accepts` takes, element by element, asking ahead for what is read next.
std::vector<AttributeRef> AttributesOf(std::span<XmlElement* const> elements,
                                       const std::function<bool(const XmlAttribute&)>& accepts) {
    std::vector<AttributeRef> found;
    // Noted before the walk, so that a list changed at any time after this makes Value() search by
    // name rather than follow an outdated pointer.
    const uint64_t listChanges = XmlAttributeListChanges();
    for (size_t i = 0; i < elements.size(); ++i) {
        Prefetch::ForWalk(elements, i, std::identity(), true);
        XmlElement& element = *elements[i];
        const std::span<const XmlAttribute> attributes = element.GetAttributes();
        for (size_t position = 0; position < attributes.size(); ++position) {
            if (accepts(attributes[position])) {
                // The element is not const; only the list it shows is, so that its names change through it.
                found.push_back({element.Share(), attributes[position].Name, position,
                                 const_cast<XmlAttribute*>(&attributes[position]), listChanges});
            }
        }
    }
    return found;
}

} // namespace

std::vector<AttributeRef> AttributesWhere(const XmlDocument& document,
                                          const std::function<bool(const XmlAttribute&)>& accepts) {
    if (ElementIndex* index = ElementIndex::For(document)) {
        return AttributesOf(index->AllElements(), accepts);
    }
    // Gathered first so that this way too has a list to ask ahead in.
    std::vector<XmlElement*> elements;
    document.GetRoot().ForEachElement([&elements](XmlElement& element) { elements.push_back(&element); });
    return AttributesOf(elements, accepts);
}

std::vector<AttributeRef> AllAttributes(const XmlDocument& document) {
    return AttributesWhere(document, [](const XmlAttribute&) { return true; });
}

/// The attributes that `accepts` takes, of the elements that hold one of the local names: from the index's lists
/// where there is one, so that the elements without them are not read.
std::vector<AttributeRef> AttributesOfHolders(const XmlDocument& document, const NameList& localNames,
                                              const std::function<bool(const XmlAttribute&)>& accepts) {
    ElementIndex* index = ElementIndex::For(document);
    if (!index) {
        return AttributesWhere(document, accepts);
    }
    // The index may list elements that have lost the attribute, and those listed hold other
    // attributes too, so `accepts` must test the name itself. The temporary list lives until the
    // call returns, as long as the span needs it.
    return AttributesOf(index->AttributeHolders(localNames), accepts);
}

std::vector<AttributeRef> Attributes(const XmlDocument& document, std::string_view attributeName) {
    return AttributesOfHolders(document, {attributeName}, [attributeName](const XmlAttribute& attribute) {
        // The test of the ending is a quick refusal before the name is split. It is not enough
        // alone: for "Id" it lets "ItemId" through, which the local name then rules out, while
        // "x:Id" passes both.
        return attribute.Name.ends_with(attributeName) && XmlLocalName(attribute.Name) == attributeName;
    });
}

std::vector<AttributeRef> AttributesNamed(const XmlDocument& document, const NameList& attributeNames) {
    NameList localNames;
    localNames.reserve(attributeNames.size());
    for (const std::string_view name : attributeNames) {
        // The index knows local names only, so prefixes are dropped for the search and the full
        // names compared afterwards: "x:Name" looks through the holders of Name but does not
        // accept a plain "Name".
        localNames.push_back(XmlLocalName(name));
    }
    return AttributesOfHolders(document, localNames,
                               [&](const XmlAttribute& attribute) { return IsOneOf(attribute.Name, attributeNames); });
}

std::vector<AttributeRef> AttributesContaining(const XmlDocument& document, std::string_view text) {
    // No index is kept by value, so every attribute in the document is tested.
    return AttributesWhere(document,
                           [text](const XmlAttribute& attribute) { return Text::Contains(attribute.Value, text); });
}

std::vector<AttributeRef> AttributesWithExtension(const XmlDocument& document, std::string_view extensionName) {
    namespace ExtensionParser = Extensions::ExtensionParser;
    return AttributesWhere(document, [extensionName](const XmlAttribute& attribute) {
        // These two names are left out even when their value has the form of an extension. Both
        // tests come before the parser, which runs only on values that pass them.
        if (!ExtensionParser::IsExtension(attribute.Value) || IsOneOf(attribute.Name, {"Format", "ItemId"})) {
            return false;
        }
        // An empty extensionName accepts every extension.
        return ExtensionParser::Parse(attribute.Value).Name == extensionName || extensionName.empty();
    });
}

ElementsByValue NonVoiceElementsBy(const XmlDocument& document, std::string_view attributeName) {
    ElementsByValue elements;
    // Elements that share a value are listed under it in document order, so more than one entry
    // means the value is not unique. Empty values are left out, since they identify nothing.
    for (const AttributeRef& attribute : Attributes(document, attributeName)) {
        if (!attribute.Value().empty() && attribute.Element->GetName() != "Voice") {
            elements[attribute.Value()].push_back(attribute.Element);
        }
    }
    return elements;
}

IdCounts CountIds(const XmlDocument& document) {
    IdCounts counts;
    for (const AttributeRef& id : Attributes(document, "Id")) {
        // A count above 1 marks a duplicate. Empty ids are counted as well, and so are those of
        // Voice elements, unlike in NonVoiceElementsBy.
        ++counts[id.Value()];
    }
    return counts;
}

std::optional<std::string> GetId(const XmlElement& element) {
    const std::string* id = element.FindAttribute("Id");
    // A missing Id gives nullopt, while an empty one gives an empty string.
    return id ? std::optional(*id) : std::nullopt;
}

bool HasAttribute(const XmlElement& element, std::string_view name) {
    return element.HasAttribute(name);
}

std::string& RequireAttribute(XmlElement& element, std::string_view name) {
    std::string* value = element.FindAttribute(name);
    if (!value) {
        Fail("The attribute '" + std::string(name) + "' is missing on " + BareText(element) + ".");
    }
    // The reference leads into the element's attribute list, so take it again after attributes are
    // added or removed.
    return *value;
}

std::string_view ParentName(const XmlElement& element) {
    // Empty for the root, so callers can compare the name without testing for a parent.
    return element.GetParent() ? element.GetParent()->GetLocalName() : "";
}

bool IsCurrentElementContainer(const XmlElement& element) {
    const std::string* type = element.GetName() == "CurrentElement" ? element.FindSchemaType() : nullptr;
    return type && *type == "ContainerModel";
}

std::string BareText(const XmlElement& element) {
    // The clone leaves out the content, so a message shows the element itself without everything
    // below it.
    return element.CloneWithoutContent()->ToString();
}

bool IsInBraces(std::string_view value) {
    // Only the two ends are tested: "{}" and "{A} and {B}" pass, an empty value and a lone "{" do
    // not.
    return value.starts_with('{') && value.ends_with('}');
}

} // namespace Queries
} // namespace Zemra::Zarar::Converter::Helpers
