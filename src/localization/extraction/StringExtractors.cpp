/*
 * Collects the English texts to be translated, from two sources. The XML extractor walks the
 * elements and their attributes, lets IsTranslatable pick the attributes and
 * ReadTranslatableString strip the binding syntax, and gathers the texts in a set that removes
 * duplicates. The platform extractor lists constants of the program's own labels and reads no XML.
 * Both apply CleanupString, the trimming that a lookup applies too, so an extracted text equals
 * the key that is asked for later.
 */
#include "localization/extraction/StringExtractors.h"

#include "foundation/environment/SharedConstants.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "localization/LocalizationHelper.h"
#include "localization/labels/ConversationLabel.h"
#include "localization/labels/Labels.h"
#include "localization/labels/Notifications.h"
#include "net/queue/LoadRequestLabel.h"

namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction {

namespace {

constexpr std::string_view AttributesToRead[] = {
    "Instructions",   "Tooltip",      "ContentsTooltip", "ExtendedTooltip", "Sentence", "ConversationSentence",
    "CorrectMessage", "WrongMessage", "Title",           "Description",     "Label",    "MessageToShow",
    "Text",           "AltText"};

bool MayHoldFormat(std::string_view value) {
    return value.starts_with("{Binding") || value.starts_with("{StringFormat");
}

bool IsTranslatable(const XmlElement& element, const XmlAttribute& attribute) {
    const std::string_view name = XmlLocalName(attribute.Name);
    // A "Value" attribute depends on its element: a Field must be marked Translatable, a SetField
    // must hold a binding or a format, and on other elements it is skipped.
    if (name != "Value") {
        return std::ranges::count(AttributesToRead, name) > 0;
    }
    if (element.GetLocalName() == "Field") {
        return Text::EqualsIgnoreCase(element.GetAttribute("Translatable"), "true");
    }
    return element.GetLocalName() == "SetField" && MayHoldFormat(attribute.Value);
}

/// Empty for an expression that has no text of its own.
std::string ReadTranslatableString(const std::string& value) {
    // The first match wins, so the quoted forms come before the unquoted one, which stops at a
    // comma: in a binding it would read "StringFormat='Mass, total: {0}'," as "'Mass". Being
    // static, the patterns are built once.
    static const Regex stringFormatExtractors[] = {
        Regex(R"((?:\{Binding\s+)(?:.*)StringFormat=(?:'(?<path>[^']*)'))"),
        Regex(R"((?:\{StringFormat\s+)'(?<path>[^=']*)')"),
        Regex(R"((?:\{StringFormat\s+)(?:.*)Path=(?:'(?<path>[^']*)'))"),
        Regex(R"((?:\{Binding\s+)(?:.*)StringFormat=(?<path>[^,]*)(?:,))"),
    };
    for (const Regex& extractor : stringFormatExtractors) {
        if (const RegexMatch match = extractor.Match(value)) {
            return match["path"];
        }
    }
    // An expression with no match is dropped, as "{Binding Name}" is; plain text such as "Start"
    // is returned whole.
    return MayHoldFormat(value) || value.starts_with("{FieldValue") ? "" : value;
}

} // namespace

std::vector<std::string> XmlStringExtractor::GetStringsToTranslate(std::string_view xml) {
    OrderedSet<std::string> texts;
    XmlDocument::Parse(xml).GetRoot().ForEachElement([&](const XmlElement& element) {
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            const std::string text = IsTranslatable(element, attribute) ? ReadTranslatableString(attribute.Value) : "";
            if (!Text::IsBlank(text)) {
                // Cleaned before it is added, so "Start" and "Start " count as one text.
                texts.Add(Helpers::LocalizationHelperBase::CleanupString(text));
            }
        }
    });
    return texts.ToVector();
}

std::vector<std::string> PlatformStringExtractor::GetStringsToTranslate() {
    using namespace Helpers;
    std::vector<std::string> texts = Notifications::Container::GetConstants().GetValues();
    const auto add = [&](std::initializer_list<const char*> labels) {
        texts.insert(texts.end(), labels.begin(), labels.end());
    };
    // Labels are named one by one, so a new constant is extracted only once it is added here.
    // Unlike the XML texts, repeated ones are kept.
    add({WikiPageRedirect::Title, WikiPageRedirect::Text});
    add({MoviePlayerLabel::DefaultIdleText, MoviePlayerLabel::DefaultPausedText});
    add({MarkdownLabel::LoadingText});
    add({MessageDialogButtonLabel::Cancel, MessageDialogButtonLabel::No, MessageDialogButtonLabel::Yes,
         MessageDialogButtonLabel::Ok});
    add({LoadRequestLabel::ErrorTitle, LoadRequestLabel::ErrorMessage, LoadRequestLabel::GeneralErrorMessage,
         LoadRequestLabel::LocalErrorTitle, LoadRequestLabel::LocalErrorMessage});
    add({CreateItemLabel::DropItemFirstMessage});
    add({GUIHelpPanelLabel::ProcessingMessage, GUIHelpPanelLabel::SuccessMessage,
         GUIHelpPanelLabel::ServerErrorMessage});
    add({SimpleLoadingScreenLabel::Loading});
    // The bullets are a container rather than single constants, so they are inserted as a range.
    texts.insert(texts.end(), ConversationLabel::OptionBullets.begin(), ConversationLabel::OptionBullets.end());
    add({TheoryMessageLabel::AccessTokenExpired});
    add({InstructionMessage::KivtabGuideAlertMessage, InstructionMessage::KivtabGuideAlertMessageVR});
    add({ContainerLabel::PouringTooltip, ContainerLabel::ContentsTooltip, ContainerLabel::ContentsTotal,
         ContainerLabel::Kilogram, ContainerLabel::Gram, ContainerLabel::Litre, ContainerLabel::Millilitre,
         ContainerLabel::Phase, ContainerLabel::PowerOfTen});
    // By reference, since the texts are trimmed in place.
    for (std::string& text : texts) {
        text = LocalizationHelperBase::CleanupString(text);
    }
    return texts;
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction
