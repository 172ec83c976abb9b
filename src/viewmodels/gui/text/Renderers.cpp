/*
 * Rebuilds an XML paragraph as the inline markup of labels. RenderHelper walks the source tree and
 * reports each element, attribute and text to a renderer. The platform renderer stands in front,
 * drops what is marked for other platforms and passes the rest to the HTML renderer, which writes
 * codes for the tags in its table and copies the other elements. The source tree is only read, and
 * an HTML renderer serves a single walk, since it has no current element once the root is
 * finished.
 */
#include "viewmodels/gui/text/Renderers.h"

#include "foundation/Exceptions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Number.h"

namespace Zemra::Zarar::Helpers::MarkupSupport::Rendering {

namespace {

// A platform without an entry in the mapping throws here, and so already when the platform
// renderer is constructed, before anything is rendered.
std::string_view GetMediaOf(PlatformMode platformMode) {
    const auto found = PlatformDependentRenderer::PlatformToMediaMapping.find(platformMode);
    if (found == PlatformDependentRenderer::PlatformToMediaMapping.end()) {
        throw PlatformException("PlatformDependentRenderer cannot find data attribute value platform [{0}].",
                                platformMode);
    }
    return found->second;
}

XmlNodePtr MakeText(std::string text) {
    return XmlText::Create(std::move(text));
}

} // namespace

XmlNodePtr TagReplacer::ProvideReplacementForOpenTag(const XmlElement& /*element*/) const {
    return MakeText(Format("[{0}]", BbCode.value_or("")));
}

XmlNodePtr TagReplacer::ProvideReplacementForClosingTag(const XmlElement& /*element*/) const {
    return MakeText(Format("[/{0}]", BbCode.value_or("")));
}

XmlNodePtr ColorTagReplacer::ProvideReplacementForOpenTag(const XmlElement& element) const {
    // Each part has one to three digits, and at most one space may follow a comma.
    static const Regex ColorParser("rgb[(]([0-9]{1,3}), ?([0-9]{1,3}), ?([0-9]{1,3})");
    const std::string* value = element.FindAttribute("value");
    if (!value) {
        throw PlatformException("Color attribute must have a value!");
    }
    const RegexMatch rgb = ColorParser.Match(*value);
    if (!rgb) {
        throw PlatformException("Value of color attribute [{0}] could not be parsed as rgb color.", *value);
    }
    // Two hexadecimal digits per part, padded with a zero: rgb(255, 128, 0) gives [FF8000].
    return MakeText(
        Format("[{0:X2}{1:X2}{2:X2}]", Number::ParseInt(rgb[1]), Number::ParseInt(rgb[2]), Number::ParseInt(rgb[3])));
}

XmlNodePtr ColorTagReplacer::ProvideReplacementForClosingTag(const XmlElement& /*element*/) const {
    return MakeText("[-]");
}

XmlNodePtr EmptyReplacer::ProvideReplacementForOpenTag(const XmlElement& /*element*/) const {
    return MakeText("");
}

XmlNodePtr EmptyReplacer::ProvideReplacementForClosingTag(const XmlElement& /*element*/) const {
    return MakeText("");
}

XmlNodePtr NewLineReplacer::ProvideReplacementForOpenTag(const XmlElement& /*element*/) const {
    // The walk both opens and closes a br element even when it is empty, so the break is written
    // on one side only.
    return MakeText("\n");
}

XmlNodePtr NewLineReplacer::ProvideReplacementForClosingTag(const XmlElement& /*element*/) const {
    return MakeText("");
}

// MarkupHelper also consults this table before it takes its short way for plain text, so an entry
// added here opens that way for the platform too.
const std::map<PlatformMode, std::string_view> PlatformDependentRenderer::PlatformToMediaMapping = {
    {PlatformMode::WebGL, "webgl"},
    {PlatformMode::Portix, "portix"},
    {PlatformMode::ZSpace, "zspace"},
};

// Built on first use and shared by all renderers from then on. The replacers hold no changing
// state, so one of each kind is enough.
const std::map<std::string, std::unique_ptr<TagReplacer>, std::less<>>& SpecialHtmlRenderer::TagReplacers() {
    static const auto replacers = [] {
        std::map<std::string, std::unique_ptr<TagReplacer>, std::less<>> table;
        const auto add = [&](std::unique_ptr<TagReplacer> replacer) {
            std::string tag = replacer->Tag;
            table.emplace(std::move(tag), std::move(replacer));
        };
        add(std::make_unique<TagReplacer>("strong", "b"));
        add(std::make_unique<TagReplacer>("em", "i"));
        add(std::make_unique<TagReplacer>("s", "s"));
        add(std::make_unique<TagReplacer>("sub", "sub"));
        add(std::make_unique<TagReplacer>("sup", "sup"));
        add(std::make_unique<NewLineReplacer>("br"));
        add(std::make_unique<EmptyReplacer>("span"));
        add(std::make_unique<ColorTagReplacer>("color"));
        return table;
    }();
    return replacers;
}

const TagReplacer* SpecialHtmlRenderer::FindReplacer(const XmlElement& element) {
    const auto& table = TagReplacers();
    // The match is exact in case, and a name that is not found means that the element is copied.
    const auto found = table.find(element.GetLocalName());
    return found == table.end() ? nullptr : found->second.get();
}

void RenderHelper::ApplyRenderer(const XmlElement& element, IRenderer& renderer) {
    const TreeRendererDirective directive = renderer.StartRenderElement(element);
    // Neither the children nor the finish are reported, so a renderer that skips an element must
    // not have changed its state for it.
    if (directive == TreeRendererDirective::SkipNode) {
        return;
    }
    if (directive == TreeRendererDirective::Proceed) {
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            renderer.RenderAttribute(element, attribute);
        }
    }
    // With SkipAttributes the walk still comes here, so the content of a replaced tag is kept.
    // Nodes that are neither elements nor text are passed over.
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
    // An unmarked element stays on every platform. With the zspace platform, an element marked
    // webgl is dropped together with all it contains.
    return media && *media != _media ? TreeRendererDirective::SkipNode : _inner.StartRenderElement(element);
}

void PlatformDependentRenderer::RenderAttribute(const XmlElement& element, const XmlAttribute& attribute) {
    if (XmlLocalName(attribute.Name) != MediaAttributeName) {
        _inner.RenderAttribute(element, attribute);
    }
}

TreeRendererDirective SpecialHtmlRenderer::StartRenderElement(const XmlElement& element) {
    // The first element becomes the root and is not put on the stack of enclosing elements;
    // FinishRenderElement relies on this to recognise the end of the walk.
    if (!_root) {
        if (element.GetLocalName() != "p") {
            throw PlatformException("Unexpected behavior! First item in XML tree expected to be p-tag!");
        }
        _root = XmlElement::Create(element.GetName());
        _current = _root.get();
        return TreeRendererDirective::Proceed;
    }
    if (const TagReplacer* replacer = FindReplacer(element)) {
        // The current element does not change for a replaced tag, so its text lands in the
        // enclosing copy. A strong element around "x" adds "[b]", "x" and "[/b]" to the paragraph
        // one after the other.
        GetCurrentElement().Append(replacer->ProvideReplacementForOpenTag(element));
        return TreeRendererDirective::SkipAttributes;
    }
    XmlElement& copy = GetCurrentElement().AppendElement(element.GetName());
    _enclosing.push_back(_current);
    _current = &copy;
    return TreeRendererDirective::Proceed;
}

void SpecialHtmlRenderer::FinishRenderElement(const XmlElement& element) {
    // The same lookup as at the start decides, so that the stack is popped only for elements that
    // were pushed. For a div in the paragraph, finishing the div returns to the paragraph and
    // empties the stack; finishing the paragraph then leaves no current element.
    if (const TagReplacer* replacer = FindReplacer(element)) {
        GetCurrentElement().Append(replacer->ProvideReplacementForClosingTag(element));
    } else if (_enclosing.empty()) {
        _current = nullptr;
    } else {
        _current = _enclosing.back();
        _enclosing.pop_back();
    }
}

void SpecialHtmlRenderer::RenderAttribute(const XmlElement& /*element*/, const XmlAttribute& attribute) {
    // Attributes are reported only after Proceed, when the current element is the fresh copy of
    // the one they belong to.
    GetCurrentElement().AddAttribute(attribute.Name, attribute.Value);
}

void SpecialHtmlRenderer::RenderText(const XmlText& text) {
    GetCurrentElement().AppendText(Extensions::StringExtensions::ReplaceLinebreaks(text.Value));
}

XmlElementPtr SpecialHtmlRenderer::GetResult() {
    XmlElement* const first = _root ? _root->GetFirstElement() : nullptr;
    // Text beside the element counts as well: a lone div is returned itself, but "a" followed by a
    // div gives the whole paragraph.
    const bool isAlone = first && !first->GetPrevious() && !first->GetNext();
    // Detaching the element changes the result tree, so a second call would return the emptied
    // paragraph.
    return isAlone ? std::static_pointer_cast<XmlElement>(first->Remove()) : _root;
}

XmlElement& SpecialHtmlRenderer::GetCurrentElement() const {
    // There is no current element before the first one has started or after the root has finished.
    if (!_current) {
        throw PlatformException("An error during parsing HTML. CurrentElement is not defined.");
    }
    return *_current;
}

} // namespace Zemra::Zarar::Helpers::MarkupSupport::Rendering
