#include "viewmodels/gui/text/Renderers.h"

#include "foundation/Exceptions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Number.h"

namespace Zemra::Zarar::Helpers::MarkupSupport::Rendering {

namespace {

/// The inline markup that takes the place of an HTML tag.
struct TagReplacer {
    std::string_view Tag;
    std::string_view Opening;
    std::string_view Closing;
};

constexpr std::string_view ColorTag = "color";

constexpr TagReplacer TagReplacers[] = {
    {"strong", "[b]", "[/b]"},  {"em", "[i]", "[/i]"},      {"s", "[s]", "[/s]"},
    {"sub", "[sub]", "[/sub]"}, {"sup", "[sup]", "[/sup]"}, {"br", "\n", ""},
    {"span", "", ""},           {ColorTag, "", "[-]"}, // It opens with its colour.
};

const TagReplacer* FindReplacer(const XmlElement& element) {
    const auto* found = std::ranges::find(TagReplacers, element.GetLocalName(), &TagReplacer::Tag);
    return found == std::end(TagReplacers) ? nullptr : found;
}

std::string GetColorCode(const XmlElement& element) {
    static const Regex ColorParser("rgb[(]([0-9]{1,3}), ?([0-9]{1,3}), ?([0-9]{1,3})");
    const std::string* value = element.FindAttribute("value");
    if (!value) {
        throw PlatformException("Color attribute must have a value!");
    }
    const RegexMatch rgb = ColorParser.Match(*value);
    if (!rgb) {
        throw PlatformException("Value of color attribute [{0}] could not be parsed as rgb color.", *value);
    }
    return Format("[{0:X2}{1:X2}{2:X2}]", Number::ParseInt(rgb[1]), Number::ParseInt(rgb[2]), Number::ParseInt(rgb[3]));
}

std::string_view GetMediaOf(PlatformMode platformMode) {
    switch (platformMode) {
    case PlatformMode::WebGL:
        return "webgl";
    case PlatformMode::Portix:
        return "portix";
    case PlatformMode::ZSpace:
        return "zspace";
    default:
        throw PlatformException("PlatformDependentRenderer cannot find data attribute value platform [{0}].",
                                platformMode);
    }
}

} // namespace

void RenderHelper::ApplyRenderer(const XmlElement& element, IRenderer& renderer) {
    const TreeRendererDirective directive = renderer.StartRenderElement(element);
    if (directive == TreeRendererDirective::SkipNode) {
        return;
    }
    if (directive == TreeRendererDirective::Proceed) {
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            renderer.RenderAttribute(element, attribute);
        }
    }
    for (const XmlNode* node = element.GetFirstNode(); node; node = node->GetNext()) {
        if (node->IsElement()) {
            ApplyRenderer(*node->AsElement(), renderer);
        } else if (node->IsText()) {
            renderer.RenderText(*node->AsText());
        }
    }
    renderer.FinishRenderElement(element);
}

PlatformDependentRenderer::PlatformDependentRenderer(IRenderer& inner, PlatformMode platformMode)
    : _inner(inner), _media(GetMediaOf(platformMode)) {}

TreeRendererDirective PlatformDependentRenderer::StartRenderElement(const XmlElement& element) {
    const std::string* media = element.FindAttribute(MediaAttributeName);
    return media && *media != _media ? TreeRendererDirective::SkipNode : _inner.StartRenderElement(element);
}

void PlatformDependentRenderer::RenderAttribute(const XmlElement& element, const XmlAttribute& attribute) {
    if (XmlLocalName(attribute.Name) != MediaAttributeName) {
        _inner.RenderAttribute(element, attribute);
    }
}

TreeRendererDirective SpecialHtmlRenderer::StartRenderElement(const XmlElement& element) {
    if (!_root) {
        if (element.GetLocalName() != "p") {
            throw PlatformException("Unexpected behavior! First item in XML tree expected to be p-tag!");
        }
        _root = XmlElement::Create(element.GetName());
        _current = _root.get();
        return TreeRendererDirective::Proceed;
    }
    if (const TagReplacer* replacer = FindReplacer(element)) {
        GetCurrentElement().AppendText(replacer->Tag == ColorTag ? GetColorCode(element)
                                                                 : std::string(replacer->Opening));
        return TreeRendererDirective::SkipAttributes;
    }
    _current = &GetCurrentElement().AppendElement(element.GetName());
    return TreeRendererDirective::Proceed;
}

void SpecialHtmlRenderer::FinishRenderElement(const XmlElement& element) {
    if (const TagReplacer* replacer = FindReplacer(element)) {
        GetCurrentElement().AppendText(std::string(replacer->Closing));
    } else {
        _current = GetCurrentElement().GetParent();
    }
}

void SpecialHtmlRenderer::RenderAttribute(const XmlElement& /*element*/, const XmlAttribute& attribute) {
    GetCurrentElement().AddAttribute(attribute.Name, attribute.Value);
}

void SpecialHtmlRenderer::RenderText(const XmlText& text) {
    GetCurrentElement().AppendText(Extensions::StringExtensions::ReplaceLinebreaks(text.Value));
}

XmlElementPtr SpecialHtmlRenderer::GetResult() {
    XmlElement* const first = _root ? _root->GetFirstElement() : nullptr;
    const bool isAlone = first && !first->GetPrevious() && !first->GetNext();
    return isAlone ? std::static_pointer_cast<XmlElement>(first->Remove()) : _root;
}

XmlElement& SpecialHtmlRenderer::GetCurrentElement() const {
    if (!_current) {
        throw PlatformException("An error during parsing HTML. CurrentElement is not defined.");
    }
    return *_current;
}

} // namespace Zemra::Zarar::Helpers::MarkupSupport::Rendering
