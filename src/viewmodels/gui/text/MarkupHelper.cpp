#include "viewmodels/gui/text/MarkupHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/xml/XmlDocument.h"
#include "viewmodels/gui/text/Renderers.h"

#include <unordered_map>

namespace Zemra::Zarar::Helpers::MarkupSupport::MarkupHelper {
namespace {

/// Labels show the same few authored texts again and again, as they are shown, resized and bound anew; each is
/// converted once. A text that cannot be converted is not kept, so that each attempt is logged.
class ConvertedTexts {
public:
    /// Enough for every text of a lab; one that shows more forgets them and starts again.
    static constexpr std::size_t MaxTexts = 1024;

    const std::string* Find(std::string_view text, PlatformMode platformMode) const {
        const auto found = _texts.find(KeyOf(text, platformMode));
        return found == _texts.end() ? nullptr : &found->second;
    }

    const std::string& Keep(std::string_view text, PlatformMode platformMode, std::string converted) {
        if (_texts.size() >= MaxTexts) {
            _texts.clear();
        }
        return _texts.insert_or_assign(KeyOf(text, platformMode), std::move(converted)).first->second;
    }

private:
    static std::string KeyOf(std::string_view text, PlatformMode platformMode) {
        std::string key(1, static_cast<char>('0' + static_cast<int>(platformMode)));
        return key.append(text);
    }

    std::unordered_map<std::string, std::string> _texts;
};

/// Whether the text holds no markup and nothing that its reading as XML would change or refuse: printable ASCII,
/// tabs and line feeds, without `<`, `&` or the end of a character data section, and not only white space. Such a
/// text converts to itself with its written line breaks made real ones, on every platform that the conversion
/// knows. Readings that change as a lab goes on, a mass or a time, are texts of this kind, each new.
bool IsPlainText(std::string_view text, PlatformMode platformMode) {
    if (!Rendering::PlatformDependentRenderer::PlatformToMediaMapping.contains(platformMode)) {
        return false;
    }
    bool isBlank = true;
    for (const char c : text) {
        const bool isPrintable = c >= 0x20 && c <= 0x7e;
        if ((!isPrintable && c != '\n' && c != '\t') || c == '<' || c == '&') {
            return false;
        }
        isBlank = isBlank && (c == ' ' || c == '\n' || c == '\t');
    }
    return !isBlank && text.find("]]>") == std::string_view::npos;
}

} // namespace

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
    if (IsPlainText(text, platformMode)) {
        return Extensions::StringExtensions::ReplaceLinebreaks(text);
    }
    auto& converted = Global<ConvertedTexts>();
    if (const std::string* known = converted.Find(text, platformMode)) {
        return *known;
    }
    return converted.Keep(text, platformMode, GetRichTextAsXmlToDisplay(text, platformMode)->GetText());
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
