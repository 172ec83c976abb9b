/*
 * Speaks the lab aloud for a learner who moves by keyboard. Events from the controller,
 * placeholders, missions and wikis either ask the voice manager to prepare audio for words or
 * fetch a prepared clip and hand it to Play, the one place where a clip is started. Play counts
 * what it starts and remembers the last clip, and the waiting code compares these to learn whether
 * something newer has been heard. Create fills a global slot with the single instance; Destroy
 * empties it and runs TearDown, after which Play refuses clips. Anything that takes time runs as a
 * coroutine on the engine.
 */
#include "accessibility/ScreenReader.h"

#include "accessibility/ScreenReaderVoiceManager.h"
#include "audio/voiceovers/VoiceManager.h"
#include "audio/voiceovers/VoicedPhrase.h"
#include "core/collections/ObservableCollection.h"
#include "engine/IEngine.h"
#include "foundation/environment/IAudioSource.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "settings/ISetup.h"
#include "settings/SetupModel.h"
#include "settings/server/IServer.h"
#include "viewmodels/base/EventArgs.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/ReactionHelper.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/popups/GUIImageViewer.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/library/Wiki.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"

namespace Zemra::Zarar::Accessibility {

using Helpers::Logging::DebugHelper::LogWarning;
using ViewModels::Placeholder;
using ViewModels::Triggers::ElementEventArgs;
using Controller = Interfaces::IKeyboardNavigationController;

namespace {

struct CurrentScreenReader {
    Ref<ScreenReader> Instance;
};

// Gives null both when there is no quest collection and when it is empty. Init and TearDown both
// find the quest this way, so the mission handler comes off the quest it was put on as long as the
// first entry stays the same.
Ptr<ViewModels::Quest> FirstQuestOf(Interfaces::IEngine& engine) {
    const auto quests = engine.GetQuests();
    return quests && quests->GetCount() > 0 ? quests->GetItem(0) : nullptr;
}

} // namespace

Ptr<ScreenReader> ScreenReader::GetInstance() {
    return Global<CurrentScreenReader>().Instance;
}

// The arguments are checked before the instance is, so a null argument throws even when a reader
// already exists. A second call with good arguments only logs and keeps the first reader with its
// first engine and controller.
void ScreenReader::Create(Ptr<Interfaces::IEngine> engine, Ptr<Interfaces::IKeyboardNavigationController> controller,
                          Ptr<Interfaces::IScreenReaderVoiceManager> voiceManager,
                          Ptr<Interfaces::IAudioSource> audioSource) {
    if (!engine) {
        throw ArgumentException("ScreenReaderManager.Create : engine should not be null");
    }
    if (!controller) {
        throw ArgumentException("ScreenReaderManager.Create : keyboardNavigationController should not be null");
    }
    if (!voiceManager) {
        throw ArgumentException("ScreenReaderManager.Create : voiceManager should not be null");
    }
    if (!audioSource) {
        throw ArgumentException("ScreenReaderManager.Create : audioSource should not be null");
    }
    if (GetInstance()) {
        LogWarning(LogCategory::Platform, "Trying to create Screen Reader twice");
        return;
    }
    Global<CurrentScreenReader>().Instance = Make<ScreenReader>(*engine, *controller, *voiceManager, *audioSource);
    Interfaces::IScreenReader::SetInstance(GetInstance());
}

void ScreenReader::Destroy() {
    // The slot is emptied before the tear-down, so GetInstance already gives null while TearDown
    // runs, and a second Destroy finds nothing and only logs. The local reference keeps the reader
    // alive until the tear-down is done.
    const Ref<ScreenReader> instance = std::exchange(Global<CurrentScreenReader>().Instance, nullptr);
    if (!instance) {
        LogWarning(LogCategory::Platform, "Destroying Screen Reader before creating");
        return;
    }
    Interfaces::IScreenReader::SetInstance(nullptr);
    instance->TearDown();
}

// The order matters: the engine and voice manager fields are set before the placeholders and
// read-out texts are handled, because RegisterPlaceholders and ReadOutTexts read those fields
// instead of taking them as arguments.
void ScreenReader::Init(Interfaces::IEngine& engine, Interfaces::IKeyboardNavigationController& controller,
                        Interfaces::IScreenReaderVoiceManager& voiceManager, Interfaces::IAudioSource& audioSource) {
    Super::Init();
    _engine = &engine;
    _controller = &controller;
    _voiceManager = &voiceManager;
    _voiceManagerOwner = Cast<Object>(&voiceManager);
    Subscribe(true);
    voiceManager.SubscribeToPhraseArrived({this, &ScreenReader::OnPhraseArrived});
    // The reader listens to its own event: Play raises it for each clip it starts, and
    // OnAudioPlaying uses it to notice that something other than the theory has begun.
    AudioPlaying += {this, &ScreenReader::OnAudioPlaying};
    _audioSource = &audioSource;
    _audioSourceOwner = Cast<Object>(&audioSource);
    audioSource.SetVoicePitch(VoicePitch);
    // Placeholders that exist now are registered here; those added later come in through
    // PlaceholdersOnChanged, which registers only the ones not yet known.
    if (const auto placeholders = engine.GetPlaceholders()) {
        RegisterPlaceholders(placeholders->ToVector());
        placeholders->Changed += {this, &ScreenReader::PlaceholdersOnChanged};
    }
    voiceManager.ProcessReadOutTexts(ReadOutTexts());
    if (const auto quest = FirstQuestOf(engine)) {
        quest->MissionChanging += {this, &ScreenReader::OnMissionChanging};
    }
    if (const auto wikis = engine.GetWikis()) {
        for (const auto& wiki : *wikis) {
            // A wiki whose document is already saved is handled at once through the same method
            // that the others call when their download ends, so both ways prepare the same audio.
            if (const auto& document = wiki->GetSavedDocument()) {
                OnWikiDocumentDownloaded(wiki->GetSlug(), wiki->GetTitle(), *document);
            } else {
                wiki->OnDocumentDownloaded = {this, &ScreenReader::OnWikiDocumentDownloaded};
            }
        }
    }
}

// One list serves both directions, so an event added here is taken back in TearDown without a
// second edit. The handlers are built anew on each call, so unsubscribing relies on two handlers
// with the same object and method counting as equal.
void ScreenReader::Subscribe(bool isSubscribing) {
    const Ptr<Controller> controller = _controller;
    if (!controller) {
        return;
    }
    // Takes the subscribing and unsubscribing members of one event and calls the one that
    // isSubscribing chooses. The template parameter ties both members to the same handler type, so
    // a pair with differing handler types does not compile.
    const auto pair = [&]<class H>(void (Controller::*subscribe)(const H&), void (Controller::*unsubscribe)(const H&),
                                   const H& handler) {
        (*controller.*(isSubscribing ? subscribe : unsubscribe))(handler);
    };
    // In the order in which the speech depends on them.
    pair(&Controller::SubscribeToSelected, &Controller::UnsubscribeToSelected,
         Controller::ViewableHandler{this, &ScreenReader::OnSelected});
    pair(&Controller::SubscribeToNavigatablesChanged, &Controller::UnsubscribeToNavigatablesChanged,
         Controller::NavigatablesHandler{this, &ScreenReader::OnNavigatablesChanged});
    pair(&Controller::SubscribeToClicked, &Controller::UnsubscribeToClicked,
         Controller::ViewableHandler{this, &ScreenReader::OnClicked});
    pair(&Controller::SubscribeToToggleKivtab, &Controller::UnsubscribeToToggleKivtab,
         Controller::FlagHandler{this, &ScreenReader::OnToggleKivtab});
    pair(&Controller::SubscribeToOtherButtonSelected, &Controller::UnsubscribeToOtherButtonSelected,
         Controller::TextHandler{this, &ScreenReader::OnOtherButtonSelected});
    pair(&Controller::SubscribeToOtherButtonsChanged, &Controller::UnsubscribeToOtherButtonsChanged,
         Controller::TextsHandler{this, &ScreenReader::OnOtherButtonsChanged});
    pair(&Controller::SubscribeToSelectedWikiChanged, &Controller::UnsubscribeToSelectedWikiChanged,
         Controller::WikiHandler{this, &ScreenReader::OnSelectedWikiChanged});
    pair(&Controller::SubscribeToMarkdownBindingOnWikiDownloaded,
         &Controller::UnsubscribeToMarkdownBindingOnWikiDownloaded,
         Controller::ArticleHandler{this, &ScreenReader::MarkdownBindingOnWikiDownloaded});
    pair(&Controller::SubscribeToIsViewingImageChangedHandler, &Controller::UnsubscribeToIsViewingImageChangedHandler,
         Controller::PropertyHandler{this, &ScreenReader::OnIsViewingImageChangedHandler});
    pair(&Controller::SubscribeToEndOfHyperlinksIteration, &Controller::UnsubscribeToEndOfHyperlinksIteration,
         Controller::SignalHandler{this, &ScreenReader::OnEndOfHyperlinksIteration});
    pair(&Controller::SubscribeToTheoryRead, &Controller::UnsubscribeToTheoryRead,
         Controller::TextHandler{this, &ScreenReader::OnTheoryRead});
    pair(&Controller::SubscribeToTheoryPageVisibilityChanged, &Controller::UnsubscribeToTheoryPageVisibilityChanged,
         Controller::FlagHandler{this, &ScreenReader::OnTheoryPageVisibilityChanged});
}

void ScreenReader::TearDown() {
    // The list is swapped for an empty one before the loop, so each placeholder is let go once.
    // Entries whose placeholder is gone come out as null and are skipped.
    for (const Ptr<Placeholder> placeholder : std::exchange(_registeredPlaceholders, {})) {
        if (placeholder) {
            placeholder->ItemPickup -= {this, &ScreenReader::OnItemPickup};
            placeholder->ItemDropped -= {this, &ScreenReader::OnItemDropped};
            placeholder->ItemTrashed -= {this, &ScreenReader::OnItemTrashed};
            WatchWords(*placeholder, false);
        }
    }
    Subscribe(false);
    for (const Listed& listed : std::exchange(_listed, {})) {
        Unwatch(listed);
    }
    if (const Ptr<Interfaces::IEngine> engine = _engine) {
        if (const auto quest = FirstQuestOf(*engine)) {
            quest->MissionChanging -= {this, &ScreenReader::OnMissionChanging};
        }
        if (const auto placeholders = engine->GetPlaceholders()) {
            placeholders->Changed -= {this, &ScreenReader::PlaceholdersOnChanged};
        }
    }
    // Set before the voice manager and the audio source are destroyed: Play tests this flag before
    // it touches the audio source, so a coroutine that wakes later starts no clip.
    _isDestroyed = true;
    if (_voiceManager) {
        _voiceManager->UnsubscribeToPhraseArrived({this, &ScreenReader::OnPhraseArrived});
        _voiceManager->Destroy();
    }
    if (_audioSource) {
        _audioSource->Destroy();
    }
}

// Playing

bool ScreenReader::IsPlaying() const {
    return _audioSource && _audioSource->IsPlaying();
}

// Drops the clip when it is null, when the reader is torn down, or when the lab's own voice is
// speaking. It does not stop a clip that is already running; callers that want silence first call
// StopIfPlaying. A dropped clip leaves the counter and the last clip as they were, and
// AwaitTheWords and PlayInSequence depend on that.
void ScreenReader::Play(Clip clip) {
    const Ptr<Interfaces::IEngine> engine = _engine;
    const auto voices = engine ? engine->GetVoiceManager() : nullptr;
    if (!clip || _isDestroyed || (voices && voices->GetPlayingVoice())) {
        return;
    }
    _audioSource->Play(clip);
    ++_startedClips;
    _lastStartedClip = clip.Get();
    _lastStartedClipRef = clip;
    // Raised after the counter and the last clip are updated, so handlers see the new state. They
    // run before Play returns, which is why PlayTheoryParagraphs records a clip before it plays
    // it.
    if (AudioPlaying.HasHandlers()) {
        AudioPlaying(*clip);
    }
}

void ScreenReader::Play(ViewModels::Viewable& viewable) {
    const Clip clip = _voiceManager->GetPhraseAudioClip(viewable);
    const auto button = Cast<ViewModels::GUI::GUIButton>(&viewable);
    // A button that belongs to the open theory page is announced with the page's phrase first and
    // its own second. The test looks for the button's text inside the theory's name, so with the
    // name "Acids and bases" a button that reads "Acids" counts.
    if (button && _isTheoryPageVisible && !_currentTheoryName.empty() &&
        _currentTheoryName.find(_voiceManager->GetGuiButtonText(*button)) != std::string::npos) {
        std::vector<Clip> clips;
        // Clips that are not there are left out beforehand, since PlayInSequence would take a clip
        // that Play dropped for an interruption.
        for (const Clip& each : {_voiceManager->GetCurrentTheoryPageAudioClip(), clip}) {
            if (each) {
                clips.push_back(each);
            }
        }
        _engine->StartCoroutine(PlayInSequence(std::move(clips)));
        return;
    }
    Play(clip);
}

// Plays the clips one after another until something else is started. Say X was the last clip and A
// and B are given: A plays because the last is still X, then B plays only if the last is A. If the
// learner's next choice started C meanwhile, the last is C and the sequence ends. If Play dropped
// A because the lab was speaking, the last is still X, so B is not said either.
Routine ScreenReader::PlayInSequence(std::vector<Clip> clips) {
    const Ptr<Interfaces::IAudioClip> before = _lastStartedClip;
    Clip ownLast;
    for (const Clip& clip : clips) {
        const bool isUninterrupted = ownLast ? _lastStartedClip == ownLast.Get() : _lastStartedClip == before;
        if (!isUninterrupted) {
            co_return;
        }
        Play(clip);
        ownLast = clip;
        while (IsPlaying()) {
            co_yield NextFrame;
        }
    }
}

// Texts of an image are shielded: while their flag is set, this does nothing.
// OnOtherButtonSelected stops the source directly and so cuts them off as well.
void ScreenReader::StopIfPlaying() {
    if (IsPlaying() && !_isImageTextsPlaying) {
        _audioSource->Stop();
    }
}

// What each event speaks

// What the keys choose or press may have words whose audio is still on its way: they asked for it a moment before,
// or never. Silence would leave the learner not knowing what was chosen, so the words are said when their audio comes,
// unless the reader has started anything since (a newer choice among them), which stays the last thing heard, or the
// lab has spoken since: the reader says nothing over a voice-over, and words said after one would seem to answer it.
void ScreenReader::AwaitTheWords(const std::string& words, Ptr<ViewModels::Viewable> of, WordsReader wordsOf) {
    // Must be called after Play, so that a clip just found counts as playing and is included in
    // the counter. When something is playing, the words are stored as empty, which means that
    // nothing is awaited. Without a wordsOf function the words stay fixed; with one, they are read
    // again from the thing at each arrival.
    _awaitedWords = IsPlaying() ? std::string() : words;
    _awaitedOf = of;
    _awaitedWordsOf = wordsOf;
    _awaitedAfter = _startedClips;
    _awaitedAfterVoices = VoicesStarted();
}

uint64_t ScreenReader::VoicesStarted() const {
    const Ptr<Interfaces::IEngine> engine = _engine;
    const auto voices = engine ? engine->GetVoiceManager() : nullptr;
    // Zero stands in when there is no engine or voice manager. The value is only compared with an
    // earlier one, so without a voice manager the two are equal and the lab counts as not having
    // spoken.
    return voices ? voices->GetVoicesStarted() : 0;
}

void ScreenReader::OnPhraseArrived(Core::VoiceOvers::VoicedPhrase& phrase) {
    // Equal counters mean that nobody has spoken since the choice. If it was made with 7 clips
    // started, an arrival at 7 goes on, while one at 8 returns because a newer clip has been
    // heard.
    if (_awaitedWords.empty() || _startedClips != _awaitedAfter || VoicesStarted() != _awaitedAfterVoices ||
        _isDestroyed) {
        return;
    }
    // The thing's words may have changed again while those asked for at the choice were on their way: only the
    // words it has now are its own, and they are the ones awaited from here on.
    if (_awaitedWordsOf) {
        const Ptr<ViewModels::Viewable> of = _awaitedOf;
        _awaitedWords = of ? _awaitedWordsOf(*of) : std::string();
    }
    // A phrase that does not match leaves the awaited words in place, so a later arrival can still
    // be the right one.
    if (_awaitedWords.empty() || phrase.Phrase != _awaitedWords) {
        return;
    }
    // Taking the words out here makes them heard at most once for each choice, even if the same
    // phrase arrives again.
    const Clip clip = _voiceManager->GetPhraseAudioClip(std::exchange(_awaitedWords, {}), "");
    StopIfPlaying();
    Play(clip);
}

// The click words are kept as they were at the moment of the choice, so that OnClicked can say
// what the thing was called when the learner chose it, even if its words have changed by the time
// of the press.
void ScreenReader::OnSelected(ViewModels::Viewable& viewable) {
    _chosen = &viewable;
    _chosenClickWords = ClickWordsOf(viewable);
    StopIfPlaying();
    Play(viewable);
    AwaitTheWords(WordsOf(viewable), &viewable, &ScreenReader::WordsOf);
}

void ScreenReader::OnClicked(ViewModels::Viewable& viewable) {
    StopIfPlaying();
    // The kept words apply only when the pressed thing is the chosen one and had click words.
    // Otherwise the voice manager looks up the clip by the thing's present state.
    const bool isPressedAsNamed = _chosen.Get() == &viewable && !_chosenClickWords.empty();
    const Clip clip = isPressedAsNamed ? _voiceManager->GetPhraseAudioClip(_chosenClickWords, "")
                                       : _voiceManager->GetClickPhraseAudioClip(viewable);
    // A click clip ends the shield around image texts, so that StopIfPlaying works again from the
    // next event on.
    if (clip && _isImageTextsPlaying) {
        _isImageTextsPlaying = false;
    }
    Play(clip);
    if (isPressedAsNamed) {
        // Awaited without a function, so OnPhraseArrived does not swap the kept words for the
        // thing's newer ones.
        AwaitTheWords(_chosenClickWords);
    } else {
        AwaitTheWords(ClickWordsOf(viewable), &viewable, &ScreenReader::ClickWordsOf);
    }
}

void ScreenReader::OnOtherButtonSelected(const std::string& text) {
    if (text.empty()) {
        return;
    }
    // Stops the source even during image texts, which StopIfPlaying would leave running.
    if (IsPlaying()) {
        _audioSource->Stop();
    }
    Play(_voiceManager->GetOtherButtonPhraseAudioClip(text));
    // Awaited in their cleaned form, because arriving phrases are compared with cleaned words. A
    // text that cleans to nothing awaits nothing.
    AwaitTheWords(ScreenReaderVoiceManager::PreProcessPhrase(text).value_or(""));
}

void ScreenReader::OnNavigatablesChanged(const Controller::Viewables& items) {
    // The words asked for are the ones the voice manager has just cleaned; cleaning is most of a rebuild's work.
    std::vector<std::string> words = _voiceManager->ProcessItems(items);
    // Counts only the items that are not null, since the voice manager is expected to return one
    // entry for each of those, in order. For the items A, null, B the words are at 0 and 1: A
    // takes 0, null is passed over and B takes 1. A result that is too short makes at() throw.
    size_t nextWords = 0;
    // A rebuild mostly lists again what it listed before. What stays listed keeps its watches; only what leaves the
    // list is let go and only what joins it is watched, rather than five watches taken back and given again for each
    // listed thing at every rebuild.
    std::unordered_map<const ViewModels::Viewable*, Listed> staying;
    staying.reserve(items.size());
    for (const Ptr<ViewModels::Viewable> item : items) {
        if (item) {
            staying.try_emplace(item.Get());
        }
    }
    for (Listed& listed : std::exchange(_listed, {})) {
        const auto found = listed.Item ? staying.find(listed.Item.Get()) : staying.end();
        // An old entry is carried over only if its item is listed again, the place is not yet
        // taken and the vessel still has the contents and layers being watched. An item that fails
        // only the last test is unwatched here and watched afresh in the loop below.
        if (found != staying.end() && !found->second.Item && IsWatchedAsItIs(listed)) {
            found->second = std::move(listed);
        } else {
            Unwatch(listed);
        }
    }
    for (const Ptr<ViewModels::Viewable> item : items) {
        if (!item) {
            continue;
        }
        std::string& itemWords = words.at(nextWords++);
        const auto found = staying.find(item.Get());
        // An item that is listed twice finds its entry already taken the second time. Its words
        // have still been counted above, so the items after it keep their own.
        if (found == staying.end()) {
            continue;
        }
        Listed listed = std::move(found->second);
        staying.erase(found);
        // An empty entry belongs to an item that is new to the list or was let go above, so its
        // watches are set now.
        if (!listed.Item) {
            listed.Item = item;
            Watch(listed);
        }
        // Remembered as asked for, so that AskForNewWords requests them again only once they
        // differ.
        _askedWords[item.Get()] = std::move(itemWords);
        _listed.push_back(std::move(listed));
    }
}

namespace {

// The key under which layer tracking is started and stopped. Watch and Unwatch must pass the same
// one, or the tracking would outlive the listing.
constexpr std::string_view ListedVesselCategory = "ScreenReader";

/// The properties that the words of an element or a button are made of.
std::vector<const Core::DependencyProperty*> WordPropertiesOf(const ViewModels::Viewable& viewable) {
    if (Is<ViewModels::Element>(viewable)) {
        using ViewModels::Element;
        std::vector<const Core::DependencyProperty*> properties{
            &Element::DefaultTooltipProperty, &Element::TooltipProperty, &Element::DefaultExtendedTooltipProperty,
            &Element::ExtendedTooltipProperty, &Element::AccessibilityTooltipProperty};
        if (Is<Placeholder>(viewable)) {
            // This property decides whether the keys reach a placeholder, so a change of it must
            // lead to a new look at the reachable things even when the texts stay the same.
            properties.push_back(&Placeholder::IsHologramVisibleProperty);
        }
        return properties;
    }
    if (Is<ViewModels::GUI::GUIButton>(viewable)) {
        using ViewModels::GUI::GUIButton;
        return {&GUIButton::TextProperty, &GUIButton::AccessibilityTextProperty};
    }
    // Other kinds have no watched properties, so WatchWords does nothing for them.
    return {};
}

/// A place that the keys reach: one that shows where something goes, or a bin.
bool IsReachable(const Placeholder& placeholder) {
    return placeholder.IsHologramVisible() || placeholder.GetPlaceholderBehaviour() == Model::Enums::Behaviour::Trash;
}

} // namespace

// Gives the words in the cleaned form in which phrases are looked up and compared, or an empty
// string when nothing is left to say.
std::string ScreenReader::WordsOf(const ViewModels::Viewable& viewable) {
    return ScreenReaderVoiceManager::PreProcessPhrase(ScreenReaderVoiceManager::ExtractText(viewable)).value_or("");
}

std::string ScreenReader::ClickWordsOf(const ViewModels::Viewable& viewable) {
    return ScreenReaderVoiceManager::PreProcessPhrase(ScreenReaderVoiceManager::ExtractClickText(viewable))
        .value_or("");
}

// Adding and removing go through the same property list, which depends only on the kind of the
// thing, so whatever was added is also found for removal.
void ScreenReader::WatchWords(ViewModels::Viewable& viewable, bool isWatching) {
    const Core::DependencyObject::Handler changed{this, &ScreenReader::OnWordsMayHaveChanged};
    for (const auto* property : WordPropertiesOf(viewable)) {
        if (isWatching) {
            viewable.AddHandler(*property, changed);
        } else {
            viewable.RemoveHandler(*property, changed);
        }
    }
}

void ScreenReader::Watch(Listed& listed) {
    const Ptr<ViewModels::Viewable> item = listed.Item;
    if (!item) {
        return;
    }
    WatchWords(*item, true);
    const Ptr<ViewModels::Container> vessel = Cast<ViewModels::Container>(item);
    if (const auto contents = vessel ? vessel->GetContents() : nullptr) {
        contents->AddHandler(ViewModels::Collections::ContentCollection::AmountProperty,
                             {this, &ScreenReader::OnWordsMayHaveChanged});
        // The watched collection itself is recorded, here and for the layers below. Unwatch then
        // releases exactly what was watched, even if the vessel has been given another collection
        // since.
        listed.Contents = contents;
    }
    if (const auto layers = vessel ? vessel->GetMixtures() : nullptr) {
        Helpers::ReactionHelper::ReactOnCollectionChange(*layers, std::string(ListedVesselCategory),
                                                         {this, &ScreenReader::OnWordsMayHaveChanged});
        listed.Layers = layers;
    }
}

void ScreenReader::Unwatch(const Listed& listed) {
    if (const Ptr<ViewModels::Substances::MixtureCollection> layers = listed.Layers) {
        Helpers::ReactionHelper::StopTrackingObject(*layers, std::string(ListedVesselCategory));
    }
    if (const Ptr<ViewModels::Collections::ContentCollection> contents = listed.Contents) {
        contents->RemoveHandler(ViewModels::Collections::ContentCollection::AmountProperty,
                                {this, &ScreenReader::OnWordsMayHaveChanged});
    }
    if (const Ptr<ViewModels::Viewable> item = listed.Item) {
        WatchWords(*item, false);
    }
}

/// A vessel that was given other contents or layers while listed is watched anew.
bool ScreenReader::IsWatchedAsItIs(const Listed& listed) {
    const Ptr<ViewModels::Container> vessel = Cast<ViewModels::Container>(listed.Item.Get());
    // Anything that is not a vessel has only its own properties to watch and so is up to date. For
    // a vessel the addresses are compared, and null equals null: one listed without contents that
    // has gained some since no longer matches and is watched again.
    return !vessel ||
           (listed.Contents.Get() == vessel->GetContents().Get() && listed.Layers.Get() == vessel->GetMixtures().Get());
}

// The words of what the keys reach change while it is listed: a vessel's with its contents, as soon as they change
// (its shown label follows only once they have settled). A place that shows where the held thing goes joins the
// list a second later, and says where it goes. Such new words are asked for at once, so that they are heard when
// the learner selects the thing; the changes of one step are looked at together, and words that keep changing are
// asked for at most twice a second, so that a running reaction does not flood the speech service.
void ScreenReader::OnWordsMayHaveChanged() {
    // Set before the test below, so that a coroutine that is already running picks the change up
    // in its next round and no second one is started.
    _haveWordsChanged = true;
    const Ptr<Interfaces::IEngine> engine = _engine;
    if (engine && !_isAskingForChangedWords && !_isDestroyed) {
        _isAskingForChangedWords = true;
        engine->StartCoroutine(AskForChangedWords());
    }
}

Routine ScreenReader::AskForChangedWords() {
    co_yield NextFrame;
    while (_haveWordsChanged && !_isDestroyed) {
        // Cleared before the words are asked for, so a change during the half-second wait sets it
        // again and brings another round. Changes at 0.1, 0.2 and 0.3 seconds after a request are
        // thus asked for together at 0.5. A round that finds nothing new does not wait.
        _haveWordsChanged = false;
        if (AskForNewWords()) {
            co_yield WaitForSeconds{0.5f};
        }
    }
    _isAskingForChangedWords = false;
}

// Compares the present words of each listed item and each reachable placeholder with those last
// asked for, and requests only what differs. The result tells AskForChangedWords whether a request
// went out and a pause is due.
bool ScreenReader::AskForNewWords() {
    std::vector<Ptr<ViewModels::Viewable>> reachable;
    for (const Listed& listed : _listed) {
        if (const Ptr<ViewModels::Viewable> item = listed.Item) {
            reachable.push_back(item);
        }
    }
    for (const Ptr<Placeholder> placeholder : _registeredPlaceholders) {
        if (placeholder && IsReachable(*placeholder)) {
            reachable.emplace_back(placeholder);
        }
    }
    std::vector<Ptr<ViewModels::Viewable>> changed;
    for (const auto& item : reachable) {
        // Keyed by address: words asked for once stay known, so a new object at an old address loses nothing.
        std::string words = WordsOf(*item);
        // A thing not seen before gets an empty entry, so it is asked for if it has words and
        // skipped if it has none. A thing in both lists is asked for once, because its first pass
        // stores the words that the second compares with.
        std::string& asked = _askedWords[item.Get()];
        if (words != asked && std::ranges::find(changed, item) == changed.end()) {
            asked = std::move(words);
            changed.push_back(item);
        }
    }
    if (!changed.empty()) {
        _voiceManager->ProcessItems(changed);
    }
    return !changed.empty();
}

void ScreenReader::OnOtherButtonsChanged(const std::vector<std::string>& texts) {
    _voiceManager->ProcessOtherButtons(texts);
}

void ScreenReader::OnToggleKivtab(bool isEnlarged) {
    Play(_voiceManager->GetAccessibilityPhraseAudioClip(isEnlarged ? AccessibilityPhrases::KivtabUp
                                                                   : AccessibilityPhrases::KivtabDown));
}

void ScreenReader::OnEndOfHyperlinksIteration() {
    Play(_voiceManager->GetEndOfRelatedLinksAudioClip());
}

void ScreenReader::OnTheoryPageVisibilityChanged(bool isVisible) {
    // Only recorded here; Play reads it when a button is chosen, to decide whether the page's
    // phrase goes first.
    _isTheoryPageVisible = isVisible;
}

void ScreenReader::OnTheoryRead(const std::string& slug) {
    _engine->StartCoroutine(PlayTheoryAfterDelay(slug, 0));
}

void ScreenReader::OnSelectedWikiChanged(ViewModels::Wiki& wiki) {
    if (!wiki.GetTitle().empty()) {
        _engine->StartCoroutine(PlaySelectedAfterDelay(wiki.GetTitle()));
    }
}

Routine ScreenReader::PlaySelectedAfterDelay(std::string title) {
    // The pause lets a reading of the theory begin first. If one is running when it ends, the
    // title is not said, since starting it would break off the reading.
    co_yield WaitForSeconds{0.5f};
    if (!_isTheoryAudioPlaying && !_isDestroyed) {
        Play(_voiceManager->GetTheorySelectedAudioClip(title));
    }
}

void ScreenReader::MarkdownBindingOnWikiDownloaded(const Helpers::Ploma::WikiDownloadEventArgs& article) {
    if (article.Text.empty()) {
        return;
    }
    // Stored even when empty, and an empty name turns off the matching of buttons with the theory
    // in Play.
    _currentTheoryName = article.Name;
    if (!article.Name.empty()) {
        _voiceManager->ProcessTheorySelected(article.Name);
    }
    std::string slug = article.Url;
    const Ptr<Interfaces::IEngine> engine = _engine;
    const auto setup = engine ? engine->GetSetup() : nullptr;
    const auto server = setup ? setup->GetServer() : nullptr;
    const auto api = server ? server->GetServerAPI(Model::Enums::Api::Wiki) : nullptr;
    if (api && api->Path) {
        // Keeps what follows the wiki path. With the address "x/wiki/acid" and the path "wiki/"
        // the match is at 2 and the path is 5 long, so the text from 7 on, "acid", is the slug.
        // Without a match the whole address serves as the slug.
        if (const size_t at = article.Url.find(*api->Path); at != std::string::npos) {
            slug = article.Url.substr(at + api->Path->size());
        }
    }
    // The audio may be ready long after this call, so the callback holds the reader weakly and
    // carries its own copy of the slug. It starts nothing if the reader is gone or torn down.
    const Weak<ScreenReader> self = this;
    _voiceManager->ProcessTheory(slug, article.Title, article.Text, [self, slug] {
        if (const Ptr<ScreenReader> reader = self; reader && !reader->_isDestroyed && reader->_engine) {
            reader->_engine->StartCoroutine(reader->PlayTheoryAfterDelay(slug, 1));
        }
    });
}

Routine ScreenReader::PlayTheoryAfterDelay(std::string slug, float delay) {
    co_yield WaitForSeconds{delay};
    co_yield PlayTheoryParagraphs(slug);
}

// Reads a theory aloud paragraph by paragraph, waiting for clips that are not ready yet. The voice
// manager moves index on and sets it to -1 at the end. Storing the slug first also makes a running
// reading of another theory leave its loop.
Routine ScreenReader::PlayTheoryParagraphs(std::string slug) {
    _currentTheorySlug = slug;
    _playedTheoryAudios.clear();
    int index = 0;
    _isTheoryAudioPlaying = true;
    while (!_isDestroyed) {
        const int taken = index;
        const Clip clip = _voiceManager->GetTheoryPhraseAudioClip(slug, index);
        if (!clip && index != -1) {
            // No clip yet, but not the end either: the index is put back, so the same paragraph is
            // tried again in the next frame and none is skipped.
            index = taken;
            co_yield NextFrame;
        } else if (clip) {
            if (taken == 0) {
                _isListeningToTheory = true;
            }
            // Must come before Play, which raises AudioPlaying at once. A paragraph missing from
            // this list would be taken by OnAudioPlaying for a foreign clip and would end its own
            // reading.
            _playedTheoryAudios.push_back(clip);
            Play(clip);
            while (IsPlaying()) {
                co_yield NextFrame;
            }
        }
        // Tested after the clip has finished, so a last paragraph that comes together with -1 is
        // still heard in full.
        if (!_isTheoryAudioPlaying || index == -1 || _currentTheorySlug != slug) {
            break;
        }
    }
    _isTheoryAudioPlaying = false;
    _isListeningToTheory = false;
}

void ScreenReader::OnAudioPlaying(Interfaces::IAudioClip& clip) {
    if (!_isListeningToTheory) {
        return;
    }
    // A clip that is not one of the theory's own paragraphs means that the learner has moved on.
    // Clearing the flags makes PlayTheoryParagraphs leave its loop.
    if (std::ranges::none_of(_playedTheoryAudios, [&clip](const Clip& played) { return played.Get() == &clip; })) {
        _isTheoryAudioPlaying = false;
        _isListeningToTheory = false;
    }
}

void ScreenReader::OnIsViewingImageChangedHandler(Core::DependencyObject& sender,
                                                  const Core::DependencyPropertyChangedEventArgs& change) {
    // Speaks only when viewing begins; the change back to false is ignored.
    if (!change.NewValue.As<bool>()) {
        return;
    }
    // Where the image comes from depends on the sender: a dialogue names it by id, a viewer has it
    // as its current item, and for a markdown text the first of its images is taken. If none is
    // found, nothing is said.
    Ptr<ViewModels::Image> image;
    if (const auto dialogue = Cast<ViewModels::GUI::GUIDialogue>(&sender)) {
        const auto images = _engine->GetImages();
        image = images ? images->GetItem(dialogue->GetImageId()) : nullptr;
    } else if (const auto viewer = Cast<ViewModels::GUI::GUIImageViewer>(&sender)) {
        image = Cast<ViewModels::Image>(viewer->GetCurrentItem());
    } else if (const auto document = Cast<ViewModels::GUI::GUIMarkdown>(&sender)) {
        const auto images = document->GetImages();
        image = images && images->GetCount() > 0 ? images->GetItem(0) : nullptr;
    }
    if (image) {
        _engine->StartCoroutine(PlayImageTexts(image->GetTitle(), image->GetAltText()));
    }
}

Routine ScreenReader::PlayImageTexts(std::string title, std::string altText) {
    if (!title.empty()) {
        if (const Clip clip = _voiceManager->GetOtherButtonPhraseAudioClip(title)) {
            Play(clip);
            _isImageTextsPlaying = true;
        }
        // Waits even when the title had no clip, so that the alternative text does not cut off
        // other sound that is still running.
        while (IsPlaying()) {
            co_yield NextFrame;
        }
    }
    if (altText.empty() || _isDestroyed) {
        _isImageTextsPlaying = false;
        co_return;
    }
    if (const Clip clip = _voiceManager->GetOtherButtonPhraseAudioClip(altText)) {
        _isImageTextsPlaying = false;
        Play(clip);
        _isImageTextsPlaying = true;
    }
    while (IsPlaying()) {
        co_yield NextFrame;
    }
    _isImageTextsPlaying = false;
}

// Placeholders

void ScreenReader::OnItemPickup(Placeholder& /*placeholder*/, ElementEventArgs& args) {
    // The three placeholder handlers go straight to Play. They neither stop what is running first
    // nor await words, so a phrase without a ready clip is simply not heard.
    if (const Ptr<ViewModels::Element> element = args.Element; element && !_isDestroyed) {
        Play(_voiceManager->GetPickupPhraseAudioClip(*element));
    }
}

void ScreenReader::OnItemDropped(Placeholder& /*placeholder*/, ElementEventArgs& args) {
    if (const Ptr<ViewModels::Element> element = args.Element; element && !_isDestroyed) {
        Play(_voiceManager->GetDropoffPhraseAudioClip(*element));
    }
}

void ScreenReader::OnItemTrashed(Placeholder& /*placeholder*/, ElementEventArgs& args) {
    if (const Ptr<ViewModels::Element> element = args.Element; element && !_isDestroyed) {
        Play(_voiceManager->GetTrashPhraseAudioClip(*element));
    }
}

// Callers must pass only placeholders that are not registered yet, or the handlers would be
// attached twice and each event would speak twice.
void ScreenReader::RegisterPlaceholders(const std::vector<Ptr<Placeholder>>& placeholders) {
    for (const auto& placeholder : placeholders) {
        placeholder->ItemPickup += {this, &ScreenReader::OnItemPickup};
        placeholder->ItemDropped += {this, &ScreenReader::OnItemDropped};
        placeholder->ItemTrashed += {this, &ScreenReader::OnItemTrashed};
        WatchWords(*placeholder, true);
        _registeredPlaceholders.emplace_back(placeholder);
    }
    _voiceManager->ProcessPlaceholders(placeholders);
}

void ScreenReader::PlaceholdersOnChanged() {
    const Ptr<Interfaces::IEngine> engine = _engine;
    const auto placeholders = engine && !_isDestroyed ? engine->GetPlaceholders() : nullptr;
    if (!placeholders) {
        return;
    }
    std::vector<Ptr<Placeholder>> added;
    for (const auto& placeholder : placeholders->ToVector()) {
        // Only additions are acted on. With A and B registered and B and C now in the collection,
        // C is registered, while A keeps its handlers until the tear-down if it still exists.
        if (std::ranges::none_of(_registeredPlaceholders,
                                 [&](const Weak<Placeholder>& entry) { return entry == placeholder; })) {
            added.push_back(placeholder);
        }
    }
    RegisterPlaceholders(added);
}

// Read-out texts and wikis

std::vector<Ptr<ViewModels::Actions::ReadOutText>> ScreenReader::ReadOutTexts() const {
    std::vector<Ptr<ViewModels::Actions::ReadOutText>> texts;
    if (const Ptr<Interfaces::IEngine> engine = _engine) {
        for (const Ptr<ViewModels::Actions::ReadOutText> text : engine->GetReadOutTexts()) {
            if (text) {
                texts.push_back(text);
            }
        }
    }
    return texts;
}

void ScreenReader::OnMissionChanging(Ptr<ViewModels::Mission> /*oldMission*/, Ptr<ViewModels::Mission> /*newMission*/) {
    if (!_isDestroyed) {
        // The whole list is gathered and handed over again at each mission change, whichever
        // missions are involved.
        _voiceManager->ProcessReadOutTexts(ReadOutTexts());
    }
}

void ScreenReader::OnWikiDocumentDownloaded(const std::string& slug, const std::string& name,
                                            const XmlDocument& document) {
    // A document that arrives after the tear-down reaches nothing.
    if (_isDestroyed) {
        return;
    }
    const Kit::XmlElement& root = document.GetRoot();
    const std::string title = root.GetAttribute("title");
    const Kit::XmlElement* content = root.FindElement("Content");
    const Kit::XmlElement* html = content ? content->FindElement("HTML") : nullptr;
    if (!html) {
        return;
    }
    std::string text;
    // Only text directly inside the HTML element is gathered. Text "a", a child element and text
    // "d" give "ad", and whatever the child contains is left out.
    for (const auto& node : html->GetNodes()) {
        if (node->IsText()) {
            text += static_cast<const Kit::XmlText&>(*node).Value;
        }
    }
    _voiceManager->ProcessTheorySelected(name);
    // No callback is given, so the audio is prepared without being read aloud, unlike for a page
    // opened through MarkdownBindingOnWikiDownloaded.
    _voiceManager->ProcessTheory(slug, title, text, nullptr);
}

// False means that there is no clip, and then onFinish is not called, so the caller has to go on
// by itself. True means that onFinish follows once the source is silent, even if Play dropped the
// clip because the lab was speaking.
bool ScreenReader::PlayReadOutText(ViewModels::Actions::ReadOutText& readOutText, const Callback& onFinish) {
    const std::string text = readOutText.GetText();
    // The text was registered as it is spoken; looked up as written it would miss whenever the two differ.
    const std::string spoken = ScreenReaderVoiceManager::PreProcessPhrase(text).value_or("");
    const Clip clip = _voiceManager->GetPhraseAudioClip(spoken, "Text '" + text + "' doesn't have audio.");
    if (!clip) {
        return false;
    }
    Play(clip);
    _engine->StartCoroutine(WaitForReadOut(onFinish));
    return true;
}

// Waits for the audio source and not for one clip, so another clip that takes over without a gap
// delays the callback as well. The callback is taken by value because the coroutine outlives the
// call that started it, and it may be empty.
Routine ScreenReader::WaitForReadOut(Callback onFinish) {
    while (IsPlaying()) {
        co_yield NextFrame;
    }
    if (onFinish) {
        onFinish();
    }
}

} // namespace Zemra::Zarar::Accessibility
