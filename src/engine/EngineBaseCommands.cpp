// The notifications of the engine root, and what the GUI and the scripts ask of it.
#include "engine/EngineBase.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/Navigation.h"
#include "engine/managers/PopupManager.h"
#include "engine/services/IEngineHost.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/AudioExtensions.h"
#include "foundation/scheduling/Command.h"
#include "foundation/values/ParsingHelper.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "model/media/MediaModels.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/core/UIWidget.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/progress/ProgressActions.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/library/Wiki.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/quizzes/TextCollections.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Core {

namespace {

using NotificationKind = Model::Enums::Notification;

// IncreaseTime passes this to the clock for a lapse of whatever length; the number of hours
// changes only the minutes.
constexpr double FastForwardMultiplier = 10;
constexpr float InterSceneFadeSeconds = 2;

/// For draws that must not disturb a replay.
struct SeedlessRandomizer {
    // Seeded from the system's random device as the object is constructed, so its numbers follow
    // no seed that a replay could set again.
    std::mt19937 Generator{std::random_device()()};
};

bool IsRecordedInPlayHistory(NotificationKind notification) {
    using enum NotificationKind;
    // A kind that is not listed here is still logged in debug mode and still reaches Notification;
    // it only leaves no trace in the play history.
    constexpr std::array Recorded{AnimationEnded, ShowMessage, HideMessage, ShowConversation, MediaAnimationStarted};
    return std::ranges::count(Recorded, notification) > 0;
}

// Null means either that there is no default host or that the host has no such audio, so callers
// need a single check for both.
Ptr<Kelvo::AudioSource> FindInterSceneAudio() {
    const auto host = Interfaces::IEngineHost::GetDefault();
    return host ? host->GetInterSceneAudio() : nullptr;
}

} // namespace

void EngineBase::InitializeCommands() {
    _setVisibleCommand = Command::Create<std::string>({this, &EngineBase::SetVisible});
    // ZoomOut takes a parameter with a default, which a member pointer would not carry, hence the
    // lambda. CanZoomOut is handed over as the command's condition, and ZoomOut tests it again
    // because BackButtonPressed calls it directly.
    _zoomOutCommand = Command::Create({this, [this] { ZoomOut(); }}, {this, &EngineBase::CanZoomOut});
    _toggleSoundCommand = Command::Create({this, &EngineBase::ToggleSound});
    _toggleMusicCommand = Command::Create({this, &EngineBase::ToggleMusic});
    _toggleVoiceCommand = Command::Create({this, &EngineBase::ToggleVoice});
    _exitGameCommand = Command::Create({this, [] { ViewModels::Actions::ExitGame::ExitSimulation(); }});
    _repeatHomeTabCommand = Command::Create<std::string>({this, &EngineBase::RepeatKivtabHomeTab});
}

// The order matters: the history is written first, then the properties are set, and Notification
// comes last, so whoever it reaches already finds the new message and the new last notification in
// place.
void EngineBase::BroadcastNotification(NotificationKind notification, const std::string& parameter) {
    if (_setup->IsDebugMode()) {
        DebugHelper::LogFormat(LogCategory::General, R"(OnNotification "{0}" param "{1}")", notification, parameter);
    }
    if (IsRecordedInPlayHistory(notification)) {
        _playHistoryRecorder->RecordNotification(notification, parameter);
    }

    // A message is kept in two forms: the raw parameter as the last shown message, and the
    // formatted text in the list of broadcasted messages. The recorder above has received the raw
    // one.
    if (notification == NotificationKind::ShowMessage) {
        const std::string formatted = FormatMediaMessage(parameter);
        Set(LastShowMessageNotificationProperty, parameter);
        // The list is made with the first message, so until then readers of the property have to
        // expect null.
        if (!GetBroadcastedMessages()) {
            Set(BroadcastedMessagesProperty, Make<ViewModels::Collections::MessageCollection>());
        }
        GetBroadcastedMessages()->Add(formatted);
        Set(LastMediaAnimationNotificationProperty, notification);
    } else if (notification == NotificationKind::AnimationEnded ||
               notification == NotificationKind::MediaAnimationStarted) {
        // HideMessage, ShowConversation and the other kinds leave the last media or animation
        // notification as it was.
        Set(LastMediaAnimationNotificationProperty, notification);
    }
    Notification(notification, parameter);
}

void EngineBase::ResetLastNotification() {
    // Only the raw text of the last message is cleared; the list of broadcasted messages and the
    // last media or animation notification stay.
    SetValueAnyType(LastShowMessageNotificationProperty, {});
}

void EngineBase::CalculateDialogueModeState() {
    using enum Model::Enums::DialogueMode;
    // Listening needs all four conditions: a player, free look, voice switched on in the audio
    // center and a voice manager that is enabled. Without a player the test stops at once and the
    // mode is Reading.
    const bool isListening =
        GetPlayer() && GetPlayer()->IsFreeLook() && GetAudioCenter()->IsVoiceEnabled() && _voiceManager->IsEnabled();
    SetProtected(DialogueModeProperty, isListening ? Listening : Reading);
}

// Draws a number until the lookup holds no such id. The id is not reserved here; it counts as
// taken only once something is registered under it.
std::string EngineBase::GenerateUniqueId(const std::string& startsWith) {
    // Both bounds are inclusive, so the largest number drawn is one less than the maximum of int.
    std::uniform_int_distribution<int> numbers(0, std::numeric_limits<int>::max() - 1);
    std::string id;
    do {
        id = startsWith + std::to_string(numbers(Global<SeedlessRandomizer>().Generator));
    } while (GetLookup()->ContainsKey(id));
    return id;
}

std::string EngineBase::GenerateUniqueGameObjectName(const std::string& prefix) {
    // Takes the lowest free number, filling gaps: with "Drop1" and "Drop3" in the scene, the
    // prefix "Drop" gives "Drop2". Nothing is reserved, so two calls with no object created
    // between them return the same name.
    for (int number = 1;; ++number) {
        if (std::string name = prefix + std::to_string(number); !Kelvo::GameObject::Find(name)) {
            return name;
        }
    }
}

void EngineBase::ToggleSound() {
    GetAudioCenter()->SetIsSoundEnabled(!GetAudioCenter()->IsSoundEnabled());
}

void EngineBase::ToggleMusic() {
    GetAudioCenter()->SetIsMusicEnabled(!GetAudioCenter()->IsMusicEnabled());
}

void EngineBase::ToggleVoice() {
    GetAudioCenter()->SetIsVoiceEnabled(!GetAudioCenter()->IsVoiceEnabled());
}

void EngineBase::PlayInterSceneAudio() {
    // Audio that is already playing is left alone, so repeated calls do not start it over.
    if (const auto source = FindInterSceneAudio(); source && !source->IsPlaying()) {
        source->Play();
    }
}

void EngineBase::StopInterSceneAudio() {
    if (const auto source = FindInterSceneAudio()) {
        // The call returns without waiting for the fade, which goes on as FixedTick updates the
        // coroutine manager and therefore stands still while the lab is frozen.
        StartCoroutine(Helpers::Extensions::KelvoExtensions::FadeOut(*source, InterSceneFadeSeconds));
    }
}

// Takes an id and a truth value in one string: "Beaker1,true" sets IsVisible of the object
// "Beaker1" to true. Parts after the second are ignored, and fewer than two throw.
void EngineBase::SetVisible(const std::string& param) {
    const std::vector<std::string> parts = Text::Split(param, ',');
    if (parts.size() < 2) {
        throw FormatException("SetVisible takes an id and a truth value, not \"{0}\".", param);
    }
    const bool isVisible = Helpers::ParsingHelper::Parse<bool>(parts[1]);
    const Ptr<DependencyObject> target = GetLookup()->Find(parts[0]);
    // An unknown id is passed over in silence, whereas an object that lacks the property is logged
    // as an error below.
    if (!target) {
        return;
    }
    // The property is looked up by name, so the target may be of any type that has one called
    // IsVisible.
    if (const DependencyProperty* property = target->FindProperty("IsVisible")) {
        target->SetValueAnyType(*property, isVisible);
    } else {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              Format("SetVisible: Cannot find property IsVisible in {0}", parts[0]),
                              Exception("Cannot find property"));
    }
}

// Moving hands block the step back until they come to rest; a missing player counts as hands at
// rest.
bool EngineBase::CanZoomOut() const {
    return !IsPlayerHandsAnimating() && _navigation->CanStepBack();
}

void EngineBase::ZoomOut(bool isRecordToPlayHistory) {
    // The request is recorded before it is tested, so the history also holds those that moved
    // nothing.
    if (isRecordToPlayHistory) {
        _playHistoryRecorder->RecordRightClickZoomOut();
    }
    if (CanZoomOut() && GetScenes()->GetCurrentScene()) {
        _focusManager->SwitchFocusToParent();
    }
}

void EngineBase::BackButtonPressed() {
    // Stepping back goes before shrinking. If a step back is possible but the hands are still
    // moving, the press is recorded, ZoomOut changes nothing, and the loop below is not reached.
    if (_navigation->CanStepBack() && !_popupManager->IsAnyFullScreenPopup()) {
        ZoomOut(true);
        return;
    }
    // Reached when there is nowhere to step back to or a full-screen popup is open. Each enlarged
    // hand is recorded and shrunk on its own.
    for (const auto hand : *GetPlayer()->GetHands()) {
        if (hand->IsKivtabEnlarged()) {
            _playHistoryRecorder->RecordRightClickShrinkKivtab();
            hand->ShrinkKivtabByUserInput();
        }
    }
}

void EngineBase::RepeatKivtabHomeTab(const std::string& sentence) {
    const auto dialogue = GetLookup()->GetValue<ViewModels::GUI::GUIDialogue>("Conversation_Kivtab");
    // With the dialogue visible, the conversation's own sentence is repeated, in its voice, if no
    // option has been chosen yet or no sentence was given. Otherwise a given sentence is repeated
    // with an empty voice id. A hidden dialogue and an empty sentence together do nothing.
    if (dialogue->IsVisibleInHierarchy() && (dialogue->GetLastChosenOption().empty() || sentence.empty())) {
        const auto conversation = _conversationManager->GetConversation(dialogue->GetConversationId());
        _voiceManager->RepeatPhrase(conversation->GetSentence(), conversation->GetVoiceId());
    } else if (!sentence.empty()) {
        _voiceManager->RepeatPhrase(sentence, {});
    }
}

void EngineBase::HideGlow(const std::string& glowObjectId) {
    if (const auto glow = Kelvo::GameObject::Find(glowObjectId)) {
        // Only the widget component is disabled; the game object itself is not touched.
        glow->GetComponent<Kelvo::UIWidget>()->SetEnabled(false);
    }
}

void EngineBase::IncreaseTime(int hours) {
    GetTime()->SetTimeLapseMultiplier(FastForwardMultiplier);
    // Hours become minutes: 3 gives 180.
    GetTime()->SetTimeLapseMinutes(hours * 60.0);
}

// Unlocking is repeatable: the language code is trimmed first and case is ignored, so a slug that
// differs from an existing wiki only in these returns early.
void EngineBase::UnlockWiki(const std::string& slug) {
    const std::string plainSlug = Helpers::LocalizationHelper::TrimLanguageCode(slug);
    if (GetWikis()->AnyItem([&](auto wiki) { return Text::EqualsIgnoreCase(wiki->GetSlug(), plainSlug); })) {
        return;
    }
    const auto model = Make<Model::WikiModel>();
    // The id has the form that GetWiki builds for its search, so the two must change together.
    model->SetId(std::string(ViewModels::Wiki::Prefix) + plainSlug);
    model->Slug = plainSlug;
    const auto wiki = Make<ViewModels::Wiki>(*model, GetWikis());
    // The wikis are activated together in EngineBase::Activate; one made here on demand has to be
    // activated by hand.
    wiki->Activate();
}

Ptr<ViewModels::Wiki> EngineBase::GetWiki(const std::string& slug) const {
    // The slug is used as given, without the trimming done in UnlockWiki, so it has to come
    // without its language code.
    return GetWikis()->GetItem(std::string(ViewModels::Wiki::Prefix) + slug);
}

bool EngineBase::IsPlayerHandsAnimating() const {
    return GetPlayer() && GetPlayer()->IsHandsAnimating();
}

// This and the methods below need a player to exist, while IsPlayerHandsAnimating also answers
// without one.
Ptr<ViewModels::Element> EngineBase::GetPlayerHoldingElement(Model::HandType hand) const {
    return GetPlayer()->GetHoldingElement(hand);
}

void EngineBase::SetPlayerHoveredItem(Ptr<ViewModels::Element> item) {
    GetPlayer()->SetHoveredItem(item);
}

void EngineBase::SubscribeToPlayerHoldingElementsOnChanged(const Tirnel::OnChangeDelegate& action) {
    GetPlayer()->GetHoldingElements()->OnChanged += action;
}

void EngineBase::UnsubscribeFromPlayerHoldingElementsOnChanged(const Tirnel::OnChangeDelegate& action) {
    // Pass the same delegate that was subscribed. It is taken off the collection of the player
    // present at this moment.
    GetPlayer()->GetHoldingElements()->OnChanged -= action;
}

} // namespace Zemra::Zarar::Core
