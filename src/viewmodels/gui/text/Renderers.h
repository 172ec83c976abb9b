#pragma once

#include "foundation/extensions/SetupExtensions.h"
#include "kit/xml/XmlElement.h"

#include <map>

namespace Zemra::Zarar::Helpers::MarkupSupport::Rendering {

enum class TreeRendererDirective { Proceed, SkipAttributes, SkipNode };

/// Hears of the parts of an XML tree in document order, and builds another tree from them.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    virtual TreeRendererDirective StartRenderElement(const XmlElement& element) = 0;
    /// Not for an element that was skipped.
    virtual void FinishRenderElement(const XmlElement& element) = 0;
    virtual void RenderAttribute(const XmlElement& element, const XmlAttribute& attribute) = 0;
    virtual void RenderText(const XmlText& text) = 0;
    virtual XmlElementPtr GetResult() = 0;
};

namespace RenderHelper {

void ApplyRenderer(const XmlElement& element, IRenderer& renderer);

} // namespace RenderHelper

/// Gives the inline markup that takes the place of an HTML tag: "[code]" where it opens, "[/code]" where it closes.
class TagReplacer {
public:
    TagReplacer(std::string tag, std::optional<std::string> bbCode = std::nullopt)
        : Tag(std::move(tag)), BbCode(std::move(bbCode)) {}
    virtual ~TagReplacer() = default;

    virtual XmlNodePtr ProvideReplacementForOpenTag(const XmlElement& element) const;
    virtual XmlNodePtr ProvideReplacementForClosingTag(const XmlElement& element) const;

    const std::string Tag;
    /// None for the replacers that write something of their own.
    const std::optional<std::string> BbCode;
};

/// Opens with the colour code of the element's "value", given as rgb(r, g, b); closes with "[-]".
class ColorTagReplacer final : public TagReplacer {
public:
    using TagReplacer::TagReplacer;
    XmlNodePtr ProvideReplacementForOpenTag(const XmlElement& element) const override;
    XmlNodePtr ProvideReplacementForClosingTag(const XmlElement& element) const override;
};

/// Leaves nothing in place of the tag; its content stays.
class EmptyReplacer final : public TagReplacer {
public:
    using TagReplacer::TagReplacer;
    XmlNodePtr ProvideReplacementForOpenTag(const XmlElement& element) const override;
    XmlNodePtr ProvideReplacementForClosingTag(const XmlElement& element) const override;
};

/// A line break where the tag opens.
class NewLineReplacer final : public TagReplacer {
public:
    using TagReplacer::TagReplacer;
    XmlNodePtr ProvideReplacementForOpenTag(const XmlElement& element) const override;
    XmlNodePtr ProvideReplacementForClosingTag(const XmlElement& element) const override;
};

/// Drops the elements that are marked for another platform, and the marks of those that stay.
class PlatformDependentRenderer final : public IRenderer {
public:
    static constexpr std::string_view MediaAttributeName = "data-media";
    /// The value of the marker for each platform; the unknown platform has none.
    static const std::map<PlatformMode, std::string_view> PlatformToMediaMapping;

    PlatformDependentRenderer(IRenderer& inner, PlatformMode platformMode);

    TreeRendererDirective StartRenderElement(const XmlElement& element) override;
    void FinishRenderElement(const XmlElement& element) override { _inner.FinishRenderElement(element); }
    void RenderAttribute(const XmlElement& element, const XmlAttribute& attribute) override;
    void RenderText(const XmlText& text) override { _inner.RenderText(text); }
    XmlElementPtr GetResult() override { return _inner.GetResult(); }

private:
    IRenderer& _inner;
    std::string_view _media;
};

/// Copies a paragraph, with inline markup in place of the tags that labels have a code for.
class SpecialHtmlRenderer final : public IRenderer {
public:
    /// The replacer for each HTML tag that has one; every other element is copied.
    static const std::map<std::string, std::unique_ptr<TagReplacer>, std::less<>>& TagReplacers();

    TreeRendererDirective StartRenderElement(const XmlElement& element) override;
    void FinishRenderElement(const XmlElement& element) override;
    void RenderAttribute(const XmlElement& element, const XmlAttribute& attribute) override;
    void RenderText(const XmlText& text) override;
    XmlElementPtr GetResult() override;

private:
    XmlElement& GetCurrentElement() const;
    static const TagReplacer* FindReplacer(const XmlElement& element);

    XmlElementPtr _root;
    XmlElement* _current = nullptr;
    std::vector<XmlElement*> _enclosing;
};

} // namespace Zemra::Zarar::Helpers::MarkupSupport::Rendering
