#pragma once

#include "migration/helpers/Queries.h"
#include "migration/markup/Extension.h"

namespace Zemra::Zarar::Converter::Helpers {

/// The small rewrites that steps are made of.
namespace Operations {

/// Appends the attribute; fails when the element has one of that name.
void AddAttribute(XmlElement& element, std::string_view name, std::string value);
void AddAttributeIfMissing(XmlElement& element, std::string_view name, std::string value);
/// Renames the attribute, if present, and moves it to the end of the list.
void MoveAttribute(XmlElement& element, std::string_view name, std::string_view newName);

void RenameElements(const XmlDocument& document, std::string_view name, std::string_view newName);
/// Replaces every occurrence, also inside longer words.
void ReplaceAll(std::string& value, std::string_view text, std::string_view replacement);
void ReplaceInAllValues(const XmlDocument& document, std::string_view text, std::string_view replacement);

/// Replaces a value that equals the first text of a pair by the second.
void MapValue(std::string& value, std::initializer_list<std::pair<std::string_view, std::string_view>> replacements);

/// Parses each binding and, when `rewrite` returns true, writes it back in the serializer's form.
void RewriteBindings(const XmlDocument& document,
                     const std::function<bool(Extensions::Extension& binding, const AttributeRef& attribute)>& rewrite);

/// The prefix followed by a new GUID.
std::string NewId(std::string_view prefix);

} // namespace Operations

namespace AttributeRenaming {

struct RenameAttributeInfo {
    std::string_view ElementName;
    std::string_view CurrentAttributeName;
    std::string_view NewAttributeName;
};

namespace AttributeRenamingHelper {

/// Moves each attribute to its new name, and replaces the old name inside every value in braces.
void RenameAttributes(const XmlDocument& document, const std::vector<RenameAttributeInfo>& renameAttributeInfos);

} // namespace AttributeRenamingHelper
} // namespace AttributeRenaming
} // namespace Zemra::Zarar::Converter::Helpers
