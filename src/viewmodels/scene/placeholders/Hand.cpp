/*
 * Raises and lowers the tablet that a player's hand holds, and turns the states of any held
 * element into gestures. While an active hand holds a tablet, that tablet is prepared: handlers on
 * its click, its dialogues and the engine's dialogue mode all write IsKivtabEnlarged, and the
 * change handler of that property carries the effects out to popups, media, focus and analytics.
 * Preparing and unpreparing are paired through `_preparedKivtab` and walk the same cached
 * dialogues, so the cache has to stay that of the old tablet until its handlers are off. Gestures
 * take a separate path, from a change of the held element's active states to CurrentGesture and
 * its playback event.
 */
#include "viewmodels/scene/placeholders/Hand.h"

#include "engine/EngineBase.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/Navigation.h"
#include "engine/managers/PopupManager.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "model/scene/PlaceholderModels.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/media/IMediaManager.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/states/State.h"

namespace Zemra::Zarar::ViewModels {
namespace {

/// A line that is spoken and goes on by itself needs no tablet.
bool IsOnlyHeard(const GUI::GUIDialogue& dialogue) {
    namespace Strings = Helpers::Extensions::StringExtensions;
    const std::string sentence = dialogue.GetSentence();
    // Each test has to pass. An auto-continuing line with audio still needs the tablet when its
    // sentence names an image file, and so does the same line in any mode but Listening.
    return dialogue.IsConversationAutoContinue() && !Strings::ContainsImageFile(sentence) &&
           !Strings::ContainsVideoClip(sentence) && dialogue.HasAudioClip() &&
           dialogue.GetEngineRoot()->GetDialogueMode() == Model::Enums::DialogueMode::Listening;
}

// Takes the tablet as an argument because a tablet that is being let go is no longer the hand's
// current element. Null, or an element without screens, gives null.
Ptr<GUI::GUIScreen> KivtabGuiScreenOf(Ptr<Element> kivtab) {
    const std::vector<Ptr<Screen>> screens = kivtab ? kivtab->GetUIScreens() : std::vector<Ptr<Screen>>();
    return screens.empty() ? nullptr : screens.front()->GetGUIScreen();
}

} // namespace

const Property<Model::HandType> Hand::HandTypeProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
// Changing this has effects in the lab only while a tablet is prepared, since PrepareKivtab
// attaches the handler that applies it.
const Property<bool> Hand::IsKivtabEnlargedProperty;
const Property<bool> Hand::HasVisibleGuiDialogueProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<std::string> Hand::CurrentGestureProperty{{.Flags = Flag::Internal}};
const Property<bool> Hand::IsKivtabHintActiveProperty{{.Flags = Flag::NonPersistent}};

void Hand::Describe(TypeBuilder<Hand>& type) {
    type.Property("HandType", HandTypeProperty)
        .Property("IsKivtabEnlarged", IsKivtabEnlargedProperty)
        .Property("HasVisibleGuiDialogue", HasVisibleGuiDialogueProperty)
        .Property("CurrentGesture", CurrentGestureProperty)
        .Property("IsKivtabHintActive", IsKivtabHintActiveProperty)
        .Member("ShrinkKivtabCommand", &Hand::_shrinkKivtabCommand)
        .Member("IsHoldingKivtab", &Hand::IsHoldingKivtab)
        .Member("KivtabGuiScreen", &Hand::GetKivtabGuiScreen)
        .Member("OppositeHand", &Hand::GetOppositeHand);
}

void Hand::Init(Model::HandModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _player = Cast<Player>(parent);
    _shrinkKivtabCommand = Core::Command::Create({this, &Hand::ShrinkKivtabByUserInput});
}

void Hand::OnLoad() {
    Super::OnLoad();
    // Placeholder::Init may have set the element before there was a handler, so the immediate call
    // lets the hand catch up with it.
    AddHandlerAndInvokeOnce(CurrentElementProperty, {this, &Hand::OnHeldElementChanged});
}

// By now the current element is the new one, so whatever concerns the old tablet has to go through
// `oldElement`.
void Hand::OnHeldElementChanged(Ptr<Element> oldElement, Ptr<Element> newElement) {
    FollowStatesOf(oldElement, newElement);
    if (oldElement && oldElement == _preparedKivtab) {
        LetGoOfKivtab(*oldElement);
    }
    // The handlers of a tablet that is still prepared hang on the cached dialogues; clearing the
    // cache here would lose track of them for UnprepareKivtab.
    if (_preparedKivtab) {
        return;
    }
    // The dialogues are those of what the hand holds now.
    ClearCachedGUIDialogues();
    if (IsActive() && IsHoldingKivtab()) {
        PrepareKivtab();
    }
}

/// A tablet that left the hand while it was up would go on blocking the lab, and could not be picked up again.
void Hand::LetGoOfKivtab(Element& kivtab) {
    // This goes first because it takes off the handler of IsKivtabEnlarged. Otherwise setting the
    // property below would apply the lowering to the element that the hand holds now, instead of
    // the one that left.
    UnprepareKivtab();
    if (IsKivtabEnlarged()) {
        Set(IsKivtabEnlargedProperty, false);
        ApplyKivtabState(false, kivtab);
    }
    // Lowering leaves the tablet unclickable on a headset, and that must not follow it out of the
    // hand.
    kivtab.SetIsClickable(true);
    _isKivtabAlwaysEnlarged = false;
}

void Hand::Activate() {
    // The base returns early on the same test; without it here, a tablet would be prepared in a
    // hand that did not become active.
    if (IsAwaitingItsState()) {
        return;
    }
    Super::Activate();
    PrepareKivtab();
}

void Hand::Deactivate() {
    // IsKivtabEnlarged keeps its value, so a tablet that was up is raised again when the hand next
    // activates and prepares it.
    UnprepareKivtab();
    Super::Deactivate();
}

std::string Hand::GetRestPlace() const {
    return GetModel<Model::HandModel>().RestPlace.value_or("");
}

void Hand::SetRestPlace(const std::string& place) {
    // An empty place is stored as no value, which GetRestPlace reads back as an empty string.
    GetModel<Model::HandModel>().RestPlace = place.empty() ? OptionalText() : OptionalText(place);
}

std::string Hand::GetRestPlacement() const {
    return GetModel<Model::HandModel>().RestPlacement.value_or("");
}

void Hand::SetRestPlacement(const std::string& placement) {
    GetModel<Model::HandModel>().RestPlacement = placement.empty() ? OptionalText() : OptionalText(placement);
}

bool Hand::IsHoldingKivtab() const {
    // A hand whose parent is not a Player holds no tablet as far as this test goes.
    return _player && _player->IsKivtab(GetCurrentElement());
}

Ptr<GUI::GUIScreen> Hand::GetKivtabGuiScreen() const {
    return KivtabGuiScreenOf(GetCurrentElement());
}

// Needs a Player as parent. The secondary hand gets the right one, and a hand of any other type
// gets the left one.
Ptr<Hand> Hand::GetOppositeHand() const {
    return GetHandType() == Model::HandType::Secondary ? _player->GetRightHand() : _player->GetLeftHand();
}

std::vector<Ptr<GUI::GUIDialogue>> Hand::GetCachedGUIDialogues() {
    // An element without dialogues caches an empty list and is not searched again, while an empty
    // hand caches nothing.
    if (!_cachedGUIDialogues && GetCurrentElement()) {
        const std::vector<Ptr<GUI::GUIDialogue>> found = GetGuiDialogues(*GetCurrentElement());
        _cachedGUIDialogues.emplace(found.begin(), found.end());
    }
    std::vector<Ptr<GUI::GUIDialogue>> dialogues;
    if (_cachedGUIDialogues) {
        // The cache holds weak references, so dialogues that are gone by now are left out. Callers
        // get a list of their own, which stays whole if the cache is cleared while they walk it.
        std::ranges::copy_if(*_cachedGUIDialogues, std::back_inserter(dialogues),
                             [](const auto& dialogue) { return static_cast<bool>(dialogue); });
    }
    return dialogues;
}

void Hand::PrepareKivtab() {
    // A tablet that the hand makes from its item while it activates arrives prepared already; a second set of
    // handlers would outlive the tablet's leaving and raise a tablet that the hand no longer holds.
    if (!IsHoldingKivtab() || _preparedKivtab) {
        return;
    }
    _preparedKivtab = GetCurrentElement();
    _preparedKivtab->SetAllowTrashing(false);
    _preparedKivtab->FollowClick({this, &Hand::OnClickKivtab});
    for (const Ptr<GUI::GUIDialogue> dialogue : GetCachedGUIDialogues()) {
        dialogue->ConversationUpdated += {this, &Hand::OnConversationUpdated};
        dialogue->Closed += {this, &Hand::OnDialogueClosed};
    }
    GetEngineRoot()->AddHandler(Core::EngineBase::DialogueModeProperty, {this, &Hand::OnDialogueModeChanged});
    AddHandler(IsKivtabEnlargedProperty, {this, &Hand::OnIsKivtabEnlargedChanged});
    // A property that is true already would raise no change, so the handler is run once for the
    // present value. For a lowered tablet this sets whether it can be clicked.
    InvokePropertyChangedHandlersOnce(IsKivtabEnlargedProperty);
}

void Hand::UnprepareKivtab() {
    RemoveHandler(IsKivtabEnlargedProperty, {this, &Hand::OnIsKivtabEnlargedChanged});
    GetEngineRoot()->RemoveHandler(Core::EngineBase::DialogueModeProperty, {this, &Hand::OnDialogueModeChanged});
    // Without a prepared tablet there are no dialogue handlers to take off, and the cache is not
    // touched.
    if (const Ptr<Element> kivtab = std::exchange(_preparedKivtab, nullptr)) {
        kivtab->Click -= {this, &Hand::OnClickKivtab};
        for (const Ptr<GUI::GUIDialogue> dialogue : GetCachedGUIDialogues()) {
            dialogue->ConversationUpdated.RemoveAllOf(*this);
            dialogue->Closed.RemoveAllOf(*this);
        }
    }
}

void Hand::OnClickKivtab() {
    // The same click may have taken the tablet into the other hand; this one must not keep it raised for later.
    if (!_preparedKivtab) {
        return;
    }
    SetIsKivtabEnlarged(true);
    // A closing dialogue lowers the tablet but leaves this flag, so the next conversation update
    // raises it again, even for a line that is only heard. Shrinking by the learner or leaving the
    // hand ends that.
    _isKivtabAlwaysEnlarged = true;
}

void Hand::OnConversationUpdated(GUI::GUIDialogue& dialogue) {
    // This lowers as well as raises: without a click by the learner, a spoken line that follows a
    // written one takes the tablet down.
    SetIsKivtabEnlarged(_isKivtabAlwaysEnlarged || !IsOnlyHeard(dialogue));
}

// Only the change to Reading acts, and only with a conversation under way. Changing back leaves
// the tablet as it is.
void Hand::OnDialogueModeChanged() {
    const auto hasConversation = [](Ptr<GUI::GUIDialogue> dialogue) { return !dialogue->GetConversationId().empty(); };
    if (GetEngineRoot()->GetDialogueMode() == Model::Enums::DialogueMode::Reading &&
        std::ranges::any_of(GetCachedGUIDialogues(), hasConversation)) {
        SetIsKivtabEnlarged(true);
    }
}

void Hand::ShrinkKivtab() {
    const auto mustBeAnswered = [](Ptr<GUI::GUIDialogue> dialogue) {
        return dialogue->IsVisible() && !dialogue->GetExploreButton();
    };
    // A visible dialogue without an explore button keeps the tablet up. With no dialogues at all
    // the test holds, and the tablet goes down.
    if (std::ranges::none_of(GetCachedGUIDialogues(), mustBeAnswered)) {
        SetIsKivtabEnlarged(false);
    }
}

void Hand::ShrinkKivtabByUserInput() {
    ShrinkKivtab();
    // The flag goes even when a dialogue has just kept the tablet up, so a later line that is only
    // heard can lower it.
    _isKivtabAlwaysEnlarged = false;
}

void Hand::OnIsKivtabEnlargedChanged(bool isEnlarged) {
    ApplyKivtabState(isEnlarged, GetCurrentElement());
}

void Hand::ApplyKivtabState(bool isEnlarged, Ptr<Element> kivtab) {
    const Ptr<IEngine> engine = GetEngineRoot();
    engine->GetNavigation()->RefreshThreeSixtyButtonVisibility();
    if (const auto media = engine->GetMediaCenter(); media->IsShowMedia() && media->GetMediaManager()) {
        media->GetMediaManager()->ToggleMouseLook(!isEnlarged);
    }
    if (kivtab) {
        // The GUI of a raised tablet takes the input, and on a headset it always does.
        kivtab->SetIsClickable(!isEnlarged && !engine->GetSetup()->IsOVRMode());
    }
    if (isEnlarged) {
        OnKivtabRaised();
    } else {
        OnKivtabLowered(kivtab);
    }
}

void Hand::OnKivtabRaised() {
    // The popup is entered under the hand's own id, and OnKivtabLowered must use the same id to
    // take it back.
    GetEngineRoot()->GetPopupManager()->SetFullScreenPopupVisible(GetId(), true);
    for (const Ptr<GUI::GUIDialogue> dialogue : GetCachedGUIDialogues()) {
        dialogue->OpenExplorableConversation();
    }
    if (const Ptr<GUI::GUIScreen> screen = GetKivtabGuiScreen()) {
        SendKivtabUiModeEvent();
        // PrepareKivtab can run this for a tablet that is up already; removing the handler first
        // keeps it to one subscription, and so to one signal for each page shown.
        screen->ScreenPageShown -= {this, &Hand::OnKivtabPageShown};
        screen->ScreenPageShown += {this, &Hand::OnKivtabPageShown};
    }
    GetEngineRoot()->GetFocusManager()->ExitExamineMode();
    if (const Ptr<Element> held = GetCurrentElement()) {
        held->SetEmphasisDuration(0);
        SetIsKivtabHintActive(false);
    }
}

void Hand::OnKivtabLowered(Ptr<Element> kivtab) {
    const Ptr<IEngine> engine = GetEngineRoot();
    engine->GetPopupManager()->SetFullScreenPopupVisible(GetId(), false);
    // The screen comes from the tablet passed in, as the hand may hold something else or nothing
    // by now.
    if (const Ptr<GUI::GUIScreen> screen = KivtabGuiScreenOf(kivtab)) {
        engine->GetAnalyticsManager()->GetSimState()->SendSceneUiFocusSignal(
            engine->GetScenes()->GetCurrentScene(), Cast<Element>(engine->GetFocusManager()->GetFocusedObject()));
        screen->ScreenPageShown -= {this, &Hand::OnKivtabPageShown};
    }
}

void Hand::SendKivtabUiModeEvent() const {
    std::string pageId;
    // The caller has made sure that there is a screen. Without pages, or with none visible, the
    // signal still goes out, with an empty id.
    if (const auto pages = GetKivtabGuiScreen()->GetGUIPages()) {
        const auto page =
            std::find_if(pages->begin(), pages->end(), [](auto candidate) { return candidate->IsVisible(); });
        if (page != pages->end()) {
            pageId = (*page)->GetId();
        }
    }
    OnKivtabPageShown(pageId);
}

void Hand::OnKivtabPageShown(const std::string& pageId) const {
    GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendKivtabUiFocusSignal(pageId);
}

void Hand::FollowStatesOf(Ptr<Element> oldElement, Ptr<Element> newElement) {
    if (oldElement) {
        // An element that was put down must not go on moving this hand.
        oldElement->RemoveHandler(ActiveStatesProperty, {this, &Hand::OnHeldStatesChanged});
    }
    if (newElement) {
        newElement->AddHandler(ActiveStatesProperty, {this, &Hand::OnHeldStatesChanged});
    }
}

void Hand::OnHeldStatesChanged(const std::vector<std::string>& oldStates, const std::vector<std::string>& newStates) {
    const Ptr<Element> held = GetCurrentElement();
    // The list is walked from its end, and states that were active before are skipped. From [A] to
    // [A, B, C], C is tried first and then B, and the first one with a gesture wins.
    for (auto id = newStates.rbegin(); held && id != newStates.rend(); ++id) {
        const Ptr<State> entered = std::ranges::count(oldStates, *id) == 0 ? held->GetState(*id) : nullptr;
        if (entered && SetGesture(*entered)) {
            return;
        }
    }
}

bool Hand::SetGesture(const State& state) {
    // States that come back while a saved lab is still being set up are not new to the learner, so
    // they start no gesture.
    const bool isRestoring = GetEngineRoot()->GetSetup()->IsResume() && !GetEngineRoot()->IsInitialized();
    if (isRestoring || state.GetAnimationId().empty() || state.GetParentElement() != GetCurrentElement()) {
        return false;
    }
    // A state with the animation "Lift" gives "Lift", or "LiftReverse" when it is reversed.
    SetCurrentGesture(state.GetAnimationId().append(state.IsReverse() ? Reverse : ""));
    return true;
}

void Hand::SetCurrentGesture(const std::string& value) {
    Set(CurrentGestureProperty, value);
    // Raised after the property is set, so that listeners read the new gesture.
    GestureAnimationPlayback();
}

} // namespace Zemra::Zarar::ViewModels
