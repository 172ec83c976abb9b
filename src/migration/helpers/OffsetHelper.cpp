/*
 * Puts elements on indented lines of their own by replacing the text nodes beside them. The unit
 * comes from the text before the root's first child, and a line start is a line break plus that
 * unit once per level. The two free functions lengthen text that is already there instead.
 */
#include "migration/helpers/OffsetHelper.h"

#include "kit/text/Text.h"

#include <algorithm>

namespace Zemra::Zarar::Converter::Helpers {

std::string OffsetHelper::GetOffsetUnit(const XmlDocument& document) {
    const XmlElement* first = document.GetRoot().GetFirstElement();
    // A comment there tells nothing of the indentation; refusing the whole document for it would lose the lab.
    const std::string* text = first ? FindText(first->GetPrevious()) : nullptr;
    // Without a line break rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken.
    return text ? text->substr(text->rfind('\n') + 1) : "";
}

void OffsetHelper::Offset(XmlElement& element) const {
    int level = 0;
    for (const XmlElement* ancestor = element.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        ++level;
    }
    Offset(element, level);
}

void OffsetHelper::Offset(XmlElement& element, int level) const {
    while (FindText(element.GetPrevious())) {
        element.GetPrevious()->Remove();
    }
    while (FindText(element.GetNext())) {
        element.GetNext()->Remove();
    }
    element.AddBeforeSelf(XmlText::Create(LineStart(level)));
    // One level back, for the parent's closing tag. A following sibling that is offset in turn
    // removes this text and sets its own, so among the children below only the last keeps it.
    element.AddAfterSelf(XmlText::Create(LineStart(level - 1)));
    if (element.GetFirstNode()) {
        element.AppendText(LineStart(level));
    }
    for (const XmlElementPtr& child : element.GetElements()) {
        Offset(*child, level + 1);
    }
}

std::string OffsetHelper::LineStart(int level) const {
    // For the root, level 0 asks for -1 behind it, which counts as 0.
    return "\n" + Text::Repeat(_unit, std::max(level, 0));
}

const std::string* FindText(const XmlNode* node) {
    return node && node->IsText() ? &node->AsText()->Value : nullptr;
}

void AddOffsetToText(XmlElement& element, std::string_view offsetUnit) {
    for (XmlNode* node = element.GetFirstNode(); node; node = node->GetNext()) {
        if (XmlText* text = node->AsText()) {
            text->Value += offsetUnit;
        }
    }
}

void AddOffsetToChildren(XmlElement& parent, std::string_view offsetUnit) {
    parent.ForEachElement([offsetUnit](XmlElement& element) { AddOffsetToText(element, offsetUnit); });
}

} // namespace Zemra::Zarar::Converter::Helpers
