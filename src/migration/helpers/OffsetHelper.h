#pragma once

#include "kit/Kit.h"
#include "kit/xml/XmlDocument.h"

namespace Zemra::Zarar::Converter::Helpers {

/// Indents the elements that a step adds or moves the way the document itself is indented.
class OffsetHelper {
public:
    explicit OffsetHelper(const XmlDocument& document) : _unit(GetOffsetUnit(document)) {}

    /// The indentation of the root's first child element; empty unless text stands before that.
    static std::string GetOffsetUnit(const XmlDocument& document);

    /// Puts the element and everything below it on lines of their own, by their depth in the document.
    void Offset(XmlElement& element) const;

private:
    void Offset(XmlElement& element, int level) const;
    std::string LineStart(int level) const;

    std::string _unit;
};

/// Null for a missing node and for any node other than text.
const std::string* FindText(const XmlNode* node);

/// Appends the unit to every text node directly inside the element.
void AddOffsetToText(XmlElement& element, std::string_view offsetUnit);
/// Appends the unit to every text node below the element, at any depth.
void AddOffsetToChildren(XmlElement& parent, std::string_view offsetUnit);

} // namespace Zemra::Zarar::Converter::Helpers
