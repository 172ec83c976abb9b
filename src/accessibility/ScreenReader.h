#pragma once

#include "accessibility/IKeyboardNavigationController.h"
#include "accessibility/ScreenReaderVoiceManager.h"
#include "engine/Forward.h"
#include "viewmodels/actions/media/ReadOutText.h"

#include <unordered_map>

namespace Kit {
class XmlDocument;
}

namespace Zemra::Zarar::Interfaces {
class IAudioSource;
}

namespace Zemra::Zarar::ViewModels {
class Mission;
class Placeholder;
namespace Collections {
class ContentCollection;
}
namespace Substances {
class MixtureCollection;
}
namespace Triggers {
class ElementEventArgs;
}
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Accessibility {

/// The voice of accessibility mode: it decides when each thing that keyboard navigation selects or clicks, each
/// pick-up, drop and throw, the tablet, images and theory articles are spoken, in which order, and what
/// interrupts what. The words and their audio come from the voice manager.
class ScreenReader : public Object, public Interfaces::IScreenReader {
    PLAIN_OBJECT(ScreenReader, Object)

public:
    using Clip = Interfaces::IScreenReaderVoiceManager::Clip;

    static constexpr float VoicePitch = 0.93f;

    static Ptr<ScreenReader> GetInstance();
    static void Create(Ptr<Interfaces::IEngine> engine, Ptr<Interfaces::IKeyboardNavigationController> controller,
                       Ptr<Interfaces::IScreenReaderVoiceManager> voiceManager,
                       Ptr<Interfaces::IAudioSource> audioSource);
    static void Destroy();

    void Init(Interfaces::IEngine& engine, Interfaces::IKeyboardNavigationController& controller,
              Interfaces::IScreenReaderVoiceManager& voiceManager, Interfaces::IAudioSource& audioSource);

    bool IsPlaying() const;
    /// Where the words and their audio come from.
    Ptr<Interfaces::IScreenReaderVoiceManager> GetVoiceManager() const { return _voiceManager; }
    bool PlayReadOutText(ViewModels::Actions::ReadOutText& readOutText, const Callback& onFinish) override;

    /// Raised with each clip that the reader starts.
    Event<Interfaces::IAudioClip&> AudioPlaying;

private:
    void TearDown();
    void Play(Clip clip);
    void Play(ViewModels::Viewable& viewable);
    Routine PlayInSequence(std::vector<Clip> clips);
    Routine PlaySelectedAfterDelay(std::string title);
    Routine PlayTheoryAfterDelay(std::string slug, float delay);
    Routine PlayTheoryParagraphs(std::string slug);
    Routine PlayImageTexts(std::string title, std::string altText);
    Routine WaitForReadOut(Callback onFinish);
    void OnAudioPlaying(Interfaces::IAudioClip& clip);
    void StopIfPlaying();

    using WordsReader = std::string (*)(const ViewModels::Viewable&);
    void AwaitTheWords(const std::string& words, Ptr<ViewModels::Viewable> of = nullptr, WordsReader wordsOf = nullptr);
    void OnPhraseArrived(Core::VoiceOvers::VoicedPhrase& phrase);
    /// The voices that the lab's voice manager has begun so far.
    uint64_t VoicesStarted() const;
    void OnSelected(ViewModels::Viewable& viewable);
    void OnClicked(ViewModels::Viewable& viewable);
    void OnOtherButtonSelected(const std::string& text);
    void OnNavigatablesChanged(const Interfaces::IKeyboardNavigationController::Viewables& items);
    static std::string WordsOf(const ViewModels::Viewable& viewable);
    static std::string ClickWordsOf(const ViewModels::Viewable& viewable);
    void WatchWords(ViewModels::Viewable& viewable, bool isWatching);
    struct Listed;
    void Watch(Listed& listed);
    void Unwatch(const Listed& listed);
    static bool IsWatchedAsItIs(const Listed& listed);
    void OnWordsMayHaveChanged();
    Routine AskForChangedWords();
    bool AskForNewWords();
    void OnOtherButtonsChanged(const std::vector<std::string>& texts);
    void OnToggleKivtab(bool isEnlarged);
    void OnEndOfHyperlinksIteration();
    void OnTheoryPageVisibilityChanged(bool isVisible);
    void OnTheoryRead(const std::string& slug);
    void OnSelectedWikiChanged(ViewModels::Wiki& wiki);
    void MarkdownBindingOnWikiDownloaded(const Helpers::Ploma::WikiDownloadEventArgs& article);
    void OnIsViewingImageChangedHandler(Core::DependencyObject& sender,
                                        const Core::DependencyPropertyChangedEventArgs& change);
    void OnItemPickup(ViewModels::Placeholder& placeholder, ViewModels::Triggers::ElementEventArgs& args);
    void OnItemDropped(ViewModels::Placeholder& placeholder, ViewModels::Triggers::ElementEventArgs& args);
    void OnItemTrashed(ViewModels::Placeholder& placeholder, ViewModels::Triggers::ElementEventArgs& args);
    void PlaceholdersOnChanged();
    void RegisterPlaceholders(const std::vector<Ptr<ViewModels::Placeholder>>& placeholders);
    void OnMissionChanging(Ptr<ViewModels::Mission> oldMission, Ptr<ViewModels::Mission> newMission);
    void OnWikiDocumentDownloaded(const std::string& slug, const std::string& name, const XmlDocument& document);
    std::vector<Ptr<ViewModels::Actions::ReadOutText>> ReadOutTexts() const;
    void Subscribe(bool isSubscribing);

    Weak<Interfaces::IEngine> _engine;
    Weak<Interfaces::IKeyboardNavigationController> _controller;
    Ptr<Interfaces::IScreenReaderVoiceManager> _voiceManager;
    Ref<Object> _voiceManagerOwner;
    Ptr<Interfaces::IAudioSource> _audioSource;
    Ref<Object> _audioSourceOwner;
    std::vector<Weak<ViewModels::Placeholder>> _registeredPlaceholders;
    /// What the keys can reach, as last told.
    struct Listed {
        Weak<ViewModels::Viewable> Item;
        /// The contents and layers of a vessel, whose changes change its words.
        Weak<ViewModels::Collections::ContentCollection> Contents;
        Weak<ViewModels::Substances::MixtureCollection> Layers;
    };
    std::vector<Listed> _listed;
    /// The words last asked for of each thing the keys reach, so that they are asked for again when they change.
    std::unordered_map<const ViewModels::Viewable*, std::string> _askedWords;
    bool _isAskingForChangedWords = false;
    bool _haveWordsChanged = false;
    /// What the keys chose last, and the words that pressing it says as they were when it was named: a press can
    /// change a button's own words at once (an answer goes with its question), and the learner hears it pressed as
    /// it was named.
    Weak<ViewModels::Viewable> _chosen;
    std::string _chosenClickWords;
    /// The words of the learner's last choice or press, said when their audio comes if it had not come yet: kept until
    /// the reader starts anything else, so that words of an earlier choice never follow what the learner chose since.
    std::string _awaitedWords;
    /// The thing whose words are awaited, read again as its audio comes: words that it no longer has are not said as
    /// if they were its own. Null where the words do not follow a thing's text.
    Weak<ViewModels::Viewable> _awaitedOf;
    WordsReader _awaitedWordsOf = nullptr;
    /// Counts the clips started, to tell whether another was started since the words were awaited.
    uint64_t _startedClips = 0;
    uint64_t _awaitedAfter = 0;
    /// The lab's voices begun as the words were awaited: one heard since speaks after the choice, as another clip of
    /// the reader's would.
    uint64_t _awaitedAfterVoices = 0;
    std::vector<Clip> _playedTheoryAudios;
    Ptr<Interfaces::IAudioClip> _lastStartedClip;
    Clip _lastStartedClipRef;
    std::string _currentTheorySlug;
    std::string _currentTheoryName;
    bool _isTheoryAudioPlaying = false;
    bool _isListeningToTheory = false;
    bool _isImageTextsPlaying = false;
    bool _isTheoryPageVisible = false;
    bool _isDestroyed = false;
};

} // namespace Zemra::Zarar::Accessibility
