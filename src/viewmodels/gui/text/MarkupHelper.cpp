#include "viewmodels/gui/text/MarkupHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/xml/XmlDocument.h"
#include "viewmodels/gui/text/Renderers.h"

namespace Zemra::Zarar::Helpers::MarkupSupport::MarkupHelper {

XmlElementPtr GetRichTextAsXmlToDisplay(std::string_view text, PlatformMode platformMode) {
    try {
        const XmlDocument document = XmlDocument::Parse("<p>" + std::string(text) + "</p>");
        Rendering::SpecialHtmlRenderer htmlRenderer;
        Rendering::PlatformDependentRenderer renderer(htmlRenderer, platformMode);
        Rendering::RenderHelper::ApplyRenderer(document.GetRoot(), renderer);
        return renderer.GetResult();
    } catch (const Exception&) {
        throw DebugHelper::LogAndWrap(
            LogCategory::ContentOrArt,
            Format("MarkupHelper could not prepare text for display: [{0}], [{1}]", text, platformMode),
            std::current_exception());
    }
}

std::string GetRichTextAsStringToDisplay(std::string_view text, PlatformMode platformMode) {
    return GetRichTextAsXmlToDisplay(text, platformMode)->ToString();
}

std::string GetBasicTextToDisplay(std::string_view text, PlatformMode platformMode) {
    return GetRichTextAsXmlToDisplay(text, platformMode)->GetText();
}

std::string GetBasicTextOrAsWritten(std::string_view text, PlatformMode platformMode) {
    try {
        return GetBasicTextToDisplay(text, platformMode);
    } catch (const PlatformException&) {
        return std::string(text);
    }
}

std::vector<XmlElementPtr> GetElementsToDisplay(XmlElement& rootElement) {
    std::vector<XmlElementPtr> elements = rootElement.GetElements();
    elements.insert(elements.begin(), rootElement.Share());
    return elements;
}

} // namespace Zemra::Zarar::Helpers::MarkupSupport::MarkupHelper
