/*
 * Turns what the learner meets in the lab into cleaned texts and hands out the speech clip for
 * each. Registering methods read the words, clean them and store one voiced phrase per text in a
 * map, then ask the downloader for the audio. The clip getters build the same words again and
 * clean them the same way, so the cleaned text is the key that joins both halves; a change to
 * wording on one side only makes lookups miss. Theories also keep an ordered list of paragraph
 * phrases per slug, which is read one index at a time.
 */
#include "accessibility/ScreenReaderVoiceManager.h"

#include "accessibility/ScreenReaderVoiceDownloader.h"
#include "accessibility/SpokenPhrase.h"
#include "audio/voiceovers/VoicedPhrase.h"
#include "core/bindings/BindingHelper.h"
#include "engine/IEngine.h"
#include "foundation/environment/KelvoAudioSource.h"
#include "foundation/environment/SharedConstants.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/PhrasePreparer.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "viewmodels/actions/media/ReadOutText.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatters.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/widgets/GUIImage.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/elements/Decal.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::Accessibility {

using Helpers::Logging::DebugHelper::LogWarning;
using ViewModels::Element;
using ViewModels::GUI::GUIButton;
namespace Phrase = Helpers::ScreenReaderPhrase;

namespace {

// Matches only when the whole text is one binding, such as "{Binding Title}"; a sentence that
// merely contains one does not match. The static is compiled once, on the first call.
const Kit::Regex& BindingPattern() {
    static const Kit::Regex pattern("^{Binding(.*)}$");
    return pattern;
}

// Any value other than KivtabUp yields the "Down" words, so a caller with an unchecked value has
// to filter it first, as GetAccessibilityPhraseAudioClip does.
std::string FixedPhraseOf(AccessibilityPhrases phrase) {
    return phrase == AccessibilityPhrases::KivtabUp ? "Kivtab Up" : "Kivtab Down";
}

// The order of the arguments is their priority. With nothing but empty texts the result is empty,
// which later counts as having no words.
std::string FirstNonEmpty(std::initializer_list<std::string> texts) {
    for (const auto& text : texts) {
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}

/// The placeholder phrase of an element, none without a name to put in it.
std::string ElementPhrase(const char* format, const Element& element) {
    // An empty result is dropped when registering and logged as missing when looked up, so a
    // nameless element is not announced with a gap in the sentence.
    const std::string name = element.GetDefaultTooltip();
    return name.empty() ? std::string() : SpokenPhrase::Translated(format, name);
}

/// The text of a row's button comes from the view, which resolves the binding that the button keeps.
std::string DisplayedTextOf(const GUIButton& button) {
    // Gives an empty text while the button has no view, or has a view of another kind.
    const Ptr<Views::GUI::GUILabelView> view = Cast<Views::GUI::GUILabelView>(button.GetView());
    return view ? view->GetText() : std::string();
}

/// A button's text that is still a binding, which the view of its row resolves.
bool IsBoundText(const std::string& text) {
    return BindingPattern().IsMatch(text) || Helpers::Ploma::BindingHelper::IsBindingExpression(text);
}

} // namespace

// The downloader is stored before the fixed phrases are processed, because ProcessPhrases asks for
// audio only when one is set. Without it they would be registered but not requested until a lookup
// reached ClipOf.
void ScreenReaderVoiceManager::Init(ScreenReaderVoiceDownloader& downloader) {
    Super::Init();
    _downloader = &downloader;
    _ownedDownloader = &downloader;
    std::vector<std::optional<std::string>> texts;
    for (const auto phrase : {AccessibilityPhrases::KivtabUp, AccessibilityPhrases::KivtabDown}) {
        texts.push_back(PreProcessPhrase(FixedPhraseOf(phrase)));
    }
    for (const auto text : MandatoryPhrases) {
        texts.push_back(PreProcessPhrase(std::string(text)));
    }
    ProcessPhrases(texts);
}

// Texts

std::optional<std::string> ScreenReaderVoiceManager::PreProcessPhrase(const std::string& text) {
    // None means there is nothing to say: the text is empty or is still an unresolved binding. The
    // steps below can also leave an empty string, which is not none; CleanedOrNone folds the two
    // together for the registering methods.
    if (text.empty() || BindingPattern().IsMatch(text)) {
        return std::nullopt;
    }
    std::string result = Core::VoiceOvers::PhrasePreparer::GetReadablePhrase(text);
    result = Text::Replace(result, "\n", " ");
    result = std::string(Text::Trim(result));
    static const Kit::Regex style{StylePattern};
    static const Kit::Regex html{HtmlFormatPattern};
    result = style.Replace(result, "");
    result = html.Replace(result, "");
    // Localizing comes last, so the phrase map is keyed by the localized, cleaned text and not by
    // the text that was passed in.
    return Helpers::Extensions::StringExtensions::Localize(result);
}

std::optional<std::string> ScreenReaderVoiceManager::CleanedOrNone(const std::string& text) {
    const auto cleaned = PreProcessPhrase(text);
    return cleaned && !cleaned->empty() ? cleaned : std::nullopt;
}

// Builds the raw words of a selected thing, before any cleaning. Container is tested ahead of
// Element so that a vessel is described by what it holds and not by the plain tooltip route. A
// viewable of no listed kind gives an empty text.
std::string ScreenReaderVoiceManager::ExtractText(const ViewModels::Viewable& viewable) {
    if (const auto container = Cast<ViewModels::Container>(&viewable)) {
        return GetContainerText(*container);
    }
    if (const auto element = Cast<Element>(&viewable)) {
        // The first part names the element and the second describes it, each taken from the first
        // source that has text. With a default tooltip "Beaker", no accessibility tooltip and an
        // extended one "250 ml", the parts are "Beaker" and "250 ml".
        const std::string a = FirstNonEmpty({element->GetDefaultTooltip(), element->GetTooltip()});
        const std::string b = FirstNonEmpty(
            {element->GetAccessibilityTooltip(), element->GetDefaultExtendedTooltip(), element->GetExtendedTooltip()});
        return SpokenPhrase::Joined({a, b});
    }
    if (const auto button = Cast<GUIButton>(&viewable)) {
        return GetGuiButtonTextOf(*button);
    }
    if (const auto image = Cast<ViewModels::GUI::GUIImage>(&viewable)) {
        return image->GetTooltip();
    }
    return {};
}

namespace {

/// What names the vessel: its own tooltip; without one, a contents head that lists nothing, which is then its name
/// on the screen.
std::string NameOfVessel(const ViewModels::Container& container) {
    using ViewModels::Container;
    // With no tooltip and the head "Tap water", the vessel is called "Tap water". A head equal to
    // the default, or one that still has the placeholder for content types, is no name, so the
    // tooltip is returned even when it is empty.
    const std::string head = container.GetContentsTooltip();
    if (!container.GetDefaultTooltip().empty() || head == Container::DefaultContentsTooltip ||
        Text::Contains(head, Container::ContentTypesPlaceholder)) {
        return container.GetDefaultTooltip();
    }
    return head;
}

} // namespace

// Tries three descriptions after the name: the accessibility tooltip, which overrides everything
// else; then what the vessel holds, or its tooltip; and last the default extended tooltip.
std::string ScreenReaderVoiceManager::GetContainerText(const ViewModels::Container& container) {
    const std::string name = NameOfVessel(container);
    if (!container.GetAccessibilityTooltip().empty()) {
        return SpokenPhrase::Joined({name, container.GetAccessibilityTooltip()});
    }
    using ViewModels::TooltipFormatters::ITooltipFormatter;
    // The vessel's own formatter comes first, then the engine's default. Both can be absent, for
    // instance when the container has no engine root, and then the plain tooltip stays as the
    // description.
    Ptr<ITooltipFormatter> formatter = Cast<ITooltipFormatter>(container.GetTooltipFormatter());
    if (!formatter) {
        const auto engine = container.GetEngineRoot();
        formatter = engine ? Cast<ITooltipFormatter>(engine->GetDefaultTooltipFormatter()) : nullptr;
    }
    const auto mixtures = container.GetMixtures();
    const bool hasMixture = mixtures && mixtures->GetCount() > 0;
    std::string description = container.GetTooltip();
    if (formatter && hasMixture) {
        // A vessel whose mixture holds nothing, as an emptied pipette, is told as empty: "Contains:" and no more would
        // leave the learner waiting for what.
        const std::string held = formatter->GetReadableTooltipText(container);
        description = Text::Trim(held).empty() ? std::string() : SpokenPhrase::Joined({"Contains:", held});
    }
    const auto contents = container.GetContents();
    // The description counts only while the vessel holds something. An empty beaker with a tooltip
    // still falls through to the extended tooltip, and so does one whose mixture reads as blank,
    // because its description was emptied above.
    if (!description.empty() && ((contents && contents->GetAmount() > 0) || hasMixture)) {
        return SpokenPhrase::Joined({name, description});
    }
    return SpokenPhrase::Joined({name, container.GetDefaultExtendedTooltip()});
}

// None tells the caller that the button does not stand for a conversation option, so that it can
// fall back to another source of text.
std::optional<std::string> ScreenReaderVoiceManager::GetConversationOptionText(const GUIButton& button) {
    const auto option = Cast<ViewModels::ConversationOption>(button.GetDataContext());
    if (!option) {
        return std::nullopt;
    }
    return SpokenPhrase::Joined({option->GetBullet(), option->GetSentence()});
}

std::string ScreenReaderVoiceManager::GetGuiButtonText(const GUIButton& button) {
    return GetGuiButtonTextOf(button);
}

// Picks one source for the main words: the title for a button with an image, the conversation
// option or the view's text while the text is a binding, otherwise the button's own text. The
// accessibility text is added at the end, and trimming removes the joining space when either side
// is empty.
std::string ScreenReaderVoiceManager::GetGuiButtonTextOf(const GUIButton& button) {
    std::string text;
    if (const auto image = button.TryGetImage()) {
        text = image->GetTitle();
    } else if (IsBoundText(button.GetText())) {
        text = GetConversationOptionText(button).value_or("");
        if (text.empty()) {
            text = DisplayedTextOf(button);
        }
    } else {
        // Here the binding has already been replaced by real text, but the initial text shows that
        // there was one. A conversation option is still preferred, because it adds the bullet to
        // the sentence.
        if (Helpers::Ploma::BindingHelper::IsBindingExpression(button.GetInitialText())) {
            text = GetConversationOptionText(button).value_or("");
        }
        if (text.empty()) {
            text = button.GetText();
        }
    }
    return std::string(Text::Trim(text + " " + button.GetAccessibilityText()));
}

// Gives only the words on the button's face: no image title, no bullet of a conversation option
// and no accessibility text, unlike GetGuiButtonTextOf.
std::string ScreenReaderVoiceManager::ShownWordsOf(const GUIButton& button) {
    return IsBoundText(button.GetText()) ? DisplayedTextOf(button) : button.GetText();
}

std::string ScreenReaderVoiceManager::ExtractClickText(const ViewModels::Viewable& viewable) {
    if (const auto button = Cast<GUIButton>(&viewable)) {
        // A button of words says that it was pressed as a button of a picture does, by what it shows: pressed in
        // silence, a tab or a Continue leaves the learner who cannot see it unsure whether it took the key.
        const auto image = button->TryGetImage();
        if (!image) {
            const std::string text = GetGuiButtonTextOf(*button);
            return text.empty() ? std::string() : SpokenPhrase::Translated("Clicked {0}", text);
        }
        // The alt text is spoken as it stands, in place of the "Clicked" form. With no alt text
        // and the title "Flask" the words are "Clicked Flask".
        return image->GetAltText().empty() ? "Clicked " + image->GetTitle() : image->GetAltText();
    }
    if (const auto element = Cast<Element>(&viewable)) {
        if (const auto decals = element->GetDecals()) {
            // The first decal with an alt text wins, so the order of the decals matters. An
            // element without such a decal has no click words.
            for (const auto& decal : *decals) {
                if (!decal->GetAltText().empty()) {
                    return decal->GetAltText();
                }
            }
        }
    }
    return {};
}

// Puts the title on a line of its own ahead of the body and keeps the line breaks, since
// ProcessTheory splits on them. Only the title loses its tags here; those in the body go when each
// paragraph is cleaned.
std::string ScreenReaderVoiceManager::ExtractTheoryText(const std::string& title, const std::string& theoryText) {
    static const Kit::Regex html{HtmlFormatPattern};
    static const Kit::Regex unicode{UnicodePattern};
    std::string raw = html.Replace(title, "") + "\n" + theoryText;
    raw = Text::Replace(raw, "&lt;", "<");
    raw = Text::Replace(raw, "&gt;", ">");
    return unicode.Replace(raw, [](const Kit::RegexMatch& match) {
        // The captured group is read as a decimal number, so "176" becomes the degree sign.
        // std::stoi throws when the group does not start with a number or exceeds an int, so the
        // pattern has to capture digits that fit.
        const int codePoint = std::stoi(match.Group(UnicodeRegexGroupName).Value);
        return Text::FromCodePoints(std::u32string(1, static_cast<char32_t>(codePoint)));
    });
}

// Phrases made here all carry the same voice, which is why the text alone is enough as the key of
// the map.
Ref<Core::VoiceOvers::VoicedPhrase> ScreenReaderVoiceManager::CreateVoicedPhrase(const std::string& text) {
    return Make<VoicedPhrase>(text, "", 0.0f, std::string(VoiceId));
}

// These are the cleaned, localized keys, which can differ from the texts as they were first passed
// in.
std::vector<std::string> ScreenReaderVoiceManager::GetKnownTexts() const {
    std::vector<std::string> texts;
    for (const auto& [text, phrase] : _textMap) {
        texts.push_back(text);
    }
    return texts;
}

// Registering

void ScreenReaderVoiceManager::ProcessPhrases(const std::vector<std::optional<std::string>>& texts) {
    // Adding to the map inside the loop also removes duplicates within one call: {"Beaker", none,
    // "Beaker"} puts a single phrase in the batch. A text that is already registered is not
    // requested again from here.
    std::vector<Ref<VoicedPhrase>> batch;
    for (const auto& text : texts) {
        if (!text || _textMap.Contains(*text)) {
            continue;
        }
        const Ref<VoicedPhrase> phrase = CreateVoicedPhrase(*text);
        _textMap[*text] = phrase;
        batch.push_back(phrase);
    }
    // Without a downloader the phrases stay registered with no audio requested. Later calls skip
    // them as known, and ClipOf is what asks for them again.
    if (const Ptr<ScreenReaderVoiceDownloader> downloader = _downloader) {
        downloader->EnsurePhrasesCached(batch);
    }
}

std::vector<std::string> ScreenReaderVoiceManager::ProcessItems(const std::vector<Ptr<ViewModels::Viewable>>& items) {
    // Both texts of an item are read in one visit; the batch still holds every text before every click text.
    std::vector<std::optional<std::string>> texts;
    std::vector<std::optional<std::string>> clickTexts;
    texts.reserve(2 * items.size());
    clickTexts.reserve(items.size());
    for (const auto& item : items) {
        if (item) {
            texts.push_back(CleanedOrNone(ExtractText(*item)));
            clickTexts.push_back(CleanedOrNone(ExtractClickText(*item)));
        }
    }
    // The returned words are copied before the click texts are appended, while the list still
    // holds one entry per item. Null items are skipped and an item without words gives an empty
    // string, so the result lines up with the non-null items only.
    std::vector<std::string> words;
    words.reserve(clickTexts.size());
    for (const auto& text : texts) {
        words.push_back(text.value_or(""));
    }
    std::ranges::move(clickTexts, std::back_inserter(texts));
    ProcessPhrases(texts);
    return words;
}

// Covers only the elements that sit in a placeholder at the time of the call. For two named
// elements A and B the order is pick A, pick B, drop A, drop B, trash A, trash B.
void ScreenReaderVoiceManager::ProcessPlaceholders(const std::vector<Ptr<ViewModels::Placeholder>>& placeholders) {
    std::vector<Ptr<Element>> held;
    for (const auto& placeholder : placeholders) {
        if (placeholder && placeholder->GetCurrentElement()) {
            held.push_back(placeholder->GetCurrentElement());
        }
    }
    std::vector<std::optional<std::string>> texts;
    for (const char* format : {Phrase::PickItem, Phrase::DropItem, Phrase::TrashItem}) {
        for (const auto& element : held) {
            texts.push_back(CleanedOrNone(ElementPhrase(format, *element)));
        }
    }
    ProcessPhrases(texts);
}

void ScreenReaderVoiceManager::ProcessReadOutTexts(
    const std::vector<Ptr<ViewModels::Actions::ReadOutText>>& readOutTexts) {
    std::vector<std::optional<std::string>> texts;
    for (const auto& action : readOutTexts) {
        // Actions that ask for another voice are left out, because a phrase created here would
        // speak them in this reader's voice.
        if (action && action->GetVoiceId() == VoiceId) {
            texts.push_back(CleanedOrNone(action->GetText()));
        }
    }
    ProcessPhrases(texts);
}

void ScreenReaderVoiceManager::ProcessOtherButtons(const std::vector<std::string>& buttonTexts) {
    std::vector<std::optional<std::string>> texts;
    for (const auto& text : buttonTexts) {
        texts.push_back(CleanedOrNone(text));
    }
    ProcessPhrases(texts);
}

void ScreenReaderVoiceManager::ProcessTheorySelected(const std::string& theoryName) {
    if (!theoryName.empty()) {
        // The format has to stay the same as in GetTheorySelectedAudioClip, which builds this text
        // again to find the phrase.
        ProcessPhrase(CleanedOrNone(Format(Phrase::SelectedTheory, theoryName)));
    }
}

// Registers a theory once per slug; a second call ignores its title and text and reports at once,
// whether or not the audio has arrived. For a new slug the callback is kept and runs when
// OnVoiceDownloadCompleted sees a paragraph arrive.
void ScreenReaderVoiceManager::ProcessTheory(const std::string& slug, const std::string& title,
                                             const std::string& theoryText, const std::function<void()>& onProcessed) {
    if (_theoryMap.contains(slug)) {
        if (onProcessed) {
            onProcessed();
        }
        return;
    }
    std::vector<std::string> paragraphs;
    for (const auto& piece : Text::Split(ExtractTheoryText(title, theoryText), '\n')) {
        if (piece.empty()) {
            continue;
        }
        if (const auto cleaned = CleanedOrNone(std::string(piece))) {
            paragraphs.push_back(*cleaned);
        }
    }
    // Has to run before the list is filled below, since that loop expects each paragraph to be in
    // the text map. Paragraphs with equal text share one phrase.
    ProcessPhrases({paragraphs.begin(), paragraphs.end()});
    // The flag keeps the handler from being added again for each new theory, which would run it
    // several times per arrival.
    if (!_isSubscribed) {
        if (const Ptr<ScreenReaderVoiceDownloader> downloader = _downloader) {
            downloader->VoiceDownloadCompleted += {this, &ScreenReaderVoiceManager::OnVoiceDownloadCompleted};
            _isSubscribed = true;
        }
    }
    _onTheoryProcessed = onProcessed;
    // The entry is created even when no paragraph is left. The slug then counts as known, and
    // reading it ends at once instead of logging a missing theory.
    auto& list = _theoryMap[slug];
    for (const auto& text : paragraphs) {
        list.push_back(_textMap.At(text));
    }
}

void ScreenReaderVoiceManager::OnVoiceDownloadCompleted(VoicedPhrase& phrase) {
    // The downloader reports each stored phrase, not just paragraphs, so most of the work is
    // skipped while no callback is waiting.
    if (!_onTheoryProcessed) {
        return;
    }
    for (const auto& [slug, list] : _theoryMap) {
        if (std::ranges::any_of(list, [&](const Ref<VoicedPhrase>& entry) { return entry->Equals(phrase); })) {
            // The callback is taken out of its field before it runs, so it runs once and may
            // itself call ProcessTheory and leave a new one. The return straight after matters
            // too, because such a call can change the map this loop walks.
            std::exchange(_onTheoryProcessed, nullptr)();
            return;
        }
    }
}

// Clips

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetPhraseAudioClip(const std::string& text,
                                                                                         const std::string& warning) {
    // Expects text that is already cleaned. Empty text is logged and gives null. Unknown text is
    // registered on the spot and also gives null, so its audio can be had from a later call, once
    // it has arrived.
    if (text.empty()) {
        LogWarning(LogCategory::Platform, warning);
        return nullptr;
    }
    const Ref<VoicedPhrase>* phrase = _textMap.Find(text);
    if (!phrase) {
        ProcessPhrase(text);
        return nullptr;
    }
    return ClipOf(*phrase);
}

// The result is not null even while the audio is missing: it then wraps a null clip. Callers can
// thus tell a phrase whose audio is pending from one that was unknown, which is null. Asking again
// here starts nothing while the phrase is still queued.
Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::ClipOf(const Ref<VoicedPhrase>& phrase) {
    const Ptr<ScreenReaderVoiceDownloader> downloader = _downloader;
    const Ptr<Kelvo::AudioClip> clip = downloader ? downloader->GetAudioClip(*phrase) : nullptr;
    if (downloader && !clip) {
        downloader->FetchAgainIfLost(phrase);
    }
    return Make<Helpers::KelvoAudioClip>(clip);
}

namespace {
// None becomes an empty text, which GetPhraseAudioClip logs and answers with null.
std::string Cleaned(const std::string& text) {
    return ScreenReaderVoiceManager::PreProcessPhrase(text).value_or("");
}
} // namespace

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetPhraseAudioClip(
    const ViewModels::Viewable& viewable) {
    // The words are read afresh, so they follow the current state. If a beaker was registered
    // empty and has since been filled, its new words miss the map, get registered now and are
    // silent until their audio arrives.
    return GetPhraseAudioClip(Cleaned(ExtractText(viewable)),
                              "Viewable has no string value to read out : " + viewable.GetId());
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetClickPhraseAudioClip(
    const ViewModels::Viewable& viewable) {
    return GetPhraseAudioClip(Cleaned(ExtractClickText(viewable)),
                              "Viewable has no click string value to read out : " + viewable.GetId());
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetPickupPhraseAudioClip(const Element& element) {
    // This and the drop and trash getters use the same formats as ProcessPlaceholders, so an
    // element registered there is found as long as its default tooltip has not changed.
    return GetPhraseAudioClip(Cleaned(ElementPhrase(Phrase::PickItem, element)),
                              "Element has no Pick-up Phrase to read out : " + element.GetId());
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetDropoffPhraseAudioClip(
    const Element& element) {
    return GetPhraseAudioClip(Cleaned(ElementPhrase(Phrase::DropItem, element)),
                              "Element has no Drop-off Phrase to read out : " + element.GetId());
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetTrashPhraseAudioClip(const Element& element) {
    return GetPhraseAudioClip(Cleaned(ElementPhrase(Phrase::TrashItem, element)),
                              "Element has no Trashed Phrase to read out : " + element.GetId());
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetAccessibilityPhraseAudioClip(
    AccessibilityPhrases phrase) {
    if (phrase != AccessibilityPhrases::KivtabUp && phrase != AccessibilityPhrases::KivtabDown) {
        return nullptr;
    }
    return GetPhraseAudioClip(Cleaned(FixedPhraseOf(phrase)),
                              "Accessibility phrase not added : " + std::string(ToText(phrase)));
}

// The index is both input and output: the caller starts at 0 and passes back what it received
// until it becomes -1. An unknown slug is logged and leaves the index as it was.
Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetTheoryPhraseAudioClip(const std::string& slug,
                                                                                               int& paragraphIndex) {
    const auto found = _theoryMap.find(slug);
    if (found == _theoryMap.end()) {
        LogWarning(LogCategory::General, "Wiki has no phrase to read out : " + slug);
        return nullptr;
    }
    const auto& list = found->second;
    // A theory whose pieces all cleaned to none has nothing to read; the reading ends.
    if (paragraphIndex < 0 || paragraphIndex >= static_cast<int>(list.size())) {
        paragraphIndex = -1;
        return nullptr;
    }
    const Ref<VoicedPhrase> phrase = list[static_cast<size_t>(paragraphIndex)];
    // With three paragraphs the index goes 0 to 1, 1 to 2 and 2 to -1, so -1 arrives together with
    // the last clip and not after it.
    paragraphIndex = paragraphIndex + 1 < static_cast<int>(list.size()) ? paragraphIndex + 1 : -1;
    return ClipOf(phrase);
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetTheorySelectedAudioClip(
    const std::string& theoryName) {
    // An empty name is caught before formatting, since the format's fixed words alone would pass
    // as a text and be registered without a name.
    const std::string text = theoryName.empty() ? std::string() : Cleaned(Format(Phrase::SelectedTheory, theoryName));
    return GetPhraseAudioClip(text, "Theory has no Selected Phrase to read out : " + theoryName);
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetCurrentTheoryPageAudioClip() {
    return GetPhraseAudioClip(Cleaned(Phrase::CurrentTheoryPage), "No phrase to read out for `Current Theory Page`.");
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetOtherButtonPhraseAudioClip(
    const std::string& buttonText) {
    return GetPhraseAudioClip(Cleaned(buttonText), "Button has no phrase to read out : " + buttonText);
}

Interfaces::IScreenReaderVoiceManager::Clip ScreenReaderVoiceManager::GetEndOfRelatedLinksAudioClip() {
    return GetPhraseAudioClip(Cleaned(Phrase::EndOfRelatedLinks), "No phrase to read out for `End of Related Links`.");
}

// The downloader raises this after it has stored the clip, so a handler that looks the phrase up
// finds its audio. It is raised for phrases of every kind. Without a downloader nothing is
// subscribed.
void ScreenReaderVoiceManager::SubscribeToPhraseArrived(const ArrivalHandler& handler) {
    if (const Ptr<ScreenReaderVoiceDownloader> downloader = _downloader) {
        downloader->VoiceDownloadCompleted += handler;
    }
}

void ScreenReaderVoiceManager::UnsubscribeToPhraseArrived(const ArrivalHandler& handler) {
    if (const Ptr<ScreenReaderVoiceDownloader> downloader = _downloader) {
        downloader->VoiceDownloadCompleted -= handler;
    }
}

// The handler is removed before the downloader releases its clips. Wrappers that ClipOf gave out
// earlier refer to audio that is destroyed here, so they must not be played afterwards. Resetting
// the flag lets a later ProcessTheory subscribe again.
void ScreenReaderVoiceManager::Destroy() {
    const Ptr<ScreenReaderVoiceDownloader> downloader = _downloader;
    if (downloader) {
        downloader->VoiceDownloadCompleted -= {this, &ScreenReaderVoiceManager::OnVoiceDownloadCompleted};
    }
    _isSubscribed = false;
    _textMap.Clear();
    if (downloader) {
        downloader->Destroy();
    }
}

} // namespace Zemra::Zarar::Accessibility
