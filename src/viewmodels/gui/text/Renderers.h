#pragma once

#include "foundation/extensions/SetupExtensions.h"
#include "kit/xml/XmlElement.h"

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

/// Drops the elements that are marked for another platform, and the marks of those that stay.
class PlatformDependentRenderer final : public IRenderer {
public:
    static constexpr std::string_view MediaAttributeName = "data-media";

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
    TreeRendererDirective StartRenderElement(const XmlElement& element) override;
    void FinishRenderElement(const XmlElement& element) override;
    void RenderAttribute(const XmlElement& element, const XmlAttribute& attribute) override;
    void RenderText(const XmlText& text) override;
    XmlElementPtr GetResult() override;

private:
    XmlElement& GetCurrentElement() const;

    XmlElementPtr _root;
    XmlElement* _current = nullptr;
};

} // namespace Zemra::Zarar::Helpers::MarkupSupport::Rendering
