/*
 * Runs table-driven attribute changes over a document. Each step hands a list of local names to a
 * shared query and edits the elements that it finds. The renames and the default-value changes
 * then compare the full name, prefix included, while the plain removal goes by local name alone.
 * These steps always report success, so a failure can only come as an exception.
 */
#include "migration/helpers/AttributeScripts.h"

namespace Zemra::Zarar::Converter::Helpers {
namespace {

void RemoveEach(XmlElement& element, const NameList& attributeNames) {
    for (const std::string_view name : attributeNames) {
        element.RemoveAttribute(name);
    }
}

} // namespace

RenameElementAttribute::RenameElementAttribute(const Renames& renames) {
    for (const AttributeRenaming::RenameAttributeInfo& rename : renames) {
        // The first rename for an element name wins; a later one for the same name is ignored, and
        // its local name is not listed twice.
        if (_renames.emplace(rename.ElementName, rename).second) {
            _localNames.push_back(XmlLocalName(rename.ElementName));
        }
    }
}

bool RenameElementAttribute::Execute(XmlDocument& document, const std::string& /*name*/) {
    Queries::ForEachElementNamed(document, _localNames, [this](XmlElement& element) {
        // The query goes by local name, so with a table entry for "x:Item" a plain "Item" is
        // visited too; this lookup leaves it untouched.
        if (const auto entry = _renames.find(element.GetName()); entry != _renames.end()) {
            element.RenameAttribute(entry->second.CurrentAttributeName, entry->second.NewAttributeName);
        }
    });
    return true;
}

// The local names of both tables go into one list, so a single pass over the document serves
// additions and removals.
UpdateAttributesValuesAccordingToNewDefaultValuesBase::UpdateAttributesValuesAccordingToNewDefaultValuesBase(
    std::vector<Addition> attributesToAdd, std::vector<Removal> attributesToRemove)
    : _attributesToAdd(std::move(attributesToAdd)), _attributesToRemove(std::move(attributesToRemove)) {
    for (const Addition& addition : _attributesToAdd) {
        for (const std::string_view name : addition.ElementNames) {
            _localNames.push_back(XmlLocalName(name));
        }
    }
    for (const Removal& removal : _attributesToRemove) {
        for (const std::string_view name : removal.ElementNames) {
            _localNames.push_back(XmlLocalName(name));
        }
    }
}

bool UpdateAttributesValuesAccordingToNewDefaultValuesBase::Execute(XmlDocument& document,
                                                                    const std::string& /*name*/) {
    Queries::ForEachElementNamed(document, _localNames, [this](XmlElement& element) {
        // Additions come first, so an attribute that both tables name for an element ends up
        // removed.
        AddAttributes(element);
        RemoveAttributes(element);
    });
    return true;
}

void UpdateAttributesValuesAccordingToNewDefaultValuesBase::AddAttributes(XmlElement& element) const {
    for (const Addition& addition : _attributesToAdd) {
        if (IsOneOf(element.GetName(), addition.ElementNames)) {
            for (const auto& [name, value] : addition.Attributes) {
                // An element may match several additions. The first value given for an attribute
                // stays, as does one that the document already had.
                Operations::AddAttributeIfMissing(element, name, std::string(value));
            }
        }
    }
}

void UpdateAttributesValuesAccordingToNewDefaultValuesBase::RemoveAttributes(XmlElement& element) const {
    for (const Removal& removal : _attributesToRemove) {
        if (IsOneOf(element.GetName(), removal.ElementNames)) {
            RemoveEach(element, removal.AttributeNames);
        }
    }
}

RemoveAttributesFromElementsScript::RemoveAttributesFromElementsScript(NameList elementNames, NameList attributeNames)
    : _elementNames(std::move(elementNames)), _attributeNames(std::move(attributeNames)) {}

bool RemoveAttributesFromElementsScript::Execute(XmlDocument& document, const std::string& /*name*/) {
    // Both lists come through virtual getters, so a derived class can replace either, and can
    // choose the attributes by the element's local name.
    Queries::ForEachElementNamed(document, GetElementNames(), [&](XmlElement& element) {
        RemoveEach(element, GetAttributeNames(element.GetLocalName()));
    });
    return true;
}

} // namespace Zemra::Zarar::Converter::Helpers
