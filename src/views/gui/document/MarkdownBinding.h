#pragma once

#include "kit/xml/XmlElement.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/widgets/core/Pivot.h"
#include "platform/widgets/text/TextLayout.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "views/gui/bindings/WexaTextBinding.h"

namespace Kelvo {
class Component;
class Font;
class UIAtlas;
class UIInput;
class UILabel;
class UISprite;
class UITable;
class UITexture;
class UIWidget;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Helpers::Ploma {

class ExternalImageBinding;

/// Lays a theory page or a wiki article out as a column of widgets, from the top down: paragraphs as labels, with
/// clickable links inside them, headings, rules, lists, tables, pictures, videos and one-line input fields. The
/// bound value is HTML, or "Slug." and the name of a wiki article, which it downloads in the learner's language.
class MarkdownBinding : public WexaTextBinding {
    OBJECT(MarkdownBinding, WexaTextBinding)

public:
    static constexpr std::string_view HYPERLINK_NORMAL_COLOR = "[0000ff]";
    static constexpr std::string_view HYPERLINK_HOVER_COLOR = "[0099ff]";
    static constexpr std::string_view HYPERLINK_PRESSED_COLOR = "[880088]";
    /// The size of each heading level against the text size.
    static constexpr std::array<float, 6> HEADER_SIZE_ADJUSTMENTS{2.1f, 1.8f, 1.5f, 1.2f, 1.0f, 0.8f};
    static constexpr std::string_view WikiSlugPrefix = "Slug.";

    struct InputUpdateEventArgs {
        std::vector<std::string> InputValues;
    };
    /// A link of a right-to-left paragraph, which is matched to its place once the paragraph is complete.
    struct PendingLink {
        std::string Text;
        std::string Href;
        std::string Target;
    };

    Ptr<Kelvo::Font> DefaultFont;
    Kelvo::Pivot DefaultPivot = Kelvo::Pivot::TopLeft;
    Kelvo::Color DefaultTextColor = Kelvo::Color::Black;
    /// The unit of gaps, indents and the height of input fields.
    int DefaultTextSize = 20;
    int FontSize = 20;
    float FontScale = 1;
    int Depth = 0;
    Ptr<Kelvo::Font> HeaderFont;
    float HeaderSpacing = 1;
    int Width = 0;
    int Height = 0;
    Weak<Kelvo::UIAtlas> HorizontalLineAtlas;
    std::string HorizontalLineSpriteName;
    Weak<Kelvo::UIAtlas> LoadingBarAtlas;
    std::string LoadingBarSpriteName;
    bool IsVisible = true;
    Kelvo::Vector2 Spacing;
    Delegate<void(const std::string& slug)> OnOpenAnotherWiki;
    Delegate<void(const std::string& url, const std::string& target)> OnOpenURL;

    Event<const InputUpdateEventArgs&> InputUpdated;
    Event<const WikiDownloadEventArgs&> WikiDownloaded;

    int GetLinebreakSize() const { return DefaultTextSize; }
    bool IsNonWikiOrLocalizedWiki() const { return _isWikiLocalized || _wikiSlug.empty(); }
    /// The widgets of the page, in the order in which they were added; table cells move with their table.
    const std::vector<Weak<Kelvo::Component>>& GetWidgets() const { return _widgets; }
    const std::vector<Weak<Kelvo::UIInput>>& GetInputs() const { return _uiInputs; }

    void ApplyNewValue(const std::string& rawValue) override;
    void DisplayMarkdownFromHTML(const std::string& inputText);
    void Reset();
    void RefreshScrollView(bool isResetPosition, bool checkScrollbars);
    void CheckResetScroll();
    Routine RefreshScrollViewAsync();

    Kelvo::GameObject& AddParagraph(XmlElement& element);
    Kelvo::UILabel& AddHeaderLabel(const std::string& text, int headerLevel);
    void AddBulletedList(XmlElement& element, bool useNumbering);
    void AddTable(XmlElement& element);
    Kelvo::UISprite& AddHorizontalLine();
    Kelvo::UITexture& AddExternalImage(XmlElement& element);
    Kelvo::UITexture& AddExternalVideo(XmlElement& element);
    void AlignImage(Kelvo::UITexture& texture, Kelvo::TextAlignment alignment);
    Kelvo::UIInput& AddInputField(int characters);

    Kelvo::UILabel& AddStandardLabel(const std::string& text, bool addToWidgets);
    Kelvo::UILabel& AddStandardLabel(const std::string& text, Kelvo::TextAlignment alignment, bool addToWidgets);
    Kelvo::UILabel& CreateLabelWidget(Kelvo::GameObject& object);
    Kelvo::UISprite& CreateHorizontalSprite(Kelvo::GameObject& object, int width, int height);
    void AddWidget(Kelvo::Component& component);

    static void AdjustTableColumnWidth(int totalWidth, const std::vector<int>& longestWordWidths,
                                       std::vector<int>& longestTextWidths);

    // Links.
    void AddHyperlink(Kelvo::UILabel& parentLabel, std::size_t strippedIdx, std::size_t normalIdx,
                      const std::string& text, const std::string& href, const std::string& target);
    void AddHyperlinkGameObject(Kelvo::UILabel& parentLabel, const std::string& text,
                                const std::vector<Kelvo::Rect>& selection, std::size_t colorPosIndex,
                                const std::string& href, const std::string& target);
    void AddHyperlinkRtl(Kelvo::UILabel& uiLabel, const std::vector<PendingLink>& links);
    /// The paragraph that a next-page link is moved into, placed right after `paragraph`; none without one.
    static XmlElementPtr CheckPrevAndNextWikiLink(XmlElement& paragraph);

    // Wiki articles.
    Ptr<Kelvo::UILabel> GetLoadingLabel();
    void ClearLoadRequest();
    void ProcessLoadRequest();
    void ProcessCompletedLoadRequest();
    void DownloadCompleted(Interfaces::ILoadRequest& request);
    const std::string& GetWikiSlug() const { return _wikiSlug; }
    bool IsWikiLocalized() const { return _isWikiLocalized; }

protected:
    virtual void OnInputUpdated();

    void OnCreate() override {}
    void OnDestroy() override;

private:
    struct ParagraphState;

    void LayOutBlock(XmlElement& element);
    void LayOutChildrenOf(XmlElement& container);
    void AddLinkToParagraph(ParagraphState& paragraph, XmlElement& link);
    void CloseLabel(ParagraphState& paragraph);
    void ShiftWidgetsFrom(std::size_t index, float offset);
    void WarnOfUnshownTag(const std::string& name) const;
    Kelvo::GameObject& CreateChild(std::string name);
    Kelvo::UITexture& AddTextureWidget(std::string name, Kelvo::Vector2 placeholderSize, ExternalImageBinding& binding);
    bool IsRtlMirroring() const;
    std::string GetDocumentColorCode() const;
    void RequestWikiArticle(const std::string& value);
    void LoadRequestCompleted(Interfaces::ILoadRequest& request);
    void RequestArticle(const std::string& slug, const std::optional<std::string>& parameter);

    Kelvo::Vector3 _currentPos;
    Weak<Kelvo::GameObject> _parentGO;
    std::vector<Weak<Kelvo::Component>> _widgets;
    std::vector<Weak<Kelvo::UIInput>> _uiInputs;
    std::vector<std::function<void()>> _onDestroy;
    std::optional<bool> _isResetScroll;
    /// Counts the layouts, so that a table of an earlier one moves nothing of a later one.
    int _layoutCount = 0;
    /// The text laid out last, as written, to tell where a tag that cannot be shown stands in it.
    std::string _shownText;

    std::string _wikiSlug;
    std::string _prevWikiSlug;
    bool _isWikiLocalized = false;
    bool _isPrevWikiLocalized = false;
    Ref<Interfaces::ILoadRequest> _loadRequest;
    Weak<Kelvo::UILabel> _loadingLabel;
};

} // namespace Zemra::Zarar::Helpers::Ploma

namespace Zemra::Zarar::Helpers {

/// The text that a page shows while its article downloads.
struct MarkdownLabel {
    static constexpr std::string_view LoadingText = "Loading...";
};

/// Turns the inline tags of HTML into the inline markup of labels.
namespace InlineFormattingHelper {
std::string ReplaceHtmlTagsByBbCodes(const std::string& text);
}

} // namespace Zemra::Zarar::Helpers
