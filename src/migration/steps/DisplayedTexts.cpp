#include "migration/steps/DisplayedTexts.h"

#include "kit/text/Regex.h"
#include "migration/markup/BbCodeToHtmlReplacer.h"
#include "migration/markup/BindingHelper.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

struct DisplayedTexts {
    NameList AttributeNames;
    NameList ElementNames;
};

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

ElementsAttributes MakeElementsAttributes(const NameList& prefixedNames) {
    ElementsAttributes table;
    for (const auto& [attributeNames, elementNames] : DisplayedTextsByElement) {
        for (const std::string_view name : elementNames) {
            table.emplace((IsOneOf(name, prefixedNames) ? "GUI" : "") + std::string(name), attributeNames);
        }
    }
    return table;
}

bool SetsDisplayedProperty(const XmlElement& element) {
    std::string path;
    return element.GetName() == "Setter" && BindingHelper::TryGetBindingPath(element.GetAttribute("Target"), path) &&
           IsOneOf(path.substr(path.rfind('.') + 1), DisplayedProperties);
}

void RewriteDisplayedTexts(XmlDocument& document, const ElementsAttributes& table,
                           std::string (*rewrite)(std::string_view)) {
    if (document.GetRoot().GetName() == "QuizBlocks") {
        return;
    }
    document.GetRoot().ForEachElement([&](XmlElement& element) {
        const auto rewriteAttribute = [&](std::string_view attributeName) {
            if (std::string* text = element.FindAttribute(attributeName); text && !text->empty()) {
                *text = rewrite(*text);
            }
        };
        if (const auto entry = table.find(element.GetName()); entry != table.end()) {
            std::ranges::for_each(entry->second, rewriteAttribute);
        }
        if (SetsDisplayedProperty(element)) {
            rewriteAttribute(element.HasAttribute("Value") ? "Value" : "Adjustment");
        }
    });
}

void UpdateOnlyGtLt(std::string& text) {
    if (text.find_first_not_of(" <>") == std::string::npos) {
        Operations::ReplaceAll(text, "<", "&lt;");
        Operations::ReplaceAll(text, ">", "&gt;");
    }
}

void UpdateStrongWithoutEnd(std::string& text) {
    static const Regex OpenWord(R"(^<strong>[\d\.\w]+$)");
    if (OpenWord.IsMatch(text)) {
        text += "</strong>";
    }
}

void UpdateSwappedTags(std::string& text) {
    static const std::pair<Regex, std::string_view> Repairs[] = {
        {Regex(R"(<mute><strong>(?<name>[\w:]+)</mute></strong>)"), "<mute><strong>${name}</strong></mute>"},
        {Regex(R"(<strong><mute>(?<name>[\w:]+)</strong></mute>)"), "<strong><mute>${name}</mute></strong>"},
        {Regex(R"(<em><strong>(?<name>[\w\s]+)</em></strong>)"), "<em><strong>${name}</strong></em>"},
    };
    for (const auto& [pattern, replacement] : Repairs) {
        text = pattern.Replace(text, replacement);
    }
}

void UpdateInvalidLastStrong(std::string& text) {
    constexpr std::string_view Opening = "<strong>";
    if (text.ends_with(Opening)) {
        text.replace(text.size() - Opening.size(), Opening.size(), "</strong>");
    }
}

void UpdateLtAtStart(std::string& text) {
    static const Regex LessThanNumber(R"(^<\d+)");
    if (LessThanNumber.IsMatch(text)) {
        text.replace(0, 1, "&lt;");
    }
}

void UpdateAloneAmp(std::string& text) {
    static const Regex AloneAmp(R"(&[^\w])");
    text = AloneAmp.Replace(text, [](const RegexMatch& match) { return Text::Replace(match.Value, "&", "&amp;"); });
}

void UpdateEndlessColor(std::string& text) {
    if (text.starts_with("<color value=") && !Text::Contains(text, "</color>")) {
        text += "</color>";
    }
}

std::string UpdateAttributeValue(std::string_view value) {
    std::string text(value);
    if (text.find_first_of("<>&") == std::string::npos) {
        return text;
    }
    for (auto update : {UpdateOnlyGtLt, UpdateStrongWithoutEnd, UpdateSwappedTags, UpdateInvalidLastStrong,
                        UpdateLtAtStart, UpdateAloneAmp, UpdateEndlessColor}) {
        update(text);
    }
    return text;
}

} // namespace

void ReplaceBbCodesByHtmlTags(XmlDocument& document) {
    static const ElementsAttributes Table = MakeElementsAttributes({});
    RewriteDisplayedTexts(document, Table, BbCodeToHtmlReplacer::Replace);
}

void FixWrongHtmlInAttributes(XmlDocument& document) {
    static const ElementsAttributes Table = MakeElementsAttributes(PrefixedElementNames);
    RewriteDisplayedTexts(document, Table, UpdateAttributeValue);
}

} // namespace Zemra::Zarar::Converter::Migrations
