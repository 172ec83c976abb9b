#include "migration/helpers/Wrapping.h"

#include "migration/helpers/OffsetHelper.h"

namespace Zemra::Zarar::Converter::Helpers::Wrapping {
namespace {

std::string TextOrEmpty(const XmlNode* node) {
    const std::string* text = FindText(node);
    return text ? *text : "";
}

void AppendUnlessEmpty(XmlElement& element, const std::string& text) {
    if (!text.empty()) {
        element.AppendText(text);
    }
}

/// Every attribute, in order, leaves the one element for the end of the other's list.
void MoveAttributes(XmlElement& fromElement, XmlElement& toElement) {
    for (XmlAttribute& attribute : fromElement.RemoveAttributes()) {
        toElement.AddAttribute(attribute.Name, std::move(attribute.Value));
    }
}

} // namespace

void Deepen(XmlElement& element, std::string_view offsetUnit) {
    AddOffsetToText(element, offsetUnit);
    for (XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
        if (child->HasElements()) {
            Deepen(*child, offsetUnit);
        }
    }
}

// A list written on one line, or with a comment before its first element, is wrapped without
// whitespace instead of ending the migration: the document is still a sound lab.
void WrapContent(XmlElement& list, std::string_view wrapperName, std::string_view offsetUnit) {
    const std::string before = TextOrEmpty(list.GetFirstElement()->GetPrevious());
    const std::string after = TextOrEmpty(list.GetLastNode());

    const XmlElementPtr wrapper = XmlElement::Create(wrapperName);
    MoveAttributes(list, *wrapper);
    for (const XmlNodePtr& node : list.GetNodes()) {
        wrapper->Append(node);
    }
    AddOffsetToText(*wrapper, offsetUnit);

    AppendUnlessEmpty(list, before);
    list.Append(wrapper);
    AppendUnlessEmpty(list, after);
}

} // namespace Zemra::Zarar::Converter::Helpers::Wrapping
