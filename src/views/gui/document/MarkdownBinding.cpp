/*
 * Lays out a markup text as a column of child widgets. A new value clears the page, is parsed into
 * an element tree and is walked once in document order, while _currentPos holds the place of the
 * next widget and _parentGO the object it goes under. Heights of tables and downloaded pictures
 * are known only later, so widgets are also listed in page order in _widgets, and a late height
 * moves what follows in that list. A scroll refresh asked for while the scroll view is hidden is
 * kept until CheckResetScroll.
 */
#include "views/gui/document/MarkdownBinding.h"

#include "engine/IEngine.h"
#include "foundation/extensions/SetupExtensions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/ValueExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/fonts/FontScaler.h"
#include "model/BaseModel.h"
#include "net/queue/ILoadRequest.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/materials/Shader.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/text/Markup.h"
#include "settings/ISetup.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/gui/text/MarkupHelper.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/bindings/media/ExternalImageBinding.h"
#include "views/gui/bindings/media/ExternalVideoBinding.h"

#include <algorithm>
#include <numeric>

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

using Kelvo::TextAlignment;

int Round(float value) {
    return Kelvo::Mathf::RoundToInt(value);
}

// Case does not matter. A missing attribute and an unknown word both give Automatic, which
// AlignImage leaves alone and a mirrored page turns into Right.
TextAlignment ParseParagraphAlignment(const XmlElement& element) {
    const std::string* align = element.FindAttribute("align");
    const std::string value = align ? Text::ToLower(*align) : std::string();
    static const std::pair<std::string_view, TextAlignment> alignments[] = {
        {"left", TextAlignment::Left},
        {"center", TextAlignment::Center},
        {"right", TextAlignment::Right},
        {"justify", TextAlignment::Justified},
    };
    for (const auto& [name, alignment] : alignments) {
        if (value == name) {
            return alignment;
        }
    }
    return TextAlignment::Automatic;
}

/// Block elements that the page lays out one below the other.
bool IsBlock(std::string_view name) {
    static constexpr std::string_view blocks[] = {"p",  "div", "h1", "h2", "h3",    "h4", "h5",
                                                  "h6", "ul",  "ol", "hr", "table", "br"};
    return std::ranges::find(blocks, name) != std::end(blocks);
}

// Gives 1 to 6 for h1 to h6 and 0 for other names. "hr" has the same length and first letter, but
// r is no digit in that range, so it gives 0 and reaches its own branch in LayOutBlock.
int HeaderLevelOf(std::string_view name) {
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
        return name[1] - '0';
    }
    return 0;
}

} // namespace

/// A paragraph being laid out: its alignment, and the label that text goes on with.
struct MarkdownBinding::ParagraphState {
    TextAlignment Alignment = TextAlignment::Automatic;
    // Empty while no label is open. The next text then starts a new label at _currentPos;
    // otherwise it is appended to this one.
    Weak<Kelvo::UILabel> Label;
    // Handed to AddHyperlinkRtl once the text of the last label is complete.
    std::vector<PendingLink> RtlLinks;
};

void MarkdownBinding::Describe(TypeBuilder<MarkdownBinding>& type) {
    type.Field("DefaultTextSize", &MarkdownBinding::DefaultTextSize)
        .Field("FontSize", &MarkdownBinding::FontSize)
        .Field("FontScale", &MarkdownBinding::FontScale)
        .Field("Depth", &MarkdownBinding::Depth)
        .Field("HeaderSpacing", &MarkdownBinding::HeaderSpacing)
        .Field("Width", &MarkdownBinding::Width)
        .Field("Height", &MarkdownBinding::Height)
        .Field("HorizontalLineSpriteName", &MarkdownBinding::HorizontalLineSpriteName)
        .Field("LoadingBarSpriteName", &MarkdownBinding::LoadingBarSpriteName)
        .Field("IsVisible", &MarkdownBinding::IsVisible)
        .Method("CheckResetScroll", &MarkdownBinding::CheckResetScroll);
}

// Takes three kinds of value: nothing, a wiki slug or markup. The empty and the markup case both
// drop the pending request and the wiki state, since IsRtlMirroring depends on whether the page is
// an article.
void MarkdownBinding::ApplyNewValue(const std::string& rawValue) {
    if (rawValue.empty()) {
        // An empty page is no wiki article either: nothing may stay pending or block the next request.
        ClearLoadRequest();
        _wikiSlug.clear();
        _isWikiLocalized = false;
        Reset();
        RefreshScrollView(false, false);
        StartRoutine(RefreshScrollViewAsync());
        return;
    }
    if (rawValue.starts_with(WikiSlugPrefix)) {
        // The page is not cleared here. The whole value goes on, prefix included.
        RequestWikiArticle(rawValue);
        return;
    }
    ClearLoadRequest();
    _wikiSlug.clear();
    _isWikiLocalized = false;
    DisplayMarkdownFromHTML(rawValue);
}

// Needs a localization helper, a right-to-left language, and a page that is either no wiki article
// or a localized one. An article without localization keeps its left-to-right layout.
bool MarkdownBinding::IsRtlMirroring() const {
    const Ptr<LocalizationHelper> localization = GetEngineRoot().GetLocalizationHelper();
    return localization && localization->IsCurrentLanguageRtl() && IsNonWikiOrLocalizedWiki();
}

std::string MarkdownBinding::GetDocumentColorCode() const {
    return "[" + Extensions::KelvoExtensions::ToHex(DefaultTextColor) + "]";
}

void MarkdownBinding::Reset() {
    if (!_widgets.empty()) {
        // Scrolls back while the old content still stands. A page without widgets has no place to
        // return from.
        RefreshScrollView(true, false);
    }
    for (const Ptr<Kelvo::Transform>& child : GetTransform().GetChildren()) {
        child->GetGameObject().Destroy();
    }
    _widgets.clear();
    // Each table handler carries the count it was made under. Raising it makes the handlers of the
    // old page return without moving widgets of the new one.
    ++_layoutCount;
    for (const Weak<Kelvo::UIInput>& input : _uiInputs) {
        if (const Ptr<Kelvo::UIInput> field = input) {
            // A field of the old page must stop reporting, or a late change in it would raise
            // InputUpdated with the values of the new page.
            field->Changed -= {this, &MarkdownBinding::OnInputUpdated};
        }
    }
    _uiInputs.clear();
    _loadingLabel = nullptr;
    // The next layout starts at the origin, directly under this object.
    _currentPos = {};
    _parentGO = &GetGameObject();
}

void MarkdownBinding::DisplayMarkdownFromHTML(const std::string& inputText) {
    Reset();
    // Kept for WarnOfUnshownTag, which looks up the line of a tag in it.
    _shownText = inputText;
    if (inputText.empty()) {
        return;
    }
    IEngine& engine = GetEngineRoot();
    const XmlElementPtr root = MarkupSupport::MarkupHelper::GetRichTextAsXmlToDisplay(
        inputText, Extensions::SetupExtensions::GetPlatformMode(*engine.GetSetup()));
    // The wrapper of the text is laid out once, in document order: runs of text as paragraphs, and each block in
    // its place, so that no heading, table or split-off link is met twice.
    if (root->GetName() == "p" || root->GetName() == "div") {
        LayOutChildrenOf(*root);
    } else {
        // A root that is itself a header, list, table or line is laid out as one block.
        LayOutBlock(*root);
    }
    // Tables come before the scroll view, since their layout moves what stands below them and so
    // changes what there is to scroll.
    RepositionUITableNow();
    RefreshScrollView(true, false);
}

// Gathers text and inline elements in a run until a block or the end comes, then lays the run out
// as one paragraph. A text, an em, an h2 and another text give three steps: a paragraph of the
// first two, the header, and a paragraph of the last.
void MarkdownBinding::LayOutChildrenOf(XmlElement& container) {
    XmlElementPtr run;
    const auto flush = [&] {
        if (run) {
            AddParagraph(*run);
            // Emptied so that two blocks in a row do not lay out the same run twice.
            run = nullptr;
        }
    };
    for (const XmlNodePtr& node : container.GetNodes()) {
        XmlElement* element = node->AsElement();
        if (element && IsBlock(element->GetName())) {
            flush();
            LayOutBlock(*element);
            continue;
        }
        if (!run) {
            // Blanks are dropped only where a run would start with them. Inside a run they
            // separate words and are kept.
            const XmlText* text = node->AsText();
            if (text && Text::TrimView(text->Value).empty()) {
                continue; // the blanks between blocks are no paragraph
            }
            // Made from the container and not as a plain p, because AddParagraph reads the name
            // and the alignment off the element it gets.
            run = container.CloneWithoutContent();
        }
        // A copy is appended, which leaves the container's own list of nodes alone while the loop
        // walks over it.
        run->Append(node->CloneNode());
    }
    // The last run has no block after it to flush it.
    flush();
}

// A br counts as a block but has no branch here. Its whole effect is to end the run in
// LayOutChildrenOf, so that what follows starts a new paragraph.
void MarkdownBinding::LayOutBlock(XmlElement& element) {
    const std::string& name = element.GetName();
    if (name == "p" || name == "div") {
        AddParagraph(element);
    } else if (const int level = HeaderLevelOf(name)) {
        AddHeaderLabel(element.GetText(), level);
    } else if (name == "ul" || name == "ol") {
        AddBulletedList(element, name == "ol");
    } else if (name == "table") {
        AddTable(element);
    } else if (name == "hr") {
        AddHorizontalLine();
    }
}

void MarkdownBinding::WarnOfUnshownTag(const std::string& name) const {
    // Where the page is written, and the line of its text that holds the tag.
    const auto page = Cast<ViewModels::Base>(ViewModel.Get());
    const Ptr<ISetup> setup = GetEngineRoot().GetSetup();
    const std::string place =
        page ? Kit::Format("{0}: the page '{1}'", page->GetModel().PlaceIn(setup ? setup->GetEngineXML() : ""),
                           page->GetId())
             : "A page";
    const std::size_t at = _shownText.find("<" + name);
    const std::string line =
        at == std::string::npos
            ? ""
            : Kit::Format(
                  " on line {0} of its text",
                  std::count(_shownText.begin(), _shownText.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    DebugHelper::LogWarning(LogCategory::ContentOrArt,
                            Kit::Format("Markdown Tag Error: Tag \"{0}\" is not yet supported. {1} has <{0}>{2}, "
                                        "which it does not show. A page takes p, div, h1 to h6, hr, ul and ol of li, "
                                        "table of tr and td, img, video, a and input, and within a text strong (bold), "
                                        "em (italics), s, sub, sup, br, span and color.",
                                        name, place, line));
}

Kelvo::GameObject& MarkdownBinding::CreateChild(std::string name) {
    // _parentGO is weak, so a parent that is gone falls back to the page's own object.
    const Ptr<Kelvo::GameObject> parent = _parentGO ? _parentGO.Get() : &GetGameObject();
    Kelvo::GameObject& object = Kelvo::GameObject::Create(std::move(name), parent->GetTransform());
    object.SetLayer(parent->GetLayer());
    return object;
}

Kelvo::UILabel& MarkdownBinding::CreateLabelWidget(Kelvo::GameObject& object) {
    Kelvo::UILabel& label = object.AddComponent<Kelvo::UILabel>();
    label.SetSpacingX(Round(Spacing.x));
    label.SetSpacingY(Round(Spacing.y));
    label.SetPivot(DefaultPivot);
    label.SetColor(DefaultTextColor);
    label.SetFont(DefaultFont);
    // The width stays as the caller sets it and the height follows the text, so the height can be
    // read afterwards to move _currentPos.
    label.SetOverflow(Kelvo::TextOverflow::ResizeHeight);
    FontScaler::ApplyFontSizeAndScale(label, FontSize, FontScale);
    label.SetEnabled(IsVisible);
    return label;
}

// Places the label but does not move _currentPos. That is left to the callers, because a paragraph
// may still append text and a list marker shares its row with the item.
Kelvo::UILabel& MarkdownBinding::AddStandardLabel(const std::string& text, bool addToWidgets) {
    Kelvo::UILabel& label = CreateLabelWidget(CreateChild("Label"));
    // The label is shown scaled by FontScale, so the width it is given is the page width divided
    // by that scale. At the left edge, a Width of 600 with a scale of 0.5 gives 1200.
    label.SetWidth(Round(static_cast<float>(Width) / FontScale) - Round(_currentPos.x));
    const Ptr<LocalizationHelper> localization = GetEngineRoot().GetLocalizationHelper();
    label.SetText(localization ? localization->UpdateUILabelText(text, &label) : text);
    label.GetTransform().SetLocalPosition(_currentPos);
    if (addToWidgets) {
        AddWidget(label);
    }
    return label;
}

Kelvo::UILabel& MarkdownBinding::AddStandardLabel(const std::string& text, TextAlignment alignment, bool addToWidgets) {
    Kelvo::UILabel& label = AddStandardLabel(text, addToWidgets);
    label.SetAlignment(alignment);
    return label;
}

Kelvo::UISprite& MarkdownBinding::CreateHorizontalSprite(Kelvo::GameObject& object, int width, int height) {
    Kelvo::UISprite& sprite = object.AddComponent<Kelvo::UISprite>();
    sprite.SetAtlas(HorizontalLineAtlas.Get());
    sprite.SetSpriteName(HorizontalLineSpriteName);
    sprite.SetSpriteType(Kelvo::SpriteType::Sliced);
    sprite.SetColor(DefaultTextColor.WithAlpha(DefaultTextColor.a * 0.4f));
    sprite.SetPivot(DefaultPivot);
    sprite.SetDimensions(width, height);
    return sprite;
}

// Late shifts work with positions in _widgets, so widgets must be added in the order in which they
// stand on the page. Table cells stay out of the list, as they are children of the table and move
// with it.
void MarkdownBinding::AddWidget(Kelvo::Component& component) {
    component.SetEnabled(IsVisible);
    if (const Ptr<Kelvo::UIWidget> widget = Cast<Kelvo::UIWidget>(component)) {
        widget->SetDepth(Depth);
    }
    _widgets.emplace_back(&component);
}

Kelvo::UISprite& MarkdownBinding::AddHorizontalLine() {
    Kelvo::UISprite& sprite = CreateHorizontalSprite(CreateChild("Line"), Width, 2);
    sprite.GetTransform().SetLocalPosition(_currentPos);
    AddWidget(sprite);
    _currentPos.y -= 35;
    return sprite;
}

// Moves _currentPos below the open label, without the extra space that the end of a paragraph
// adds, and makes the next text start a new label. Does nothing to the position when no label is
// open.
void MarkdownBinding::CloseLabel(ParagraphState& paragraph) {
    if (const Ptr<Kelvo::UILabel> label = paragraph.Label) {
        _currentPos.y -= FontScaler::GetScaledHeight(*label);
    }
    paragraph.Label = nullptr;
}

// Walks the element's nodes and joins neighbouring texts in one label, so that they wrap as one
// text. Pictures, videos, tables and input fields close the label first and stand below it. The
// paragraph's object gets no position of its own, so the children's positions count from the same
// origin as the page's. _parentGO points to that object during the walk and must be put back
// afterwards.
Kelvo::GameObject& MarkdownBinding::AddParagraph(XmlElement& element) {
    Kelvo::GameObject& paragraphObject = CreateChild(element.GetName() == "div" ? "div" : "Paragraph");
    const Weak<Kelvo::GameObject> outerParent = _parentGO;
    _parentGO = &paragraphObject;

    ParagraphState paragraph;
    paragraph.Alignment = ParseParagraphAlignment(element);
    const bool isMirrored = IsRtlMirroring();
    // A mirrored page turns Left, Justified and Automatic into Right. Only centred text stays as
    // it is.
    if (isMirrored && paragraph.Alignment != TextAlignment::Center) {
        paragraph.Alignment = TextAlignment::Right;
    }
    // Fetched before the nodes are walked, and laid out after this paragraph is finished.
    const XmlElementPtr nextLinkParagraph = CheckPrevAndNextWikiLink(element);

    for (XmlNode* node = element.GetFirstNode(); node; node = node->GetNext()) {
        if (XmlText* text = node->AsText()) {
            if (text->Value.empty()) {
                continue;
            }
            if (const Ptr<Kelvo::UILabel> label = paragraph.Label) {
                const Ptr<LocalizationHelper> localization = GetEngineRoot().GetLocalizationHelper();
                label->SetText(localization ? localization->AppendUILabelText(text->Value, *label)
                                            : label->GetText() + text->Value);
            } else {
                Kelvo::UILabel& newLabel =
                    AddStandardLabel(GetDocumentColorCode() + text->Value, paragraph.Alignment, true);
                // The text already starts with the document colour as a code, so the label's own
                // colour is set to white in place of applying that colour again.
                newLabel.SetColor(Kelvo::Color::White);
                paragraph.Label = &newLabel;
            }
            continue;
        }
        XmlElement& child = *node->AsElement();
        const std::string& name = child.GetName();
        if (name == "table") {
            // The table stands below the text before it, which would otherwise share its top and gain what follows.
            CloseLabel(paragraph);
            AddTable(child);
        } else if (name == "ul" || name == "ol" || name == "p") {
            // lists inside list items are laid out by the list
        } else if (name == "img" || name == "video") {
            CloseLabel(paragraph);
            Kelvo::UITexture& texture = name == "img" ? AddExternalImage(child) : AddExternalVideo(child);
            AlignImage(texture, paragraph.Alignment);
            // Leaves room for the height known now, which is the placeholder's while a picture
            // still loads. The handler in AddTextureWidget moves what follows by the difference
            // later.
            _currentPos.y -= static_cast<float>(texture.GetHeight() + DefaultTextSize);
        } else if (name == "a") {
            AddLinkToParagraph(paragraph, child);
        } else if (name == "input") {
            CloseLabel(paragraph);
            const std::string* characters = child.FindAttribute("characters");
            // A missing or unreadable count becomes 0.
            AddInputField(characters ? Kit::Number::TryParseInt(*characters).value_or(0) : 0);
            _currentPos.y -= static_cast<float>(2 * DefaultTextSize);
        } else {
            WarnOfUnshownTag(name);
        }
    }

    // Empty when the last thing in the paragraph closed the label, such as a picture. Such a
    // paragraph adds no further space at its end.
    const Ptr<Kelvo::UILabel> lastLabel = paragraph.Label;
    if (isMirrored && lastLabel && !lastLabel->GetText().empty()) {
        AddHyperlinkRtl(*lastLabel, paragraph.RtlLinks);
    }
    // Restored before the next-page link is laid out, so that its paragraph becomes a sibling of
    // this one and not a child.
    _parentGO = outerParent;

    if (nextLinkParagraph) {
        // The next-page link starts level with the paragraph's last line, so that it shares a row with a
        // one-line previous-page link.
        AddParagraph(*nextLinkParagraph);
    } else if (lastLabel) {
        _currentPos.y -= FontScaler::GetScaledHeight(*lastLabel) + static_cast<float>(DefaultTextSize);
    }
    return paragraphObject;
}

Kelvo::UILabel& MarkdownBinding::AddHeaderLabel(const std::string& text, int headerLevel) {
    // Without a font for headers the text is made bold by markup.
    Kelvo::UILabel& label = AddStandardLabel(HeaderFont ? text : "[b]" + text, true);
    label.GetGameObject().SetName("Header");
    label.SetColor(
        {DefaultTextColor.r * 0.6f, DefaultTextColor.g * 0.6f, DefaultTextColor.b * 0.6f, DefaultTextColor.a});
    // Level 1 reads the first factor and level 6 the sixth. Levels outside that range are clamped
    // to the nearest.
    const float factor = HEADER_SIZE_ADJUSTMENTS.at(static_cast<std::size_t>(std::clamp(headerLevel, 1, 6) - 1));
    FontScaler::ApplyAdjustedFontSize(label, Round(factor * static_cast<float>(DefaultTextSize)));
    if (HeaderFont) {
        label.SetFont(HeaderFont);
    }
    // Measured only now, since both the size and the font set above change the height.
    _currentPos.y -= FontScaler::GetScaledHeight(label) * HeaderSpacing;
    return label;
}

// Puts a marker and a paragraph in one row for each li, and calls itself for nested lists. With a
// text size of 20, a bullet ends at x 30 and its text begins at 40; a number ends at 34 and its
// text begins at 44. A nested list starts from the indented position, so its bullets end at 60.
// Each list counts its own numbers from 1.
void MarkdownBinding::AddBulletedList(XmlElement& element, bool useNumbering) {
    const float start = _currentPos.x;
    const float indent = static_cast<float>(Round((useNumbering ? 1.7f : 1.5f) * static_cast<float>(DefaultTextSize)));
    const float gap = 0.5f * static_cast<float>(DefaultTextSize);
    const bool isMirrored = IsRtlMirroring();
    _currentPos.x += indent;
    int counter = 1;
    for (const XmlElementPtr& item : element.GetElements("li")) {
        // With its pivot at the top right, the marker ends at _currentPos.x, so numbers of
        // different length line up at the dot. The usual pivot must be back before the item's text
        // is created.
        const Kelvo::Pivot pivot = std::exchange(DefaultPivot, Kelvo::Pivot::TopRight);
        Kelvo::UILabel& marker = AddStandardLabel(useNumbering ? Kit::Format("{0}.", counter++) : "\u2022", true);
        marker.SetWidth(Round(_currentPos.x));
        DefaultPivot = pivot;

        _currentPos.x += gap;
        // AddParagraph passes over nested ul, ol and p elements, which the loop below lays out
        // under the item's text. An item with nothing but a p gets no label here, so that p stands
        // level with the marker.
        Kelvo::GameObject& itemParagraph = AddParagraph(*item);
        _currentPos.x -= gap;
        const auto moveFirstWidgetLeft = [&](Kelvo::GameObject& paragraphObject) {
            if (paragraphObject.GetTransform().GetChildCount() > 0) {
                Kelvo::Transform& first = paragraphObject.GetTransform().GetChild(0);
                // Takes the whole indent off again, which brings the text back to x 0. Its width
                // was already reduced by the indent, so the free space now lies on the right,
                // where the mirrored marker goes.
                first.SetLocalPosition(first.GetLocalPosition() - Kelvo::Vector3{start + indent + gap, 0, 0});
            }
        };
        for (const XmlElementPtr& child : item->GetElements()) {
            if (child->GetName() == "ul" || child->GetName() == "ol") {
                AddBulletedList(*child, child->GetName() == "ol");
            } else if (child->GetName() == "p") {
                _currentPos.x += gap;
                Kelvo::GameObject& inner = AddParagraph(*child);
                _currentPos.x -= gap;
                if (isMirrored) {
                    moveFirstWidgetLeft(inner);
                }
            }
        }
        if (isMirrored) {
            Kelvo::Vector3 position = marker.GetTransform().GetLocalPosition();
            // With Width 600, a font scale of 1 and a text size of 20, the bullet ends at 600 and
            // starts at 570, while the text moved above ends at 560. The gap of 10 is the same as
            // on a page that is not mirrored.
            position.x = static_cast<float>(Width) - start;
            marker.GetTransform().SetLocalPosition(position);
            moveFirstWidgetLeft(itemParagraph);
        }
    }
    // Gives the enclosing list, or the page, its own left edge back.
    _currentPos.x -= indent;
}

// Shares the table's width out in proportion to the longest texts, then raises columns that are
// too narrow for their longest word. For width 300, texts of 100 and 500 and words of 80 and 60,
// the first shares are 50 and 250. The first column is raised by 30 to 80, which leaves a width of
// 270 against a total of 330, so the second shrinks to 204. The result replaces longestTextWidths.
void MarkdownBinding::AdjustTableColumnWidth(int totalWidth, const std::vector<int>& longestWordWidths,
                                             std::vector<int>& longestTextWidths) {
    double width = totalWidth;
    double totalTextWidth = std::accumulate(longestTextWidths.begin(), longestTextWidths.end(), 0.0);
    // A table without text has nothing to share out: its columns keep what they have.
    if (totalTextWidth <= 0) {
        return;
    }
    const auto scale = [&](double n) { return static_cast<int>(std::floor(width / totalTextWidth * n)); };
    std::vector<std::pair<int, std::size_t>> deficits;
    for (std::size_t i = 0; i < longestTextWidths.size(); ++i) {
        longestTextWidths[i] = scale(longestTextWidths[i]);
        // How much the longest word is wider than the column's first share, or 0 where it fits.
        deficits.emplace_back(std::max(0, longestWordWidths.at(i) - longestTextWidths[i]), i);
    }
    // The largest lack comes first, because each raise lowers the scale for the columns still to
    // come. Columns that lack nothing come last and give up the room.
    std::ranges::stable_sort(deficits, std::greater<>{}, &std::pair<int, std::size_t>::first);
    totalTextWidth = std::accumulate(longestTextWidths.begin(), longestTextWidths.end(), 0.0);
    // In a very narrow table all shares can round down to 0, and the next scaling would divide by
    // it. AddTable then makes the columns 1 wide.
    if (totalTextWidth <= 0) {
        return;
    }
    for (const auto& [deficit, i] : deficits) {
        longestTextWidths[i] = scale(longestTextWidths[i]);
        if (longestTextWidths[i] < longestWordWidths[i]) {
            const int missing = longestWordWidths[i] - longestTextWidths[i];
            longestTextWidths[i] = longestWordWidths[i];
            width -= missing;
            totalTextWidth += missing;
        }
    }
}

// Works in two passes, because a column's width depends on all its cells: the first creates the
// labels and measures them, the second sets widths and evens out the rows. The table positions its
// cells itself, and only after that is its height known, so _currentPos is not moved here. What
// follows starts at the table's own top until the Repositioned handler pushes it down.
void MarkdownBinding::AddTable(XmlElement& element) {
    Kelvo::GameObject& tableObject = CreateChild("table");
    Kelvo::UITable& table = tableObject.AddComponent<Kelvo::UITable>();
    table.LayoutPivot = DefaultPivot;
    const auto padding = static_cast<float>(DefaultTextSize / 5);
    table.Padding = {padding, padding};
    tableObject.GetTransform().SetLocalPosition(_currentPos);
    AddWidget(table);
    // Showing a page switches its widgets on, not its layouts: a table built on a hidden page must still lay out.
    table.SetEnabled(true);

    // Cells are placed relative to the table, so they start from zero and not from the page
    // position. Both saved values must be restored before anything else is laid out.
    const Kelvo::Vector3 savedPos = std::exchange(_currentPos, Kelvo::Vector3{});
    const Weak<Kelvo::GameObject> savedParent = std::exchange(_parentGO, &tableObject);

    std::vector<std::vector<Weak<Kelvo::UILabel>>> rows;
    std::vector<int> longestTextWidths;
    std::vector<int> longestWordWidths;
    std::size_t columns = 0;
    for (const XmlElementPtr& group : element.GetElements()) {
        const bool isHead = group->GetName() == "thead";
        const std::string cellTag = isHead ? "th" : "td";
        const std::string cellFormat = isHead ? "[b]{0}" : "{0}";
        // Rows may also stand right in the table, without a group around them.
        std::vector<XmlElementPtr> groupRows = group->GetName() == "tr" ? std::vector{group} : group->GetElements("tr");
        for (const XmlElementPtr& row : groupRows) {
            auto& cells = rows.emplace_back();
            std::size_t c = 0;
            for (const XmlElementPtr& cell : row->GetElements(cellTag)) {
                const std::string cellText = Kit::Format(cellFormat, cell->GetText());
                Kelvo::UILabel& label = AddStandardLabel(cellText, false);
                if (const std::string* align = cell->FindAttribute("align")) {
                    // The enum's names begin with a capital, so "center" is read as "Center". A
                    // word that names no alignment leaves the label as it is.
                    if (const auto alignment = TypeOf<TextAlignment>().ParseEnum(Text::ToTitleCase(*align))) {
                        label.SetAlignment(static_cast<TextAlignment>(*alignment));
                    }
                }
                const std::string shownText = label.GetText();
                const int shownWidth = label.GetWidth();
                const Kelvo::TextOverflow overflow = label.GetOverflow();
                // Measured without a width limit, since wrapping would hide the true width. The
                // label holds its longest word for the first measurement and its full text for the
                // second.
                label.SetOverflow(Kelvo::TextOverflow::ResizeFreely);
                label.SetText(Extensions::StringExtensions::GetLongestWord(cellText));
                const int wordWidth = Kelvo::Mathf::CeilToInt(label.GetPrintedSize().x);
                label.SetText(shownText);
                const int textWidth = Kelvo::Mathf::CeilToInt(label.GetPrintedSize().x);
                label.SetOverflow(overflow);
                // Set after the overflow mode is back, because the label may have resized itself
                // while it was free to.
                label.SetWidth(shownWidth);
                label.SetText(shownText);
                // Rows may differ in length. A cell beyond the columns known so far adds a new
                // column to both lists.
                if (c < longestTextWidths.size()) {
                    longestTextWidths[c] = std::max(longestTextWidths[c], textWidth);
                    longestWordWidths[c] = std::max(longestWordWidths[c], wordWidth);
                } else {
                    longestTextWidths.push_back(textWidth);
                    longestWordWidths.push_back(wordWidth);
                }
                cells.emplace_back(&label);
                ++c;
            }
            columns = std::max(columns, c);
        }
    }

    AdjustTableColumnWidth(Round(static_cast<float>(Width) / FontScale), longestWordWidths, longestTextWidths);
    for (const auto& cells : rows) {
        int lineCount = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // A label needs some width even where the column's share came out as 0.
            cells[c]->SetWidth(std::max(1, longestTextWidths[c]));
            lineCount = std::max(lineCount, cells[c]->GetLineCount());
        }
        for (const Weak<Kelvo::UILabel>& cell : cells) {
            // Shorter cells are filled up with line breaks, so the labels of a row become equally
            // high. Beside a cell of three lines, a cell of one line gets two breaks.
            const int missing = lineCount - cell->GetLineCount();
            if (missing > 0) {
                cell->SetText(cell->GetText() + std::string(static_cast<std::size_t>(missing), '\n'));
            }
        }
    }
    table.Columns = static_cast<int>(columns);
    _parentGO = savedParent;
    _currentPos = savedPos;

    // The table's height is known once it has laid itself out; what follows it moves down then.
    const std::size_t idx = _widgets.size();
    const Weak<Kelvo::UITable> weakTable = &table;
    // The event stores a copy of the small lambda, so the handler is shared through a pointer. Its
    // remembered shift then stays one value from one call to the next.
    auto handler = std::make_shared<std::function<void()>>();
    // A table laid out again, as when a hidden page is shown, moves what follows by the change of its height.
    *handler = [this, weakTable, idx, layout = _layoutCount, shifted = 0.0f]() mutable {
        const Ptr<Kelvo::UITable> laidOut = weakTable;
        // A table of a page that was replaced in this frame still lays itself out before it goes.
        if (!laidOut || layout != _layoutCount) {
            return;
        }
        // Positions go down into the negative, so the lowest edge is the smallest value. An empty
        // table keeps 0.
        float bottom = 0;
        for (const Ptr<Kelvo::Transform>& child : laidOut->GetTransform().GetChildren()) {
            const Ptr<Kelvo::UILabel> label = child->GetComponent<Kelvo::UILabel>();
            const float labelHeight = label ? FontScaler::GetScaledHeight(*label) : 0;
            bottom = std::min(bottom, child->GetLocalPosition().y - labelHeight);
        }
        // The table's height plus one line of space. With a text size of 20 and the lowest edge at
        // -120, the first call moves what follows by 140. If the edge is at -160 next time, the
        // offset is 180 and only the missing 40 are added.
        const float offset = static_cast<float>(DefaultTextSize) - bottom;
        ShiftWidgetsFrom(idx, offset - std::exchange(shifted, offset));
    };
    table.Repositioned += {this, [handler] { (*handler)(); }};
    // The handler keeps a pointer to this object, so it is taken off a table that is still there
    // when this object goes.
    _onDestroy.emplace_back([weakTable] {
        if (const Ptr<Kelvo::UITable> laidOut = weakTable) {
            laidOut->Repositioned.Clear();
        }
    });
}

// A positive offset moves down and a negative one up. Widgets that are gone are skipped but keep
// their entry, so the positions remembered by other handlers stay right. Paragraph objects are not
// in the list, so their widgets are moved once, through their own entries.
void MarkdownBinding::ShiftWidgetsFrom(std::size_t index, float offset) {
    for (std::size_t i = index; i < _widgets.size(); ++i) {
        if (const Ptr<Kelvo::Component> widget = _widgets[i]) {
            Kelvo::Transform& transform = widget->GetTransform();
            transform.SetLocalPosition(transform.GetLocalPosition() - Kelvo::Vector3{0, offset, 0});
        }
    }
}

// Sets up what pictures and videos have in common. The texture stands at _currentPos in the size
// of the placeholder, and the handler corrects the page when the real size is known.
Kelvo::UITexture& MarkdownBinding::AddTextureWidget(std::string name, Kelvo::Vector2 placeholderSize,
                                                    ExternalImageBinding& binding) {
    Kelvo::GameObject& object = binding.GetGameObject();
    object.SetName(std::move(name));
    Kelvo::UITexture& texture = object.GetOrAddComponent<Kelvo::UITexture>();
    binding.UITexture = &texture;
    binding.ShaderName = std::string(Kelvo::ShaderNames::UnlitTransparent);
    binding.Color = Kelvo::Color::White;
    binding.ZDepth = Depth;
    binding.Pivot = DefaultPivot;
    binding.TempImageSize = placeholderSize;
    binding.LoadingBarAtlas = LoadingBarAtlas;
    binding.LoadingBarSpriteId = LoadingBarSpriteName;
    texture.SetDimensions(Round(placeholderSize.x), Round(placeholderSize.y));
    texture.SetPivot(DefaultPivot);
    object.GetTransform().SetLocalPosition(_currentPos);
    AddWidget(texture);
    // The first place after this texture, which must not be moved by its own change of height.
    const std::size_t idx = _widgets.size();
    const Weak<Kelvo::UITexture> weakTexture = &texture;
    binding.OnDownloadComplete +=
        {this, [this, weakTexture, idx, placeholderSize] {
             if (const Ptr<Kelvo::UITexture> shown = weakTexture) {
                 // With a placeholder 100 high, a picture of 340 moves what follows down by 240,
                 // and one of 60 moves it up by 40.
                 ShiftWidgetsFrom(idx, static_cast<float>(shown->GetHeight()) - placeholderSize.y);
             }
             StartRoutine(RefreshScrollViewAsync());
         }};
    return texture;
}

Kelvo::UITexture& MarkdownBinding::AddExternalImage(XmlElement& element) {
    Kelvo::GameObject& object = CreateChild("Image");
    auto& binding = object.AddComponent<CachedExternalImageBinding>();
    binding.Size = {static_cast<float>(Width - 1), 9999};
    binding.ResizeMode = Model::GUI::GUIWidgetResizeMode::FitIfBigger;
    binding.DirectURL = element.FindAttribute("src") ? *element.FindAttribute("src") : std::string();
    binding.SetEngineRoot(&GetEngineRoot());
    return AddTextureWidget("Image", {100, 100}, binding);
}

Kelvo::UITexture& MarkdownBinding::AddExternalVideo(XmlElement& element) {
    Kelvo::GameObject& object = CreateChild("Video");
    auto& binding = object.AddComponent<ExternalVideoBinding>();
    const auto sizeAttribute = [&](std::string_view name) {
        const std::string* value = element.FindAttribute(name);
        return value ? Kit::Number::TryParseInt(*value).value_or(0) : 0;
    };
    const auto flag = [&](std::string_view name, bool fallback) {
        const std::string* value = element.FindAttribute(name);
        // The fallback counts only when the attribute is missing. A value other than "true", in
        // whatever case, switches the flag off, even one that is on by default.
        return value ? Text::ToLower(*value) == "true" : fallback;
    };
    const int width = sizeAttribute("width");
    const int height = sizeAttribute("height");
    // Both sizes must be there. A width of 640 without a height reads as 640 and 0, so the width
    // is ignored too and the video is fitted to the page.
    const bool hasSize = width >= 1 && height >= 1;
    const Kelvo::Vector2 size = hasSize ? Kelvo::Vector2{static_cast<float>(width), static_cast<float>(height)}
                                        : Kelvo::Vector2{static_cast<float>(Width - 1), 9999};
    binding.Size = size;
    binding.ResizeMode = Model::GUI::GUIWidgetResizeMode::AlwaysFit;
    std::string source = element.FindAttribute("src") ? *element.FindAttribute("src") : std::string();
    if (source.starts_with("//")) {
        source = "http:" + source;
    }
    binding.DirectURL = source;
    binding.Font = DefaultFont;
    binding.IsAutoPlay = flag("autoplay", false);
    binding.IsAutoRepeat = flag("autorepeat", false);
    binding.IsTimeVisible = flag("timevisible", true);
    binding.IsPausable = flag("pausable", true);
    binding.SetEngineRoot(&GetEngineRoot());
    // A size given in the text is reserved from the start, so the page does not jump if the video
    // is shown at that size.
    return AddTextureWidget("Video", hasSize ? size : Kelvo::Vector2{100, 100}, binding);
}

// Moves the pivot and the x position together, so the picture touches the right edge, the middle
// or the left edge of the page whatever its width turns out to be. Automatic and Justified leave
// it where it was placed.
void MarkdownBinding::AlignImage(Kelvo::UITexture& texture, TextAlignment alignment) {
    const Ptr<ExternalImageBinding> binding = texture.GetComponent<ExternalImageBinding>();
    Kelvo::Vector3 position = texture.GetTransform().GetLocalPosition();
    Kelvo::Pivot pivot;
    if (alignment == TextAlignment::Right) {
        pivot = Kelvo::Pivot::TopRight;
        position.x = static_cast<float>(Width);
    } else if (alignment == TextAlignment::Center) {
        pivot = Kelvo::Pivot::Top;
        position.x = static_cast<float>(Width) * 0.5f;
    } else if (alignment == TextAlignment::Left) {
        pivot = Kelvo::Pivot::TopLeft;
        position.x = 0;
    } else {
        return;
    }
    texture.SetPivot(pivot);
    if (binding) {
        // The binding holds a pivot of its own from AddTextureWidget, which has to agree with the
        // texture's.
        binding->UpdatePivot(pivot);
    }
    // Written last, so that the position chosen above holds even if changing the pivot moved the
    // transform.
    texture.GetTransform().SetLocalPosition(position);
}

Kelvo::UIInput& MarkdownBinding::AddInputField(int characters) {
    Kelvo::GameObject& object = CreateChild("Input");
    Kelvo::UILabel& label = CreateLabelWidget(object);
    label.SetMaxLineCount(1);
    // Half the text size is reckoned for each character: 10 characters at size 20 give 100.
    // Multiplying first keeps the rounding small, as 5 characters at size 15 give 37 and not 35.
    label.SetDimensions(characters * DefaultTextSize / 2, DefaultTextSize);
    Kelvo::UIInput& input = object.AddComponent<Kelvo::UIInput>();
    input.SetLabel(&label);
    input.CharacterLimit = characters;
    input.CaretColor = DefaultTextColor;
    input.ActiveTextColor = DefaultTextColor;
    object.AddComponent<Kelvo::BoxCollider>();
    label.ResizeCollider();
    // The line is a child of the field, so it needs no entry in _widgets and moves along when the
    // label is shifted.
    Kelvo::GameObject& line = Kelvo::GameObject::Create("Line", object.GetTransform());
    CreateHorizontalSprite(line, label.GetWidth(), 3);
    line.GetTransform().SetLocalPosition({0, -static_cast<float>(DefaultTextSize), 0});
    object.GetTransform().SetLocalPosition(_currentPos);
    AddWidget(label);
    input.Changed += {this, &MarkdownBinding::OnInputUpdated};
    _uiInputs.emplace_back(&input);
    return input;
}

void MarkdownBinding::OnInputUpdated() {
    if (!InputUpdated.HasHandlers()) {
        return;
    }
    // Carries the values of all fields in page order, not just the changed one. A field that is
    // gone gives an empty text, so the others keep their places.
    InputUpdateEventArgs args;
    for (const Weak<Kelvo::UIInput>& input : _uiInputs) {
        args.InputValues.push_back(input ? input->GetValue() : std::string());
    }
    InputUpdated(args);
}

void MarkdownBinding::RefreshScrollView(bool isResetPosition, bool checkScrollbars) {
    const Ptr<Kelvo::UIScrollView> scrollView = WexaUtils::GetComponentInParents<Kelvo::UIScrollView>(GetGameObject());
    if (!scrollView) {
        return;
    }
    if (checkScrollbars) {
        scrollView->CheckScrollbars();
    }
    if (!scrollView->IsEnabled() || !scrollView->GetGameObject().IsActiveInHierarchy()) {
        // A hidden scroll view is not moved now. Which kind of refresh was wanted is kept for
        // CheckResetScroll.
        _isResetScroll = isResetPosition;
        return;
    }
    if (isResetPosition) {
        scrollView->ResetPosition();
    } else {
        scrollView->UpdatePosition();
    }
}

void MarkdownBinding::CheckResetScroll() {
    // Cells switched off on a hidden page measured nothing; shown, they are measured again.
    for (const Ptr<Kelvo::UITable>& table : GetGameObject().GetComponentsInChildren<Kelvo::UITable>()) {
        // The Repositioned handler then moves what follows by the change in height.
        table->RequestReposition();
    }
    // Emptied as it is read, so a refresh kept from the hidden time is carried out once and
    // showing the page again does not repeat it.
    if (const std::optional<bool> remembered = std::exchange(_isResetScroll, std::nullopt)) {
        RefreshScrollView(*remembered, false);
    }
}

Routine MarkdownBinding::RefreshScrollViewAsync() {
    // Waits half a second before the scroll bars are checked, then keeps the reader's place
    // instead of going back to the top.
    co_yield WaitForSeconds{0.5f};
    RefreshScrollView(false, true);
}

void MarkdownBinding::OnDestroy() {
    ClearLoadRequest();
    // The list is emptied before its actions run, so none of them can be run a second time.
    for (const std::function<void()>& action : std::exchange(_onDestroy, {})) {
        action();
    }
    Unbind();
}

} // namespace Zemra::Zarar::Helpers::Ploma
