/*
 * Edits attributes, element names and values in place. The edits that span a document first take a
 * finished list from Queries and then write through it, so a change cannot disturb the search that
 * led to it. RenameAttributes builds on the others: it moves the attributes themselves, then
 * corrects the values in braces that mention them.
 */
#include "migration/helpers/Operations.h"

#include "kit/Guid.h"
#include "kit/text/Text.h"
#include "migration/Diagnostics.h"

namespace Zemra::Zarar::Converter::Helpers {
namespace Operations {

void AddAttribute(XmlElement& element, std::string_view name, std::string value) {
    if (element.HasAttribute(name)) {
        Fail("Element already has attribute: " + std::string(name));
    }
    element.AddAttribute(name, std::move(value));
}

void AddAttributeIfMissing(XmlElement& element, std::string_view name, std::string value) {
    if (!element.HasAttribute(name)) {
        element.AddAttribute(name, std::move(value));
    }
}

void MoveAttribute(XmlElement& element, std::string_view name, std::string_view newName) {
    // The old attribute goes first, so a move to the same name does not collide with itself. If
    // the new name is already taken, AddAttribute fails when the old attribute is already gone.
    if (std::optional<std::string> value = element.RemoveAttribute(name)) {
        AddAttribute(element, newName, std::move(*value));
    }
}

void RenameElements(const XmlDocument& document, std::string_view name, std::string_view newName) {
    for (const XmlElementPtr& element : Queries::Elements(document, name)) {
        element->SetName(newName);
    }
}

void ReplaceAll(std::string& value, std::string_view text, std::string_view replacement) {
    if (Text::Contains(value, text)) {
        value = Text::Replace(value, text, replacement);
    }
}

void ReplaceInAllValues(const XmlDocument& document, std::string_view text, std::string_view replacement) {
    for (const AttributeRef& attribute : Queries::AttributesContaining(document, text)) {
        ReplaceAll(attribute.Value(), text, replacement);
    }
}

void MapValue(std::string& value, std::initializer_list<std::pair<std::string_view, std::string_view>> replacements) {
    for (const auto& [oldValue, newValue] : replacements) {
        if (value == oldValue) {
            value = newValue;
            // Stopping at the first match lets pairs swap values: with a to b and b to a, "a"
            // becomes "b" and is not turned back.
            return;
        }
    }
}

void RewriteBindings(const XmlDocument& document,
                     const std::function<bool(Extensions::Extension&, const AttributeRef&)>& rewrite) {
    for (const AttributeRef& attribute : Queries::AttributesWithExtension(document, "Binding")) {
        Extensions::Extension binding = Extensions::ExtensionParser::Parse(attribute.Value());
        if (rewrite(binding, attribute)) {
            // The value is looked up again after the callback, which may therefore add or remove
            // other attributes of the element, but must leave this one in place.
            attribute.Value() = Extensions::ExtensionSerializer::Serialize(binding);
        }
    }
}

std::string NewId(std::string_view prefix) {
    return std::string(prefix) + Guid::NewGuid().ToString();
}

} // namespace Operations

void AttributeRenaming::AttributeRenamingHelper::RenameAttributes(
    const XmlDocument& document, const std::vector<RenameAttributeInfo>& renameAttributeInfos) {
    // Entries apply in order, each to what the one before left: A to B and then B to C on the same
    // element ends as C.
    for (const auto& [elementName, currentName, newName] : renameAttributeInfos) {
        for (const XmlElementPtr& element : Queries::Elements(document, elementName)) {
            Operations::MoveAttribute(*element, currentName, newName);
        }
        // This search is not limited to elementName and matches parts of words: renaming Id to Key
        // turns "{Binding ItemId}" into "{Binding ItemKey}" on whatever element holds it.
        for (const AttributeRef& attribute : Queries::AttributesContaining(document, currentName)) {
            if (Queries::IsInBraces(attribute.Value())) {
                Operations::ReplaceAll(attribute.Value(), currentName, newName);
            }
        }
    }
}

} // namespace Zemra::Zarar::Converter::Helpers
