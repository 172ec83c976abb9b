/*
 * Runs the keyboard side of accessibility mode: one global controller turns key events into
 * selections and clicks in the room, on the raised tablet and in popups. Create makes it, Init
 * hooks it to the engine and what the engine holds, and Destroy lets TearDown unhook it. Keys
 * enter through NavigationInputHandler, which sorts them by number into room, tablet and shortcut
 * input. Engine updates drop choices that are gone and release room presses held back while the
 * camera turned. Both paths work on the same lists, _selectedIndex and _lastSelectedElement, so a
 * change to one of these must keep the others in step.
 */
#include "accessibility/KeyboardNavigationController.h"

#include "audio/voiceovers/VoiceManager.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "kit/text/Number.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/common/SceneRoots.h"
#include "views/player/hands/IHandController.h"
#include "views/scene/player/HandView.h"

namespace Zemra::Zarar::Accessibility {

using Helpers::Logging::DebugHelper::Log;
using ViewModels::Hand;
using ViewModels::Mission;
using ViewModels::Quest;
using ViewModels::GUI::GUIPopup;

namespace {

// Holds a strong reference to the controller, from Create until Destroy exchanges it for null.
struct CurrentNavigation {
    Ref<KeyboardNavigationController> Instance;
};

// Null when there is no quest list or an empty one. Init and TearDown both go through here, so the
// mission handler is taken off the quest it was put on as long as the first item stays the same.
Ptr<Quest> FirstQuest(Interfaces::IEngine& engine) {
    const auto quests = engine.GetQuests();
    return quests && quests->GetCount() > 0 ? Ptr<Quest>(quests->GetItem(0)) : nullptr;
}

template <class T>
void EraseDead(std::vector<Weak<T>>& list) {
    std::erase_if(list, [](const Weak<T>& item) { return !item; });
}

} // namespace

Ptr<KeyboardNavigationController> KeyboardNavigationController::GetInstance() {
    return Global<CurrentNavigation>().Instance;
}

// A null engine throws even when a controller already exists. Otherwise a second call keeps the
// first controller and ignores the engine and input it was given.
void KeyboardNavigationController::Create(Ptr<Interfaces::IEngine> engine,
                                          Interfaces::IKeyboardNavigationInputController& input) {
    if (!engine) {
        throw ArgumentException("KeyboardNavigationController.Create : engine should not be null");
    }
    if (GetInstance()) {
        return;
    }
    Global<CurrentNavigation>().Instance = Make<KeyboardNavigationController>(*engine, input);
    // Must follow the assignment above, since GetInstance reads the stored reference.
    ViewModels::Actions::IManualNavigatables::SetInstance(GetInstance());
}

void KeyboardNavigationController::Destroy() {
    // The global reference is emptied first, so whatever runs during TearDown finds no current
    // controller, while the local reference keeps the object alive until it is done. A second call
    // finds null and does nothing.
    const Ref<KeyboardNavigationController> instance = std::exchange(Global<CurrentNavigation>().Instance, nullptr);
    if (instance) {
        ViewModels::Actions::IManualNavigatables::SetInstance(nullptr);
        instance->TearDown();
    }
}

// Acts only in a WebGL player outside the editor. It needs no controller, so the capture can be
// set before the mode is on or after it is off.
void KeyboardNavigationController::SetWebGLKeyboard(bool enabled) {
    if (!Helpers::KelvoHelper::IsWebGL() || Helpers::KelvoHelper::IsEditor() ||
        !Helpers::KelvoHelper::IsKelvoAvailable()) {
        return;
    }
    Kelvo::Input::SetKeyboardCaptured(enabled);
    Log(LogCategory::Platform, Format("Kelvo WebGL keyboard capture set to {0}", enabled));
}

void KeyboardNavigationController::ToggleDebugMode() {
    if (const auto instance = GetInstance()) {
        instance->SetIsShowingDebug(!instance->IsShowingDebug());
    }
}

// Handlers are bound as a pair of object and method, and TearDown removes them by the same pair:
// each handler added here needs its removal there. Every part of the engine is checked for null,
// as an engine may come without a player, scenes, quests or a GUI.
void KeyboardNavigationController::Init(Interfaces::IEngine& engine,
                                        Interfaces::IKeyboardNavigationInputController& input) {
    Super::Init();
    _engineRoot = &engine;
    _inputController = &input;
    // The same input object is kept a second time as an Object. TearDown clears this field last,
    // after it has called RemoveNavigationInput and Destroy through the other one.
    _inputOwner = Cast<Object>(&input);
    // Zero is only a starting place, not yet a choice: the room click also compares the element
    // with _lastSelectedElement, so while that is null Return clicks no element of the list.
    _selectedIndex = 0;
    _selectedHyperlinkIndex = -1;

    const Ptr<ViewModels::Player> player = engine.GetPlayer();
    _kivtabHand = player ? player->GetHandHoldingKivtab() : nullptr;
    if (const Ptr<Hand> hand = _kivtabHand) {
        if (const auto screen = hand->GetKivtabGuiScreen()) {
            _kivtabScreenView = screen->GetView();
        }
    }
    if (const auto focus = Cast<Core::FocusManager>(engine.GetFocusManager())) {
        focus->AddHandler(Core::FocusManager::FocusedObjectProperty,
                          {this, &KeyboardNavigationController::OnFocusedObjectChanged});
    }
    // The direct call takes in the focus that is already held when the mode is switched on.
    OnFocusedObjectChanged();
    if (const Ptr<Hand> hand = _kivtabHand) {
        hand->AddHandler(Hand::IsKivtabEnlargedProperty,
                         {this, &KeyboardNavigationController::IsKivtabEnlargedChangedHandler});
    }
    if (const auto scenes = engine.GetScenes()) {
        scenes->OnSceneChangedAction += {this, &KeyboardNavigationController::OnSceneChanged};
    }
    WatchCurrentScene();
    if (const Ptr<Quest> quest = FirstQuest(engine)) {
        quest->MissionChanging += {this, &KeyboardNavigationController::OnMissionChanging};
        const auto setup = engine.GetSetup();
        if (setup && setup->IsResume() && quest->GetMustStartInOrder()) {
            // In a resumed lab with ordered missions the current one is the last unlocked: with
            // three unlocked, index 3 - 1 = 2. With none unlocked, null is passed on and
            // OnMissionChanging returns at once.
            const auto unlocked = quest->GetMissions()->GetUnlockedList();
            const Ptr<Mission> last = unlocked && unlocked->GetCount() > 0
                                          ? Ptr<Mission>(unlocked->GetItem(unlocked->GetCount() - 1))
                                          : nullptr;
            OnMissionChanging(last, last);
        }
    }
    if (const Ptr<Hand> hand = _kivtabHand) {
        _kivtabHandView = Cast<Views::HandView>(hand->GetView());
        if (const Ptr<Views::HandView> view = _kivtabHandView) {
            view->EnlargingKivtabMovementFinished +=
                {this, &KeyboardNavigationController::OnHandViewOnEnlargingKivtabMovementFinished};
        }
    }
    if (const auto gui = engine.GetGUI()) {
        // Goes through the panels present at this moment; a popup that joins the GUI later is not
        // picked up by this loop. The list of watched popups is what TearDown uses to take the
        // handlers off.
        for (const auto& panel : *gui) {
            if (const Ptr<GUIPopup> popup = Cast<GUIPopup>(panel)) {
                popup->AddHandler(GUIPopup::IsVisibleInHierarchyProperty,
                                  {this, &KeyboardNavigationController::OnPopupVisibilityChanged});
                _watchedGUIPopups.emplace_back(popup);
            }
        }
    }
    engine.EngineUpdate += {this, &KeyboardNavigationController::OnEngineUpdate};
    engine.EngineFixedUpdate += {this, &KeyboardNavigationController::TakeStep};
    engine.SaveStarting += {this, &KeyboardNavigationController::WriteSave};
    engine.ScreenSizeUpdate += {this, &KeyboardNavigationController::OnScreenSizeChanged};
    if (const auto setup = engine.GetSetup(); setup && setup->IsResume()) {
        // Comes after the focus, scene, mission and popup handlers are in place and before the
        // keys are connected, so the first key press meets the state taken from the save.
        TakeUpSave();
    }
    input.AddNavigationInput({this, &KeyboardNavigationController::NavigationInputHandler});
    Kelvo::UICamera::GetEvents().TookOverFromTheKeys += {this, &KeyboardNavigationController::OnPointerTookOver};
    // The keys have the say from the start: what the pointer happens to rest on is not the learner's choice until the
    // pointer moves.
    TakeOverFromThePointer();
}

// Called by Destroy. Handlers come off while _engineRoot still leads to the focus manager, scenes
// and quest; the input and the engine pointer are let go near the end. Watched objects may have
// died before the controller, so each is checked before its handler is removed.
void KeyboardNavigationController::TearDown() {
    if (const Ptr<ViewModels::GUI::GUIPage> page = _theoryPage) {
        page->RemoveHandler(ViewModels::GUI::GUIPage::IsVisibleProperty,
                            {this, &KeyboardNavigationController::OnTheoryPageVisibilityChanged});
    }
    if (const Ptr<Tirnel::CollectionBase> tasks = std::exchange(_watchedTaskList, nullptr)) {
        tasks->OnChanged -= {this, &KeyboardNavigationController::OnTaskListChanged};
    }
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    if (engine) {
        if (const auto focus = Cast<Core::FocusManager>(engine->GetFocusManager())) {
            focus->RemoveHandler(Core::FocusManager::FocusedObjectProperty,
                                 {this, &KeyboardNavigationController::OnFocusedObjectChanged});
        }
        if (const auto scenes = engine->GetScenes()) {
            scenes->OnSceneChangedAction -= {this, &KeyboardNavigationController::OnSceneChanged};
        }
        if (const Ptr<ViewModels::Scene> scene = std::exchange(_watchedScene, nullptr)) {
            scene->RemoveHandler(ViewModels::Scene::IsShownProperty,
                                 {this, &KeyboardNavigationController::OnCurrentSceneShownChanged});
        }
        if (const Ptr<Quest> quest = FirstQuest(*engine)) {
            quest->MissionChanging -= {this, &KeyboardNavigationController::OnMissionChanging};
        }
    }
    // Uses the hand stored by Init and not GetKivtabHand, so the handler comes off the hand it was
    // put on even if the player now holds the tablet in the other one.
    if (const Ptr<Hand> hand = _kivtabHand) {
        hand->RemoveHandler(Hand::IsKivtabEnlargedProperty,
                            {this, &KeyboardNavigationController::IsKivtabEnlargedChangedHandler});
    }
    if (const Ptr<Views::HandView> view = _kivtabHandView) {
        view->EnlargingKivtabMovementFinished -=
            {this, &KeyboardNavigationController::OnHandViewOnEnlargingKivtabMovementFinished};
    }
    ResetPreviousKivtabObjectHighlighting(true);
    // Nothing chooses the room's element by keys any more: lit and named, it would stay so until the pointer passed.
    PerformElementHover(std::exchange(_lastSelectedElement, nullptr).Get(), false);

    _navigatableElements.clear();
    _currentTaskRelatedElements.clear();
    _currentTaskRelatedGUIButtons.clear();
    ForgetManualNavigatables();
    _pendingRebuilds.clear();
    ClearGUIButtons();
    ClearWatchedGUIButtons();
    ClearWatchedTables();
    ClearWatchedPlaceholders();
    ClearKivtabButtons();
    for (const Ptr<GUIPopup> popup : _watchedGUIPopups) {
        if (popup) {
            popup->RemoveHandler(GUIPopup::IsVisibleInHierarchyProperty,
                                 {this, &KeyboardNavigationController::OnPopupVisibilityChanged});
        }
    }
    _watchedGUIPopups.clear();
    for (const Ptr<Element> element : _watchedElements) {
        if (element) {
            // The same three properties must be listed here as where an element is put under
            // watch, or a handler would stay behind on an element that outlives the controller.
            for (const auto* property : {&Element::IsClickableProperty, &Element::IsVisibleInHierarchyProperty,
                                         &Element::IsFocusableProperty}) {
                element->RemoveHandler(*property, {this, &KeyboardNavigationController::OnWatchedElementChanged});
            }
        }
    }
    _watchedElements.clear();
    _watchedElementKeys.clear();
    _hyperlinkButtons.clear();
    _kivtabMarkdownVideoButtons.clear();
    DetachDocumentHandlers();

    if (engine) {
        engine->EngineUpdate -= {this, &KeyboardNavigationController::OnEngineUpdate};
        engine->EngineFixedUpdate -= {this, &KeyboardNavigationController::TakeStep};
        engine->SaveStarting -= {this, &KeyboardNavigationController::WriteSave};
        engine->ScreenSizeUpdate -= {this, &KeyboardNavigationController::OnScreenSizeChanged};
    }
    Kelvo::UICamera::GetEvents().TookOverFromTheKeys -= {this, &KeyboardNavigationController::OnPointerTookOver};
    if (_inputController) {
        // The handler is removed before the input object is destroyed, and the pointer is cleared
        // last because both calls go through it.
        _inputController->RemoveNavigationInput({this, &KeyboardNavigationController::NavigationInputHandler});
        _inputController->Destroy();
        _inputController = nullptr;
    }
    _inputOwner = nullptr;
    // From here on GetKivtabHand, GetFocusManager and GetPlayerCamera answer null, and a delayed
    // action that is still waiting ends without acting.
    _engineRoot = nullptr;
    // The exchange empties the field in any case; the object itself is destroyed only while Kelvo
    // is available.
    if (const Ptr<Kelvo::GameObject> overlay = std::exchange(_debugOverlay, nullptr);
        overlay && Helpers::KelvoHelper::IsKelvoAvailable()) {
        overlay->Destroy();
    }
}

// Events

void KeyboardNavigationController::SubscribeToNavigatablesChanged(const NavigatablesHandler& handler) {
    // Added before the rebuild, as a list announced earlier would pass the new subscriber by.
    _navigatablesChanged += handler;
    if (!IsKivtabRaised()) {
        UpdateNavigatables();
    }
}
void KeyboardNavigationController::UnsubscribeToNavigatablesChanged(const NavigatablesHandler& handler) {
    _navigatablesChanged -= handler;
}
void KeyboardNavigationController::SubscribeToOtherButtonsChanged(const TextsHandler& handler) {
    _otherButtonsChanged += handler;
}
void KeyboardNavigationController::UnsubscribeToOtherButtonsChanged(const TextsHandler& handler) {
    _otherButtonsChanged -= handler;
}
void KeyboardNavigationController::SubscribeToSelected(const ViewableHandler& handler) {
    _selected += handler;
}
void KeyboardNavigationController::UnsubscribeToSelected(const ViewableHandler& handler) {
    _selected -= handler;
}
void KeyboardNavigationController::SubscribeToClicked(const ViewableHandler& handler) {
    _clicked += handler;
}
void KeyboardNavigationController::UnsubscribeToClicked(const ViewableHandler& handler) {
    _clicked -= handler;
}
void KeyboardNavigationController::SubscribeToOtherButtonSelected(const TextHandler& handler) {
    _otherButtonSelected += handler;
}
void KeyboardNavigationController::UnsubscribeToOtherButtonSelected(const TextHandler& handler) {
    _otherButtonSelected -= handler;
}
void KeyboardNavigationController::SubscribeToToggleKivtab(const FlagHandler& handler) {
    _toggleKivtab += handler;
}
void KeyboardNavigationController::UnsubscribeToToggleKivtab(const FlagHandler& handler) {
    _toggleKivtab -= handler;
}
void KeyboardNavigationController::SubscribeToSelectedWikiChanged(const WikiHandler& handler) {
    _selectedWikiChanged += handler;
}
void KeyboardNavigationController::UnsubscribeToSelectedWikiChanged(const WikiHandler& handler) {
    _selectedWikiChanged -= handler;
}
void KeyboardNavigationController::SubscribeToMarkdownBindingOnWikiDownloaded(const ArticleHandler& handler) {
    _markdownBindingOnWikiDownloaded += handler;
}
void KeyboardNavigationController::UnsubscribeToMarkdownBindingOnWikiDownloaded(const ArticleHandler& handler) {
    _markdownBindingOnWikiDownloaded -= handler;
}
void KeyboardNavigationController::SubscribeToIsViewingImageChangedHandler(const PropertyHandler& handler) {
    _isViewingImageChanged += handler;
}
void KeyboardNavigationController::UnsubscribeToIsViewingImageChangedHandler(const PropertyHandler& handler) {
    _isViewingImageChanged -= handler;
}
void KeyboardNavigationController::SubscribeToEndOfHyperlinksIteration(const SignalHandler& handler) {
    _endOfHyperlinksIteration += handler;
}
void KeyboardNavigationController::UnsubscribeToEndOfHyperlinksIteration(const SignalHandler& handler) {
    _endOfHyperlinksIteration -= handler;
}
void KeyboardNavigationController::SubscribeToTheoryRead(const TextHandler& handler) {
    _theoryRead += handler;
}
void KeyboardNavigationController::UnsubscribeToTheoryRead(const TextHandler& handler) {
    _theoryRead -= handler;
}
void KeyboardNavigationController::SubscribeToTheoryPageVisibilityChanged(const FlagHandler& handler) {
    _theoryPageVisibilityChanged += handler;
}
void KeyboardNavigationController::UnsubscribeToTheoryPageVisibilityChanged(const FlagHandler& handler) {
    _theoryPageVisibilityChanged -= handler;
}

// State

Ptr<Hand> KeyboardNavigationController::GetKivtabHand() const {
    // Looked up afresh on each call, unlike the stored _kivtabHand, so the answer follows the
    // tablet if it changes hands. Null without an engine or a player.
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const Ptr<ViewModels::Player> player = engine ? engine->GetPlayer() : nullptr;
    return player ? player->GetHandHoldingKivtab() : nullptr;
}

Ptr<Interfaces::IFocusManager> KeyboardNavigationController::GetFocusManager() const {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    return engine ? engine->GetFocusManager() : nullptr;
}

bool KeyboardNavigationController::IsKivtabHandPresent() const {
    // A hand that holds the tablet but is hidden counts as absent, so ToggleKivtab does nothing
    // with it and the tablet does not count as raised.
    const Ptr<Hand> hand = GetKivtabHand();
    return hand && hand->IsVisible();
}

bool KeyboardNavigationController::IsKivtabRaised() const {
    // The presence check must stay first: it proves that the hand is not null before the second
    // lookup is dereferenced.
    return IsKivtabHandPresent() && GetKivtabHand()->IsKivtabEnlarged();
}

bool KeyboardNavigationController::IsCameraAnimating() const {
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    // Any tween on the camera's game object counts, not only a turn started by the keys. Without a
    // camera the answer is false, and room input is applied at once.
    return camera && Kelvo::Tween::IsAnyRunning(camera->GetGameObject());
}

Ptr<Kelvo::Camera> KeyboardNavigationController::GetPlayerCamera() const {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    // Without Kelvo there is no camera to ask for, so callers get null and see no animation
    // either.
    if (!engine || !Helpers::KelvoHelper::IsKelvoAvailable()) {
        return nullptr;
    }
    return engine->GetPlayerCamera();
}

// Input

void KeyboardNavigationController::NavigationInputHandler(KeyboardNavigationInputEventType eventType) {
    using enum KeyboardNavigationInputEventType;
    // A button choice resumed from a save gets its last chance here, so the key can build on it.
    // The two fields are reset only afterwards; from this key on, the learner's own moves count.
    TakeUpTheResumedButtonChoice();
    _resumedButtonChoice = nullptr;
    _resumedMachineButton = -1;
    // Handled before the voice check below, so the tablet can be raised and lowered even while a
    // voice is playing.
    if (eventType == ToggleKivtab) {
        this->ToggleKivtab();
        return;
    }
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const auto voices = engine ? engine->GetVoiceManager() : nullptr;
    // A playing voice holds back every other key. Events numbered above ToggleKivtab belong to no
    // group here and are ignored.
    if ((voices && voices->GetPlayingVoice()) || static_cast<int>(eventType) > static_cast<int>(ToggleKivtab)) {
        return;
    }
    const int value = static_cast<int>(eventType);
    // The grouping rests on the numeric order of the enum: the room events must lie between
    // LabRoomSelectNext and LabRoomClick, the tablet events between KivtabSelectNext and
    // KivtabClick. Whatever else remains is used as a shortcut number, so a new event placed
    // outside both ranges would index the shortcut lists.
    if (value >= static_cast<int>(LabRoomSelectNext) && value <= static_cast<int>(LabRoomClick)) {
        HandleLabRoomInput(eventType);
    } else if (value >= static_cast<int>(KivtabSelectNext) && value <= static_cast<int>(KivtabClick)) {
        HandleKivtabInput(eventType);
    } else {
        TriggerShortcut(value);
    }
}

void KeyboardNavigationController::HandleLabRoomInput(KeyboardNavigationInputEventType eventType) {
    // With the tablet or a popup in front, room keys are dropped here and not queued, so they
    // cannot act later on a room the learner was not in.
    if (IsKivtabNavigationMode() || IsUIPopupNavigationMode()) {
        return;
    }
    // While the view turns to the last choice, each further press waits for the turn to end, in the order pressed:
    // dropped, a quick learner's presses would move the selection fewer places than the keys were pressed.
    if ((Helpers::KelvoHelper::IsKelvoAvailable() && IsCameraAnimating()) || !_pendingLabRoomInput.empty()) {
        // A queue that still holds presses also sends new ones here, even with the camera at rest,
        // so that none overtakes an older one. Once the queue is full the newest press is dropped
        // and the older ones stay.
        if (_pendingLabRoomInput.size() < MaxPendingLabRoomInput) {
            _pendingLabRoomInput.push_back(eventType);
        }
        return;
    }
    ApplyLabRoomInput(eventType);
}

// Called once per engine update and applies at most one press, as that press may set the camera
// turning again. Three waiting presses therefore need at least three updates.
void KeyboardNavigationController::ApplyPendingLabRoomInput() {
    if (_pendingLabRoomInput.empty() || (Helpers::KelvoHelper::IsKelvoAvailable() && IsCameraAnimating())) {
        return;
    }
    const KeyboardNavigationInputEventType eventType = _pendingLabRoomInput.front();
    _pendingLabRoomInput.pop_front();
    // Raised meanwhile, the tablet or a popup takes the keys; what was pressed for the room goes with the room.
    if (IsKivtabNavigationMode() || IsUIPopupNavigationMode()) {
        _pendingLabRoomInput.clear();
        return;
    }
    ApplyLabRoomInput(eventType);
}

void KeyboardNavigationController::ApplyLabRoomInput(KeyboardNavigationInputEventType eventType) {
    using enum KeyboardNavigationInputEventType;
    switch (eventType) {
    case LabRoomSelectNext:
        // The buttons of a focused machine come before the elements of the room. When the call
        // finds no button to move to, the buttons are cleared and the same key press moves on
        // among the elements, so no press is lost at the border.
        if (!SelectNextGUIButton()) {
            ClearGUIButtons();
            SelectNextElement();
        }
        break;
    case LabRoomSelectPrevious:
        if (!SelectPreviousGUIButton()) {
            ClearGUIButtons();
            SelectPreviousElement();
        }
        break;
    case LabRoomStepBack:
        ClearGUIButtons();
        if (const Ptr<Interfaces::IEngine> engine = _engineRoot) {
            engine->BackButtonPressed();
        }
        break;
    case LabRoomClick:
        // A button of the focused machine is a selection of its own: the click that focused the machine left no
        // element selected, and Return must still reach the button that was announced.
        if (ClickCurrentGUIButton() || _selectedIndex == NothingSelected) {
            break;
        }
        // The list is rebuilt often, so the index is checked against its present size. The lower
        // bound comes first because a negative index would turn into a huge one in the cast.
        if (_selectedIndex >= 0 && _selectedIndex < static_cast<int>(_navigatableElements.size())) {
            // Return clicks what the learner chose and heard named, nothing else. Content may hide the chosen
            // element before Return; a pointer cannot click it then, and neither does the key.
            const Ptr<Element> element = _navigatableElements[static_cast<size_t>(_selectedIndex)];
            // The index alone does not prove the choice. With A, B, C listed and B chosen, the
            // index is 1; should A leave the list while the index stays, 1 means C, and this
            // comparison keeps C from being clicked.
            const bool isChosen = element && element == _lastSelectedElement.Get();
            if (isChosen && IsStillShown(*element)) {
                PerformElementClick(*element);
            }
            // What is still there to press stays chosen, lit and named, as a resting pointer stays on it: a tap is
            // pressed again and again with Return alone. What the click took away, into the hand or out of the
            // list, leaves nothing chosen.
            UpdateNavigatables();
            KeepOrResetTheChoice();
        }
        break;
    default:
        break;
    }
}

void KeyboardNavigationController::HandleKivtabInput(KeyboardNavigationInputEventType eventType) {
    using enum KeyboardNavigationInputEventType;
    // Tablet keys also serve popups in front of the room, so either mode lets them through; in the
    // plain room they do nothing.
    if (!IsKivtabNavigationMode() && !IsUIPopupNavigationMode()) {
        return;
    }
    switch (eventType) {
    case KivtabSelectNext:
    case KivtabSelectPrevious: {
        const bool reverse = eventType == KivtabSelectPrevious;
        // While a document has its links iterated, the arrows walk through the links and not
        // through the objects of the tablet. The callback handed over is how that iteration ends.
        if (_markdownToIterateHyperlinks) {
            SelectNextHyperlink(reverse, [this] {
                // The field is emptied before the command runs, so anything the command sets off
                // finds the iteration over, and a second call of this callback would not execute
                // the command again.
                if (const Ptr<ViewModels::GUI::GUIMarkdown> document =
                        std::exchange(_markdownToIterateHyperlinks, nullptr)) {
                    document->GetIterateLinksCommand().Execute();
                }
                if (_endOfHyperlinksIteration.HasHandlers()) {
                    _endOfHyperlinksIteration();
                }
            });
        } else {
            SelectNextKivtabObject(reverse);
        }
        break;
    }
    case KivtabScrollUp:
        ScrollUpCurrentKivtabObject();
        break;
    case KivtabScrollDown:
        ScrollDownCurrentKivtabObject();
        break;
    case KivtabClick:
        // A click leaves the link iteration without the command or the end signal. The field is
        // cleared before the click, so a document that the click puts there is kept.
        _markdownToIterateHyperlinks = nullptr;
        ClickCurrentKivtabObject();
        break;
    default:
        break;
    }
}

void KeyboardNavigationController::ToggleKivtab() {
    if (!IsKivtabHandPresent()) {
        return;
    }
    const Ptr<Hand> hand = GetKivtabHand();
    // Read before the change, to tell below whether the hand really obeyed.
    const bool wasEnlarged = hand->IsKivtabEnlarged();
    if (IsKivtabRaised()) {
        hand->ShrinkKivtab();
    } else {
        // Only an element of the room is remembered, not a button inside a machine. It is read
        // before the tablet goes up, because raising it runs the change handlers, and it is stored
        // only if the tablet is really enlarged afterwards.
        const Ptr<Element> chosen =
            _selectedIndex != NothingSelected && !_isInsideMachineUI ? _lastSelectedElement.Get() : nullptr;
        hand->SetIsKivtabEnlarged(true);
        if (hand->IsKivtabEnlarged()) {
            _choiceBehindTheTablet = chosen;
        }
    }
    // A hand that refuses to lower the tablet starts no movement, and no end of one would ever come.
    if (hand->IsKivtabEnlarged() != wasEnlarged) {
        _isKivtabInTransition = true;
    }
    // Subscribers are told on each toggle of a present hand, with the state the hand ended in,
    // even if it refused to change.
    if (_toggleKivtab.HasHandlers()) {
        _toggleKivtab(hand->IsKivtabEnlarged());
    }
}

// The order matters: resumed and vanished choices are settled before a waiting room press is
// applied, so that the press starts from a choice that still exists.
void KeyboardNavigationController::OnEngineUpdate(double /*deltaTime*/) {
    ++_frameCounter;
    TakeUpTheResumedButtonChoice();
    DropTheChoiceOnceGone();
    DropTheKivtabChoiceOnceGone();
    ShowTheRoomChoiceAgainOnceThePopupIsGone();
    ApplyPendingLabRoomInput();
    // The counter also runs while the tablet is down, so the first check may come early. If the
    // constant were 10 and the counter stood at 27 when the tablet went up, the check would run at
    // 30, reset the counter, and run again 10 updates later.
    if (IsKivtabNavigationMode() && _frameCounter > 0 && _frameCounter % KivtabNavigatableUpdateFrame == 0) {
        _frameCounter = 0;
        EnsureValidKivtabNavigatables();
    }
    if (_isShowingDebug) {
        UpdateDebugText();
    }
}

// Numeric shortcuts

void KeyboardNavigationController::RegisterShortcuts(const std::vector<Weak<GUIButton>>& buttons) {
    for (const Ptr<GUIButton> button : buttons) {
        if (!button) {
            continue;
        }
        // The key is authored as text. A text of 4 puts the button into list 4; one that is no
        // number, or is beyond a single digit such as 12, gives the button no shortcut. Several
        // buttons may share a number.
        const std::optional<int> key = Kit::Number::TryParseInt(button->GetClickTriggerNumberKey());
        if (key && *key >= 0 && *key <= 9) {
            _buttonsWithGlobalShortcut[static_cast<size_t>(*key)].emplace_back(button);
        }
    }
}

void KeyboardNavigationController::UnregisterShortcuts(const std::vector<Weak<GUIButton>>& buttons) {
    for (const Ptr<GUIButton> button : buttons) {
        // All lists are searched, not just the one for the button's present key, as that text may
        // have changed since it was registered. Entries whose button has died are swept out on the
        // way.
        for (auto& list : _buttonsWithGlobalShortcut) {
            std::erase_if(list, [&](const Weak<GUIButton>& entry) { return !entry || entry == button; });
        }
    }
}

void KeyboardNavigationController::TriggerShortcut(int number) {
    // Works on a copy, since a click may register or unregister buttons and so change the list
    // while it is walked. With several visible buttons on one number, each of them is clicked.
    const std::vector<Weak<GUIButton>> buttons = _buttonsWithGlobalShortcut.at(static_cast<size_t>(number));
    // A button that content hid since it was registered cannot be pressed by a pointer, nor by its number.
    for (const Ptr<GUIButton> button : buttons) {
        if (button && button->IsVisibleInHierarchy()) {
            PerformGUIButtonClick(*button);
        }
    }
}

// Scene, mission and task

void KeyboardNavigationController::OnFocusedObjectChanged() {
    // At another bench the learner has no place yet, nor at the bench that was chosen from the room; a focus that holds
    // the place, as the same bench focused again when a resumed lab opens, keeps it.
    const Ptr<Interfaces::IFocusManager> focus = GetFocusManager();
    // A focused object that is no Element gives null here, which counts as being away from the
    // bench and drops the remembered place.
    const Ptr<Element> focused = focus ? Cast<Element>(focus->GetFocusedObject()) : nullptr;
    bool isAtTheBench = false;
    const Ptr<Element> place = _placeOfLastChoice;
    // The walk starts at the parent, not at the place itself. For a knob in a panel on the focused
    // bench it passes panel, then bench, and the place is kept; if the place is the bench itself,
    // its parents never match and the place is dropped.
    for (Ptr<Element> step = place ? place->GetParentElement() : nullptr; step && focused && !isAtTheBench;
         step = step->GetParentElement()) {
        isAtTheBench = step == focused;
    }
    if (!isAtTheBench) {
        _placeOfLastChoice = nullptr;
    }
    UpdateNavigatables();
}

// The index, the chosen element and the remembered place all belong to the scene before, so they
// are reset before the new list is built.
void KeyboardNavigationController::OnSceneChanged() {
    _selectedIndex = 0;
    _lastSelectedElement = nullptr;
    _placeOfLastChoice = nullptr;
    WatchCurrentScene();
    UpdateNavigatables();
}

void KeyboardNavigationController::WatchCurrentScene() {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const auto scenes = engine ? engine->GetScenes() : nullptr;
    const Ptr<ViewModels::Scene> scene = scenes ? scenes->GetCurrentScene() : nullptr;
    // The same scene again, or none both times, leaves the handler as it is; without this a
    // repeated call would take it off and add it again for nothing.
    if (scene == _watchedScene.Get()) {
        return;
    }
    // The new scene, or null, is stored in the same step that hands back the old one, so the field
    // always names the scene that carries the handler.
    if (const Ptr<ViewModels::Scene> previous = std::exchange(_watchedScene, scene)) {
        previous->RemoveHandler(ViewModels::Scene::IsShownProperty,
                                {this, &KeyboardNavigationController::OnCurrentSceneShownChanged});
    }
    if (scene) {
        scene->AddHandler(ViewModels::Scene::IsShownProperty,
                          {this, &KeyboardNavigationController::OnCurrentSceneShownChanged});
    }
}

void KeyboardNavigationController::OnCurrentSceneShownChanged() {
    // A scene is current before it is shown, and the focus moves into it meanwhile; both rebuilds then find nothing
    // to list, and the arrows would go on naming what the scene before it held.
    const Ptr<ViewModels::Scene> scene = _watchedScene;
    if (scene && scene->IsShown()) {
        UpdateNavigatables();
    }
}

void KeyboardNavigationController::OnMissionChanging(Ptr<Mission> /*oldMission*/, Ptr<Mission> newMission) {
    // Without a new mission, the old one and its task list stay watched.
    if (!newMission) {
        return;
    }
    // The list itself is remembered, not the mission, so the handler comes off exactly the list it
    // was added to. The mission passed as the old one is therefore not needed.
    if (const Ptr<Tirnel::CollectionBase> tasks = std::exchange(_watchedTaskList, nullptr)) {
        tasks->OnChanged -= {this, &KeyboardNavigationController::OnTaskListChanged};
    }
    _currentMission = newMission;
    if (const auto tasks = newMission->GetTasks(); tasks && tasks->GetAvailableList()) {
        _watchedTaskList = Ptr<Tirnel::CollectionBase>(tasks->GetAvailableList());
        tasks->GetAvailableList()->OnChanged += {this, &KeyboardNavigationController::OnTaskListChanged};
    }
    // Runs after the new mission and its list are stored, since no change of the list may follow
    // to report the tasks that are already available.
    CheckCurrentTask();
    ForgetManualNavigatables();
}

void KeyboardNavigationController::OnTaskListChanged() {
    CheckCurrentTask();
}

void KeyboardNavigationController::RunDelayed(double seconds, void (KeyboardNavigationController::*action)()) {
    // Without an engine there is nothing to run the coroutine, and the action is dropped.
    if (const Ptr<Interfaces::IEngine> engine = _engineRoot) {
        engine->StartCoroutine(DelayedAction(seconds, action));
    }
}

Routine KeyboardNavigationController::DelayedAction(double seconds, void (KeyboardNavigationController::*action)()) {
    // The cast is needed because brace initialization refuses to narrow a double to a float.
    co_yield WaitForSeconds{static_cast<float>(seconds)};
    // A controller that was torn down meanwhile has no engine, and acts no more.
    if (_engineRoot) {
        (this->*action)();
    }
}

// Diagnostics

void KeyboardNavigationController::SetIsShowingDebug(bool value) {
    _isShowingDebug = value;
    // The overlay is built on the first showing and from then on only switched on and off. Without
    // Kelvo the flag is still set, but there is no overlay to write to.
    if (value && !_debugOverlay && Helpers::KelvoHelper::IsKelvoAvailable()) {
        const Ptr<Kelvo::GameObject> root = SceneRoots::Current().GUIRoot;
        Kelvo::GameObject& overlay = root ? Kelvo::GameObject::Create("AccessibilityModeDebug", root->GetTransform())
                                          : Kelvo::GameObject::Create("AccessibilityModeDebug");
        // UpdateDebugText finds the label by this very name, so both places must change together.
        Kelvo::GameObject& text = Kelvo::GameObject::Create("DebugText", overlay.GetTransform());
        auto& label = text.AddComponent<Kelvo::UILabel>();
        label.SetFontSize(14);
        label.SetOverflow(Kelvo::TextOverflow::ShrinkContent);
        label.SetAlignment(Kelvo::TextAlignment::Left);
        label.SetHasMarkup(true);
        label.SetPivot(Kelvo::Pivot::TopLeft);
        label.SetDimensions(500, 300);
        label.SetColor(Kelvo::Color::Green);
        _debugOverlay = overlay;
    }
    if (const Ptr<Kelvo::GameObject> overlay = _debugOverlay) {
        overlay->SetActive(value);
    }
}

// The cases are asked from front to back: popup, tablet, machine buttons, then the room. A popup
// or a machine without a current button falls through to the next case, as its text needs a button
// to describe.
std::string KeyboardNavigationController::GetDebugText() const {
    const auto describe = [](const Ptr<GUIButton>& button) { return button->GetText() + " and Id " + button->GetId(); };
    if (IsUIPopupNavigationMode() && _currentKivtabButton) {
        return "UI Popup Active Selected Button Text " + describe(_currentKivtabButton.Get());
    }
    if (IsKivtabNavigationMode()) {
        return Format("Selected Kivtab Object: {0}",
                      _selectedKivtabObjectName.empty() ? std::string("None") : _selectedKivtabObjectName);
    }
    if (_isInsideMachineUI && _currentGUIButton) {
        std::string text;
        for (const Ptr<GUIButton> button : _navigatableGUIButtons) {
            // A button that has died leaves an empty line, so the others keep their places in the
            // list.
            text += (button ? button->GetId() : std::string()) + "\n";
        }
        return text + "\nSelected Button Text : " + _currentGUIButton->GetText() +
               " and Id : " + _currentGUIButton->GetId() + "; ";
    }
    if (_selectedIndex == NothingSelected) {
        return "Nothing selected";
    }
    if (_navigatableElements.empty()) {
        return "No navigatables";
    }
    std::string text;
    for (const Ptr<Element> element : _navigatableElements) {
        text += (element ? element->GetId() : std::string()) + "\n";
    }
    // An index outside the list gives an empty id and no failure. With elements a and b and index
    // 1, the text lists both ids and ends with b as the selected one.
    const bool isValid = _selectedIndex >= 0 && _selectedIndex < static_cast<int>(_navigatableElements.size());
    const Ptr<Element> selected = isValid ? _navigatableElements[static_cast<size_t>(_selectedIndex)].Get() : nullptr;
    return text + "\nSELECTED ELEMENT ID : " + (selected ? selected->GetId() : std::string()) + ";";
}

void KeyboardNavigationController::UpdateDebugText() {
    const Ptr<Kelvo::GameObject> overlay = _debugOverlay;
    // The label is looked up on each call, and a missing overlay, child or label simply means that
    // nothing is written.
    const Ptr<Kelvo::Transform> child = overlay ? overlay->GetTransform().Find("DebugText") : nullptr;
    if (const Ptr<Kelvo::UILabel> label = child ? child->GetGameObject().GetComponent<Kelvo::UILabel>() : nullptr) {
        label->SetText(GetDebugText());
    }
}

} // namespace Zemra::Zarar::Accessibility
