/*
 * Rewrites the texts shown to the learner, once from bracket codes to HTML-like tags and once to
 * mend malformed markup. Both public steps build a lookup from element name to text attributes,
 * then hand it to RewriteDisplayedTexts together with the function that converts one text. The
 * walk covers the listed elements and also Setters, which change the same texts through a binding.
 * The two lookups differ in element names, because the repair step meets documents whose elements
 * have gained the prefix "GUI". Each lookup is a local static, built on the first call and reused
 * for later documents.
 */
#include "migration/steps/DisplayedTexts.h"

#include "kit/text/Regex.h"
#include "migration/markup/BbCodeToHtmlReplacer.h"
#include "migration/markup/BindingHelper.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

// One row of the table below: each attribute named here is a displayed text on each element named
// here.
struct DisplayedTexts {
    NameList AttributeNames;
    NameList ElementNames;
};

// An element belongs in one row only. MakeElementsAttributes keeps the first entry it meets for a
// name, so attributes from a second row would be silently ignored.
const DisplayedTexts DisplayedTextsByElement[] = {
    {{"Description", "ExtendedTooltip", "Title", "Tooltip"},
     {"Assistant", "Axes", "Element", "FlatContainer", "Hand", "Placeholder", "Scene", "Slot", "Surface"}},
    {{"Description", "Label", "Text", "Title"},
     {"Axis", "Button", "Checkbox", "DropDownList", "GUIMarkdown", "Input", "Label", "Markdown", "Viewport"}},
    {{"Description", "Title"},
     {"Chart",        "Content",        "ContentType",      "Decal",          "Dialogue",   "Graph",     "GUIDialogue",
      "GUIHelpPanel", "GUIImageViewer", "GUIMessageDialog", "GUIPanel",       "GUIPopup",   "GUIScreen", "GUITooltip3D",
      "HelpPanel",    "Image",          "ImageViewer",      "MessageDialog",  "Mission",    "Page",      "Panel",
      "Player",       "Popup",          "QuizBlock",        "RelativeImage",  "Screen",     "ScrollBar", "Series",
      "Slider",       "State",          "StateGroup",       "SurfaceContent", "TabControl", "Table",     "Video"}},
    {{"ContentsTooltip", "Description", "ExtendedTooltip", "Title", "Tooltip"}, {"Container"}},
    {{"Description", "Sentence", "Title"}, {"Conversation", "Option"}},
    {{"Title"}, {"GraphAxisX", "GraphAxisY", "Wiki"}},
    {{"CorrectMessage", "Description", "Sentence", "Title", "WrongMessage"}, {"Quiz"}},
    {{"ConversationSentence"}, {"StartConversation"}},
    {{"Description", "Instructions", "Title"}, {"Task"}},
};

/// The names above that have gained the prefix "GUI" by version 75.
const NameList PrefixedElementNames = {
    "Axes", "Axis",          "Button",    "Chart",  "Checkbox", "DropDownList", "Graph", "Image", "Input",   "Label",
    "Page", "RelativeImage", "ScrollBar", "Series", "Slider",   "TabControl",   "Table", "Video", "Viewport"};

// This is the union of the attribute names in the table above. A name added to a row belongs here
// too, or a Setter that changes that text is passed over.
const NameList DisplayedProperties = {"ContentsTooltip",
                                      "ConversationSentence",
                                      "CorrectMessage",
                                      "Description",
                                      "ExtendedTooltip",
                                      "Instructions",
                                      "Label",
                                      "Sentence",
                                      "Text",
                                      "Title",
                                      "Tooltip",
                                      "WrongMessage"};

using ElementsAttributes = std::unordered_map<std::string, NameList>;

// Turns the rows into one entry per element. With "Button" among the prefixed names, its key
// becomes "GUIButton" and plain "Button" is no longer found; a name outside that list, such as
// "Task", keeps its key. An empty list leaves the names as they are written.
ElementsAttributes MakeElementsAttributes(const NameList& prefixedNames) {
    ElementsAttributes table;
    for (const auto& [attributeNames, elementNames] : DisplayedTextsByElement) {
        for (const std::string_view name : elementNames) {
            table.emplace((IsOneOf(name, prefixedNames) ? "GUI" : "") + std::string(name), attributeNames);
        }
    }
    return table;
}

// Looks at the last segment of the path bound in "Target": "CurrentElement.Title" gives "Title",
// which is listed. In a path without a dot, rfind returns npos, and adding 1 wraps to 0, so the
// whole path is compared.
bool SetsDisplayedProperty(const XmlElement& element) {
    std::string path;
    return element.GetName() == "Setter" && BindingHelper::TryGetBindingPath(element.GetAttribute("Target"), path) &&
           IsOneOf(path.substr(path.rfind('.') + 1), DisplayedProperties);
}

void RewriteDisplayedTexts(XmlDocument& document, const ElementsAttributes& table,
                           std::string (*rewrite)(std::string_view)) {
    // A document with this root is left unchanged by both steps.
    if (document.GetRoot().GetName() == "QuizBlocks") {
        return;
    }
    // "Setter" is no key of the table, so it has to be added by hand for the walk to reach it.
    NameList names = {"Setter"};
    for (const auto& [elementName, attributeNames] : table) {
        names.push_back(XmlLocalName(elementName));
    }
    Queries::ForEachElementNamed(document, names, [&](XmlElement& element) {
        const auto rewriteAttribute = [&](std::string_view attributeName) {
            // A missing or empty attribute is skipped, so the rewrite function receives only
            // non-empty text.
            if (std::string* text = element.FindAttribute(attributeName); text && !text->empty()) {
                *text = rewrite(*text);
            }
        };
        if (const auto entry = table.find(element.GetName()); entry != table.end()) {
            std::ranges::for_each(entry->second, rewriteAttribute);
        }
        if (SetsDisplayedProperty(element)) {
            // The presence of "Value" decides, not its content: with an empty "Value" the
            // "Adjustment" is not looked at.
            rewriteAttribute(element.HasAttribute("Value") ? "Value" : "Adjustment");
        }
    });
}

/// The repairs of displayed texts, in the order in which they apply.
namespace UpdateUtility {

using Replacements = std::vector<std::pair<std::string_view, std::string_view>>;

/// Known malformed passages of particular labs' texts and their repairs, each replaced wherever it
/// stands. None is known to this player.
const Replacements SpecialFixes = {};
/// Whole texts of particular labs and their repairs. None is known to this player.
const Replacements SpecialFixesCompleteText = {};

// Also true for an empty text or one of spaces alone, where the replacements that follow find
// nothing to change.
bool ThereAreOnlyGtLtInText(std::string_view text) {
    return text.find_first_not_of(" <>") == std::string_view::npos;
}

// Treats a text made of brackets and spaces as comparison signs, not as tags: "< >" becomes "&lt;
// &gt;". Text with any other character is left to the later rules.
void UpdateOnlyGtLt(std::string& text) {
    if (ThereAreOnlyGtLtInText(text)) {
        Operations::ReplaceAll(text, "<", "&lt;");
        Operations::ReplaceAll(text, ">", "&gt;");
    }
}

// Acts only on a single run of word characters and dots after the tag: "<strong>3.5" gains its
// closing tag, while a text with a space or another tag stays as it is.
void UpdateStrongWithoutEnd(std::string& text) {
    static const Regex OpenWord(R"(^<strong>[\d\.\w]+$)");
    if (OpenWord.IsMatch(text)) {
        text += "</strong>";
    }
}

// Puts crossed closing tags back into nesting order, so "<mute><strong>Note:</mute></strong>" ends
// in "</strong></mute>". The content may hold only word characters and colons.
void UpdateSwappedTags1(std::string& text) {
    static const Regex Swapped(R"(<mute><strong>(?<name>[\w:]+)</mute></strong>)");
    text = Swapped.Replace(text, "<mute><strong>${name}</strong></mute>");
}

void UpdateSwappedTags2(std::string& text) {
    static const Regex Swapped(R"(<strong><mute>(?<name>[\w:]+)</strong></mute>)");
    text = Swapped.Replace(text, "<strong><mute>${name}</mute></strong>");
}

// Unlike the two rules above, this one accepts white space between the tags but no colon.
void UpdateSwappedTags3(std::string& text) {
    static const Regex Swapped(R"(<em><strong>(?<name>[\w\s]+)</em></strong>)");
    text = Swapped.Replace(text, "<em><strong>${name}</strong></em>");
}

void UpdateSpecialFixes(std::string& text) {
    for (const auto& [passage, repair] : SpecialFixes) {
        Operations::ReplaceAll(text, passage, repair);
    }
}

void UpdateSpecialFixesCompleteText(std::string& text) {
    for (const auto& [whole, repair] : SpecialFixesCompleteText) {
        if (text == whole) {
            text = repair;
        }
    }
}

// An opening tag at the very end has nothing to enclose, so it is taken for a mistyped closing
// tag: "<strong>word<strong>" becomes "<strong>word</strong>".
void UpdateInvalidLastStrong(std::string& text) {
    constexpr std::string_view Opening = "<strong>";
    if (text.ends_with(Opening)) {
        text.replace(text.size() - Opening.size(), Opening.size(), "</strong>");
    }
}

// A bracket directly before a digit is a comparison: "<5" becomes "&lt;5". Only the first
// character is replaced.
void UpdateLtAtStart(std::string& text) {
    static const Regex LessThanNumber(R"(^<\d+)");
    if (LessThanNumber.IsMatch(text)) {
        text.replace(0, 1, "&lt;");
    }
}

// The match takes in the character after the ampersand, so the replacement works on the matched
// pair: "& " becomes "&amp; ". An ampersand before a word character is skipped, which keeps the
// "&lt;" and "&gt;" written by earlier rules intact.
void UpdateAloneAmp(std::string& text) {
    static const Regex AloneAmp(R"(&[^\w])");
    text = AloneAmp.Replace(text, [](const RegexMatch& match) { return Text::Replace(match.Value, "&", "&amp;"); });
}

/// Closes the paragraph that one particular lab's text leaves open at its end. That text is not known
/// to this player, so nothing is changed.
void UpdateLastFetus(std::string& /*text*/) {}

// The closing tag goes to the end of the whole text, so the colour covers everything after the
// opening tag.
void UpdateEndlessColor(std::string& text) {
    if (text.starts_with("<color value=") && !Text::Contains(text, "</color>")) {
        text += "</color>";
    }
}

std::string UpdateAttributeValue(std::string_view value) {
    std::string text(value);
    // Apart from the repairs of particular labs' texts, every rule needs a tag, an angle bracket or an
    // ampersand to act on.
    const bool isPlain = text.find_first_of("<>&") == std::string::npos;
    if (isPlain && SpecialFixes.empty() && SpecialFixesCompleteText.empty()) {
        return text;
    }
    // Each rule works on the result of the one before it. The ampersand rule can follow the rules
    // that write entities because it does not match "&l" or "&g".
    for (auto update : {UpdateOnlyGtLt, UpdateStrongWithoutEnd, UpdateSwappedTags1, UpdateSwappedTags2,
                        UpdateSwappedTags3, UpdateSpecialFixes, UpdateSpecialFixesCompleteText, UpdateInvalidLastStrong,
                        UpdateLtAtStart, UpdateAloneAmp, UpdateLastFetus, UpdateEndlessColor}) {
        update(text);
    }
    return text;
}

} // namespace UpdateUtility

} // namespace

void ReplaceBbCodesByHtmlTags(XmlDocument& document) {
    static const ElementsAttributes Table = MakeElementsAttributes({});
    RewriteDisplayedTexts(document, Table, BbCodeToHtmlReplacer::Replace);
}

// Needs the prefixed names, since a lookup with the old ones would miss elements such as
// "GUIButton".
void FixWrongHtmlInAttributes(XmlDocument& document) {
    static const ElementsAttributes Table = MakeElementsAttributes(PrefixedElementNames);
    RewriteDisplayedTexts(document, Table, UpdateUtility::UpdateAttributeValue);
}

} // namespace Zemra::Zarar::Converter::Migrations
