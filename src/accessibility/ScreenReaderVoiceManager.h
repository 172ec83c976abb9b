#pragma once

#include "kit/Kit.h"

#include <array>
#include <functional>
#include <unordered_map>

namespace Zemra::Zarar::Core::VoiceOvers {
class VoicedPhrase;
}

namespace Zemra::Zarar::ViewModels {
class Container;
class Element;
class Placeholder;
class Viewable;
namespace Actions {
class ReadOutText;
}
namespace GUI {
class GUIButton;
}
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Interfaces {
class IAudioClip;
}

namespace Zemra::Zarar::Accessibility {

class ScreenReaderVoiceDownloader;

/// The fixed phrases of accessibility mode.
ENUM(AccessibilityPhrases, KivtabUp, KivtabDown);

} // namespace Zemra::Zarar::Accessibility

namespace Zemra::Zarar::Interfaces {

/// The words of the screen reader and their audio.
class IScreenReaderVoiceManager {
public:
    using Clip = Ref<IAudioClip>;

    virtual ~IScreenReaderVoiceManager() = default;

    /// Gives back the speakable text of each item that is not null, in order, "" where it has none.
    virtual std::vector<std::string> ProcessItems(const std::vector<Ptr<ViewModels::Viewable>>& items) = 0;
    virtual void ProcessPlaceholders(const std::vector<Ptr<ViewModels::Placeholder>>& placeholders) = 0;
    virtual void ProcessTheory(const std::string& slug, const std::string& title, const std::string& theoryText,
                               const std::function<void()>& onProcessed) = 0;
    virtual void ProcessTheorySelected(const std::string& theoryName) = 0;
    virtual void ProcessReadOutTexts(const std::vector<Ptr<ViewModels::Actions::ReadOutText>>& readOutTexts) = 0;
    virtual void ProcessOtherButtons(const std::vector<std::string>& buttonTexts) = 0;
    virtual Clip GetPhraseAudioClip(const ViewModels::Viewable& viewable) = 0;
    virtual Clip GetClickPhraseAudioClip(const ViewModels::Viewable& viewable) = 0;
    virtual Clip GetPickupPhraseAudioClip(const ViewModels::Element& element) = 0;
    virtual Clip GetDropoffPhraseAudioClip(const ViewModels::Element& element) = 0;
    virtual Clip GetTrashPhraseAudioClip(const ViewModels::Element& element) = 0;
    virtual Clip GetAccessibilityPhraseAudioClip(Accessibility::AccessibilityPhrases phrase) = 0;
    /// Moves the index to the next paragraph, or to -1 after the last.
    virtual Clip GetTheoryPhraseAudioClip(const std::string& slug, int& paragraphIndex) = 0;
    virtual Clip GetTheorySelectedAudioClip(const std::string& theoryName) = 0;
    virtual Clip GetCurrentTheoryPageAudioClip() = 0;
    /// Looks the text up exactly as given.
    virtual Clip GetPhraseAudioClip(const std::string& text, const std::string& warning) = 0;
    virtual Clip GetOtherButtonPhraseAudioClip(const std::string& buttonText) = 0;
    virtual Clip GetEndOfRelatedLinksAudioClip() = 0;
    virtual std::string GetGuiButtonText(const ViewModels::GUI::GUIButton& button) = 0;
    virtual void Destroy() = 0;

    using ArrivalHandler = Delegate<void(Core::VoiceOvers::VoicedPhrase&)>;
    /// Told of each phrase whose audio has just arrived, once.
    virtual void SubscribeToPhraseArrived(const ArrivalHandler& handler) = 0;
    virtual void UnsubscribeToPhraseArrived(const ArrivalHandler& handler) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Accessibility {

/// Decides which words the screen reader says for each thing the learner meets, makes authored text speakable,
/// and keeps one voiced phrase per distinct text, whose audio the downloader fetches. It plays nothing itself.
class ScreenReaderVoiceManager : public Object, public Interfaces::IScreenReaderVoiceManager {
    PLAIN_OBJECT(ScreenReaderVoiceManager, Object)

public:
    using VoicedPhrase = Core::VoiceOvers::VoicedPhrase;

    static constexpr std::string_view VoiceId = "1F1";
    static constexpr std::string_view StylePattern = R"(\[[^\]]*\])";
    static constexpr std::string_view HtmlFormatPattern = "<[^>]*>";
    static constexpr std::string_view UnicodePattern = "&#(?<symbol>[0-9]{4});";
    static constexpr std::string_view UnicodeRegexGroupName = "symbol";
    static constexpr std::array<std::string_view, 12> MandatoryPhrases{"REPEAT",
                                                                       "CONTINUE",
                                                                       "HOME Tab",
                                                                       "THEORY Tab",
                                                                       "MEDIA Tab",
                                                                       "MISSION Tab",
                                                                       "NAVIGATION Tab",
                                                                       "VIEW THEORY",
                                                                       "VIEW IMAGE",
                                                                       "RELATED LINKS",
                                                                       "End of Related Links.",
                                                                       "Current Theory Page"};

    void Init(ScreenReaderVoiceDownloader& downloader);

    /// The speakable form of a text, or none when nothing of it is to be spoken.
    static std::optional<std::string> PreProcessPhrase(const std::string& text);
    static std::string ExtractText(const ViewModels::Viewable& viewable);
    static std::string GetContainerText(const ViewModels::Container& container);
    static std::string ExtractClickText(const ViewModels::Viewable& viewable);
    static std::string ExtractTheoryText(const std::string& title, const std::string& theoryText);
    static std::optional<std::string> GetConversationOptionText(const ViewModels::GUI::GUIButton& button);
    static std::string GetGuiButtonTextOf(const ViewModels::GUI::GUIButton& button);
    /// The words that a button of words shows: its text, or where that is a binding that the view resolves, as the
    /// options of a question keep, the view's.
    static std::string ShownWordsOf(const ViewModels::GUI::GUIButton& button);
    static Ref<VoicedPhrase> CreateVoicedPhrase(const std::string& text);

    std::vector<std::string> ProcessItems(const std::vector<Ptr<ViewModels::Viewable>>& items) override;
    void ProcessPlaceholders(const std::vector<Ptr<ViewModels::Placeholder>>& placeholders) override;
    void ProcessTheory(const std::string& slug, const std::string& title, const std::string& theoryText,
                       const std::function<void()>& onProcessed) override;
    void ProcessTheorySelected(const std::string& theoryName) override;
    void ProcessReadOutTexts(const std::vector<Ptr<ViewModels::Actions::ReadOutText>>& readOutTexts) override;
    void ProcessOtherButtons(const std::vector<std::string>& buttonTexts) override;
    Clip GetPhraseAudioClip(const ViewModels::Viewable& viewable) override;
    Clip GetClickPhraseAudioClip(const ViewModels::Viewable& viewable) override;
    Clip GetPickupPhraseAudioClip(const ViewModels::Element& element) override;
    Clip GetDropoffPhraseAudioClip(const ViewModels::Element& element) override;
    Clip GetTrashPhraseAudioClip(const ViewModels::Element& element) override;
    Clip GetAccessibilityPhraseAudioClip(AccessibilityPhrases phrase) override;
    Clip GetTheoryPhraseAudioClip(const std::string& slug, int& paragraphIndex) override;
    Clip GetTheorySelectedAudioClip(const std::string& theoryName) override;
    Clip GetCurrentTheoryPageAudioClip() override;
    Clip GetPhraseAudioClip(const std::string& text, const std::string& warning) override;
    Clip GetOtherButtonPhraseAudioClip(const std::string& buttonText) override;
    Clip GetEndOfRelatedLinksAudioClip() override;
    std::string GetGuiButtonText(const ViewModels::GUI::GUIButton& button) override;
    void Destroy() override;
    void SubscribeToPhraseArrived(const ArrivalHandler& handler) override;
    void UnsubscribeToPhraseArrived(const ArrivalHandler& handler) override;

    /// The texts registered so far, in order.
    std::vector<std::string> GetKnownTexts() const;

private:
    void ProcessPhrases(const std::vector<std::optional<std::string>>& texts);
    void ProcessPhrase(const std::optional<std::string>& text) { ProcessPhrases({text}); }
    void OnVoiceDownloadCompleted(VoicedPhrase& phrase);
    /// A new wrapper of the phrase's clip, without one while its audio has not arrived; a phrase whose audio was lost
    /// on the way is asked for again.
    Clip ClipOf(const Ref<VoicedPhrase>& phrase);
    static std::optional<std::string> CleanedOrNone(const std::string& text);

    Weak<ScreenReaderVoiceDownloader> _downloader;
    Ref<ScreenReaderVoiceDownloader> _ownedDownloader;
    OrderedMap<std::string, Ref<VoicedPhrase>> _textMap;
    std::unordered_map<std::string, std::vector<Ref<VoicedPhrase>>> _theoryMap;
    bool _isSubscribed = false;
    std::function<void()> _onTheoryProcessed;
};

} // namespace Zemra::Zarar::Accessibility
