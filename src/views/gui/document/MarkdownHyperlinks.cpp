/*
 * Turns the links of a paragraph into clickable areas over its label, and rewrites inline HTML
 * tags as label markup. AddLinkToParagraph appends a link's markup to the label, then either
 * places the link at once through AddHyperlink or, for a localized article in a right-to-left
 * language, queues it for AddHyperlinkRtl, which needs the finished label. Both end in
 * AddHyperlinkGameObject, which adds colliders and a button. The button shows its state by
 * overwriting the colour code inside the label's text, so a link relies on its recorded position
 * in that text staying valid.
 */
#include "views/gui/document/MarkdownBinding.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/ValueExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "platform/physics/Collider.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "platform/widgets/text/Markup.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/helpers/UIScrollWheelView.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

constexpr std::string_view WikiPathPrefix = "/wiki/";
/// The length of a colour code and of the underline tag that follows it.
constexpr std::size_t ColorCodeLength = 8;
constexpr std::size_t ColorAndUnderlineLength = 11;

// Tests only the brackets: "[0000ff]" has '[' at 0 and ']' at 7, and the digits between them are
// not checked. The length test comes first so that neither index runs past the end.
bool IsColorCodeAt(std::string_view text, std::size_t position) {
    return position + ColorCodeLength <= text.size() && text[position] == '[' &&
           text[position + ColorCodeLength - 1] == ']';
}

/// Rewrites the colour code of a link, which stands at its recorded place or in front of its underline tag.
void RecolorLink(Kelvo::UILabel& label, std::size_t colorPosIndex, std::string_view code) {
    std::string text = label.GetText();
    // The recorded position has two forms. AddHyperlink passes the start of the colour code,
    // AddHyperlinkRtl the start of the link text behind the code and "[u]". In "[0000ff][u]Go[/u]"
    // these are 0 and 11, and the second leads back to 0 by subtracting 11.
    std::size_t position = colorPosIndex;
    if (!IsColorCodeAt(text, position)) {
        // The position is unsigned, so subtracting 11 from a smaller value would wrap round to a
        // huge index.
        if (position < ColorAndUnderlineLength) {
            return;
        }
        position -= ColorAndUnderlineLength;
    }
    // The label's text may have become shorter since the link was recorded, and replace throws for
    // a position beyond the end.
    if (position + ColorCodeLength > text.size()) {
        return;
    }
    // The three link codes are all eight characters long, so the swap leaves the recorded
    // positions of the label's other links correct.
    text.replace(position, ColorCodeLength, code);
    label.SetText(std::move(text));
}

// The engine itself serves as the hovered item while a link is hovered, and null clears it.
// Without a player nothing happens.
void SetHoveredItem(IEngine& engine, bool isHovered) {
    if (const Ptr<ViewModels::Player> player = engine.GetPlayer()) {
        player->SetHoveredItem(isHovered ? Cast<IViewModel>(&engine) : nullptr);
    }
}

/// The first UTF-8 character of a text.
std::size_t FirstCharacterLength(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character, so a two-byte letter gives 2. The result is
    // at least 1 even for an empty text, which the caller rules out beforehand.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

void SetLinkContent(XmlElement& link, std::string text) {
    link.RemoveNodes();
    link.AppendText(std::move(text));
}

} // namespace

XmlElementPtr MarkdownBinding::CheckPrevAndNextWikiLink(XmlElement& paragraph) {
    for (const XmlElementPtr& link : paragraph.GetElements("a")) {
        const std::string* linkClass = link->FindAttribute("class");
        if (!linkClass) {
            continue;
        }
        const std::string text = link->GetText();
        if (Text::Contains(*linkClass, "wikiprevpath")) {
            SetLinkContent(*link, "\u2190 " + text);
        } else if (Text::Contains(*linkClass, "wikinextpath") && !text.ends_with(" \u2192")) {
            // The arrow also marks the link as moved. If the new paragraph is checked in turn, the
            // link fails the test above and is not split off again.
            SetLinkContent(*link, text + " \u2192");
            XmlElementPtr nextParagraph = XmlElement::Create("p");
            nextParagraph->Append(link->Remove());
            // A paragraph outside a tree has no place for a sibling, so the new one is then only
            // returned.
            if (paragraph.GetParent()) {
                paragraph.AddAfterSelf(nextParagraph);
            }
            return nextParagraph;
        } else if (Text::Contains(*linkClass, "wikibackpath")) {
            SetLinkContent(*link, "\u21D0 " + text);
        }
    }
    return nullptr;
}

void MarkdownBinding::AddLinkToParagraph(ParagraphState& paragraph, XmlElement& link) {
    const std::string text = link.GetText();
    std::string trailing;
    // A character that directly follows the link, such as the comma in "here, then", joins the
    // link's markup. It is erased from the following text node, which keeps " then", or it would
    // be shown twice.
    if (XmlNode* next = link.GetNext(); next && next->AsText()) {
        std::string& following = next->AsText()->Value;
        if (!following.empty() &&
            !Text::IsWhiteSpace(static_cast<char32_t>(static_cast<unsigned char>(following[0])))) {
            const std::size_t length = FirstCharacterLength(following);
            trailing = following.substr(0, length);
            following.erase(0, length);
        }
    }
    // A missing address is an error here, while an empty one passes and is dealt with in
    // AddHyperlinkGameObject.
    const std::string* href = link.FindAttribute("href");
    if (!href) {
        throw Exception("Cannot find 'href' attribute for hyperlink with text \"{0}\"", text);
    }
    const std::string* target = link.FindAttribute("target");
    const std::string* linkClass = link.FindAttribute("class");
    const bool isNext = linkClass && Text::Contains(*linkClass, "wikinextpath");
    const std::string markup = Kit::Format("{0}[u]{1}[/u][{2}]{3}", HYPERLINK_NORMAL_COLOR, text,
                                           Extensions::KelvoExtensions::ToHex(DefaultTextColor), trailing);

    std::size_t strippedIdx = 0;
    std::size_t normalIdx = 0;
    Ptr<Kelvo::UILabel> label = paragraph.Label;
    if (!label) {
        label = &AddStandardLabel(markup, paragraph.Alignment, true);
        label->SetColor(Kelvo::Color::White);
    } else {
        // Both positions must be taken before the markup is appended, as they mark where the link
        // will begin. After "[b]A[/b] " the position without markup is 2, used to measure the
        // link, and the one with markup is 9, used to recolour it.
        strippedIdx = Kelvo::Markup::Strip(label->GetText()).size();
        normalIdx = label->GetText().size();
        const Ptr<LocalizationHelper> localization = GetEngineRoot().GetLocalizationHelper();
        label->SetText(localization ? localization->AppendUILabelText(markup, *label) : label->GetText() + markup);
    }
    // The alignment moves the text, so it has to be set before AddHyperlink measures the link's
    // rectangles.
    if (isNext) {
        label->SetAlignment(Kelvo::TextAlignment::Right);
    }
    const Ptr<LocalizationHelper> localization = GetEngineRoot().GetLocalizationHelper();
    if (localization && localization->IsCurrentLanguageRtl() && _isWikiLocalized) {
        // The text is shaped here so that AddHyperlinkRtl can compare it with the text of the
        // finished label. A missing target becomes "_blank" on this path and stays empty on the
        // other.
        paragraph.RtlLinks.push_back({Kelvo::ArabicShaper::Shape(text), *href, target ? *target : "_blank"});
    } else {
        AddHyperlink(*label, strippedIdx, normalIdx, text, *href, target ? *target : std::string());
    }
    paragraph.Label = label;
}

void MarkdownBinding::AddHyperlink(Kelvo::UILabel& parentLabel, std::size_t strippedIdx, std::size_t normalIdx,
                                   const std::string& text, const std::string& href, const std::string& target) {
    // The label must already contain the link. Its text is processed first so that the rectangles
    // reflect what was just appended. For "here" after "See " they cover positions 4 to 8.
    parentLabel.ProcessText();
    const std::size_t length = Kelvo::Markup::Strip(text).size();
    const std::vector<Kelvo::Rect> selection =
        parentLabel.GetSelectionRects(strippedIdx, strippedIdx + length, Kelvo::TextIndexing::WithoutMarkup);
    AddHyperlinkGameObject(parentLabel, text, selection, normalIdx, href, target);
}

void MarkdownBinding::AddHyperlinkGameObject(Kelvo::UILabel& parentLabel, const std::string& text,
                                             const std::vector<Kelvo::Rect>& selection, std::size_t colorPosIndex,
                                             const std::string& href, const std::string& target) {
    Kelvo::GameObject& object = Kelvo::GameObject::Create("Hyperlink", parentLabel.GetTransform());
    object.SetLayer(parentLabel.GetGameObject().GetLayer());
    Kelvo::UIWidget& area = object.AddComponent<Kelvo::UIWidget>();
    area.SetPivot(parentLabel.GetPivot());
    area.SetDimensions(Width, parentLabel.GetHeight());
    area.SetEnabled(parentLabel.IsEnabled());
    // A link that wraps has several rectangles, and each gets its own collider on the one object,
    // so all of them work the same button. A rectangle at x 10 with width 40 gives a centre of 30.
    for (const Kelvo::Rect& rect : selection) {
        Kelvo::BoxCollider& collider = object.AddComponent<Kelvo::BoxCollider>();
        collider.SetCenter({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0});
        collider.SetSize({rect.width, rect.height, 0});
        collider.SetEnabled(parentLabel.IsEnabled());
    }
    Kelvo::UIButton& button = object.AddComponent<Kelvo::UIButton>();
    button.TweenTarget = &parentLabel.GetGameObject();
    // The link shows its state by its colour code; the paragraph around it keeps its tint.
    button.HoverColor = parentLabel.GetColor();
    button.PressedColor = parentLabel.GetColor();
    // The link's text, for whoever reads the links out; it is never drawn. Showing a page switches every widget of
    // it on, this one too, so it is also clear and covers no more than the link's area.
    Kelvo::UILabel& linkText = object.AddComponent<Kelvo::UILabel>();
    linkText.SetOverflow(Kelvo::TextOverflow::ClampContent);
    linkText.SetPivot(area.GetPivot());
    linkText.SetDimensions(area.GetWidth(), area.GetHeight());
    linkText.SetAlpha(0);
    linkText.SetText(text);
    linkText.SetEnabled(false);

    // The handler outlives this call, so it holds the label and the engine weakly and does nothing
    // once either is gone.
    const Weak<Kelvo::UILabel> weakLabel = &parentLabel;
    const Weak<IEngine> engine = &GetEngineRoot();
    const auto stateHandler = [weakLabel, engine, colorPosIndex](Kelvo::ButtonState state) {
        const Ptr<Kelvo::UILabel> label = weakLabel;
        const Ptr<IEngine> root = engine;
        if (!label || !root) {
            return;
        }
        if (state == Kelvo::ButtonState::Pressed) {
            RecolorLink(*label, colorPosIndex, HYPERLINK_PRESSED_COLOR);
            SetHoveredItem(*root, false);
        } else if (state == Kelvo::ButtonState::Hover) {
            RecolorLink(*label, colorPosIndex, HYPERLINK_HOVER_COLOR);
            SetHoveredItem(*root, true);
        } else {
            RecolorLink(*label, colorPosIndex, HYPERLINK_NORMAL_COLOR);
            SetHoveredItem(*root, false);
        }
    };
    button.StateChanged += {&object, stateHandler};

    // Without an address the link keeps its look and its hover colours but gets no click handler.
    if (href.empty()) {
        DebugHelper::LogError(
            LogCategory::Platform,
            "Markdown hyperlink URL for '" + text + "' is empty! This should never happen. Please check with vuZ team.",
            NullReferenceException("The hyperlink has no address."));
        return;
    }
    // "/wiki/Chess" opens the article "Chess" through OnOpenAnotherWiki, and a web address goes to
    // OnOpenURL with its target. Other addresses are only logged.
    button.Clicked += {this, [this, href, target] {
                           DebugHelper::Log(LogCategory::Platform, "href: " + href);
                           if (href.starts_with(WikiPathPrefix)) {
                               if (OnOpenAnotherWiki) {
                                   OnOpenAnotherWiki(href.substr(WikiPathPrefix.size()));
                               }
                           } else if (Extensions::StringExtensions::IsHTTP(href)) {
                               if (OnOpenURL) {
                                   OnOpenURL(href, target);
                               }
                           }
                       }};
    const Weak<Kelvo::UIButton> weakButton = &button;
    // The click handler captures this binding as a plain pointer, so the button's events are
    // cleared by this callback. The weak reference covers a button that has already gone.
    _onDestroy.emplace_back([weakButton] {
        if (const Ptr<Kelvo::UIButton> linkButton = weakButton) {
            linkButton->StateChanged.Clear();
            linkButton->Clicked.Clear();
        }
    });
    auto& wheel = object.AddComponent<Components::UIScrollWheelView>();
    wheel.SetScrollView(WexaUtils::GetComponentInParents<Kelvo::UIScrollView>(GetGameObject()));
}

void MarkdownBinding::AddHyperlinkRtl(Kelvo::UILabel& uiLabel, const std::vector<PendingLink>& links) {
    static const Regex underlineTags(R"(\[[\/u]{1,2}\])");
    const std::string text = uiLabel.GetText();
    const std::vector<RegexMatch> matches = underlineTags.Matches(text);
    uiLabel.ProcessText();
    // Each opening tag is paired with the match after it, and closing tags are skipped. In
    // "[0000ff][u]Go[/u]" the tags stand at 8 and 13, so the link text runs from 11 to 13.
    for (std::size_t i = 0; i + 1 < matches.size(); ++i) {
        if (Text::Contains(matches[i].Value, "/")) {
            continue;
        }
        const std::size_t start = matches[i].End();
        const std::size_t end = matches[i + 1].Index;
        const std::string linkText = Kelvo::Markup::Strip(std::string_view(text).substr(start, end - start));
        // These positions count the markup, unlike those in AddHyperlink, because they come from
        // the raw text of the label.
        const std::vector<Kelvo::Rect> selection =
            uiLabel.GetSelectionRects(start, end, Kelvo::TextIndexing::WithMarkup);
        if (links.empty()) {
            continue;
        }
        // Shaping may change the text a little: shorten it from its end, by one character more each time, until a
        // link contains it.
        std::vector<std::size_t> boundaries; // where each character of the search text begins
        for (std::size_t i = 0; i < linkText.size(); ++i) {
            if ((static_cast<unsigned char>(linkText[i]) & 0xC0) != 0x80) {
                boundaries.push_back(i);
            }
        }
        std::size_t characters = boundaries.size();
        const PendingLink* found = nullptr;
        for (std::size_t cut = 1;; ++cut) {
            // The list holds only the starts of characters, so the full text needs its own case.
            // Otherwise the cut falls where the first dropped character begins, which keeps UTF-8
            // sequences whole.
            const std::string_view search = std::string_view(linkText).substr(
                0, characters < boundaries.size() ? boundaries[characters] : linkText.size());
            const auto match =
                std::ranges::find_if(links, [&](const PendingLink& link) { return Text::Contains(link.Text, search); });
            if (match != links.end()) {
                found = &*match;
                break;
            }
            // A text of 8 characters is tried at lengths 8, 7, 5 and 2, then given up because the
            // next cut of 4 exceeds 2. This test also keeps the unsigned count from wrapping below
            // zero.
            if (characters <= 1 || cut > characters) {
                break;
            }
            characters -= cut;
        }
        // A link that matches nothing stays in the text as drawn but cannot be clicked.
        if (found) {
            AddHyperlinkGameObject(uiLabel, linkText, selection, start, found->Href, found->Target);
        }
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma

namespace Zemra::Zarar::Helpers::InlineFormattingHelper {

std::string ReplaceHtmlTagsByBbCodes(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    static const Regex colorTag(R"(<color value="rgb[(]([0-9]{1,3}), ?([0-9]{1,3}), ?([0-9]{1,3})[)]">)");
    std::string result = colorTag.Replace(text, [](const RegexMatch& match) {
        // Each channel becomes two hexadecimal digits, so "rgb(255, 0, 128)" gives "[FF0080]".
        return Kit::Format("[{0:X2}{1:X2}{2:X2}]", Kit::Number::TryParseInt(match[1]).value_or(0),
                           Kit::Number::TryParseInt(match[2]).value_or(0),
                           Kit::Number::TryParseInt(match[3]).value_or(0));
    });
    // Tags are matched exactly as spelled here, so one with attributes or capital letters stays in
    // the text.
    static constexpr std::pair<std::string_view, std::string_view> replacements[] = {
        {"</color>", "[-]"},  {"<strong>", "[b]"}, {"</strong>", "[/b]"}, {"<em>", "[i]"},
        {"</em>", "[/i]"},    {"<s>", "[s]"},      {"</s>", "[/s]"},      {"<sub>", "[sub]"},
        {"</sub>", "[/sub]"}, {"<sup>", "[sup]"},  {"</sup>", "[/sup]"},
    };
    for (const auto& [tag, code] : replacements) {
        result = Text::Replace(result, tag, code);
    }
    // Accepts "<br>", "<br/>" and "<br />" alike.
    static const Regex lineBreak(R"(<br\s*/?\s*>)");
    return lineBreak.Replace(result, "\n");
}

} // namespace Zemra::Zarar::Helpers::InlineFormattingHelper
