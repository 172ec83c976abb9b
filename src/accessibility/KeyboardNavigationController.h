#pragma once

#include "accessibility/IKeyboardNavigationController.h"
#include "accessibility/KeyboardNavigationInputController.h"
#include "core/properties/PropertyCallbacks.h"
#include "engine/Forward.h"
#include "platform/math/Vector.h"
#include "viewmodels/actions/lab/NavigatableActions.h"
#include "viewmodels/base/collections/CollectionDelegates.h"

#include <array>
#include <deque>
#include <optional>
#include <unordered_set>

namespace Kelvo {
class Camera;
class Collider;
class GameObject;
class Transform;
class UIButton;
} // namespace Kelvo

namespace Tirnel {
class CollectionBase;
}

namespace Zemra::Zarar::ViewModels {
class Action;
class Element;
class Hand;
class Mission;
class Placeholder;
class Scene;
class Screen;
class Viewable;
namespace Conditions {
class Condition;
}
namespace Actions {
class Setter;
}
namespace GUI {
class GUIButton;
class GUIMarkdown;
class GUIPage;
class GUIPopup;
} // namespace GUI
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Views {
class HandView;
class IView;
} // namespace Zemra::Zarar::Views

namespace Zemra::Zarar::Accessibility {

/// Turns the keys of accessibility mode into navigation of the lab room, of a machine's GUI buttons, of the
/// tablet and of a modal popup, and tells what it selects, clicks and lists. There is one while the mode is on.
class KeyboardNavigationController : public Object,
                                     public Interfaces::IKeyboardNavigationController,
                                     public ViewModels::Actions::IManualNavigatables {
    PLAIN_OBJECT(KeyboardNavigationController, Object)

public:
    using Element = ViewModels::Element;
    using GUIButton = ViewModels::GUI::GUIButton;
    using Viewable = ViewModels::Viewable;

    static constexpr int KivtabNavigatableUpdateFrame = 20;
    static constexpr float FieldOfViewThreshold = 0.7f;
    static constexpr float VerticalScrollingMagnitude = 0.05f;
    static constexpr std::string_view TagsPlacementFormat = "Place {0} here";
    static constexpr float ButtonOperateRange = 6.0f;
    static constexpr std::array<std::string_view, 1> PageBlockerButtonNames{"clickblocker"};
    /// Index of the lab-room selection when nothing is selected.
    static constexpr int NothingSelected = -2;
    /// Lab-room keys kept while the view turns; a key held down repeats no further than this.
    static constexpr size_t MaxPendingLabRoomInput = 8;

    static Ptr<KeyboardNavigationController> GetInstance();
    /// Keeps the first instance when there is one already.
    static void Create(Ptr<Interfaces::IEngine> engine, Interfaces::IKeyboardNavigationInputController& input);
    static void Destroy();
    /// Whether the player takes the keyboard from the page that shows it; only a browser build has a page.
    static void SetWebGLKeyboard(bool enabled);
    static void ToggleDebugMode();

    void Init(Interfaces::IEngine& engine, Interfaces::IKeyboardNavigationInputController& input);

    // What the speech follows.
    void SubscribeToNavigatablesChanged(const NavigatablesHandler& handler) override;
    void UnsubscribeToNavigatablesChanged(const NavigatablesHandler& handler) override;
    void SubscribeToOtherButtonsChanged(const TextsHandler& handler) override;
    void UnsubscribeToOtherButtonsChanged(const TextsHandler& handler) override;
    void SubscribeToSelected(const ViewableHandler& handler) override;
    void UnsubscribeToSelected(const ViewableHandler& handler) override;
    void SubscribeToClicked(const ViewableHandler& handler) override;
    void UnsubscribeToClicked(const ViewableHandler& handler) override;
    void SubscribeToOtherButtonSelected(const TextHandler& handler) override;
    void UnsubscribeToOtherButtonSelected(const TextHandler& handler) override;
    void SubscribeToToggleKivtab(const FlagHandler& handler) override;
    void UnsubscribeToToggleKivtab(const FlagHandler& handler) override;
    void SubscribeToSelectedWikiChanged(const WikiHandler& handler) override;
    void UnsubscribeToSelectedWikiChanged(const WikiHandler& handler) override;
    void SubscribeToMarkdownBindingOnWikiDownloaded(const ArticleHandler& handler) override;
    void UnsubscribeToMarkdownBindingOnWikiDownloaded(const ArticleHandler& handler) override;
    void SubscribeToIsViewingImageChangedHandler(const PropertyHandler& handler) override;
    void UnsubscribeToIsViewingImageChangedHandler(const PropertyHandler& handler) override;
    void SubscribeToEndOfHyperlinksIteration(const SignalHandler& handler) override;
    void UnsubscribeToEndOfHyperlinksIteration(const SignalHandler& handler) override;
    void SubscribeToTheoryRead(const TextHandler& handler) override;
    void UnsubscribeToTheoryRead(const TextHandler& handler) override;
    void SubscribeToTheoryPageVisibilityChanged(const FlagHandler& handler) override;
    void UnsubscribeToTheoryPageVisibilityChanged(const FlagHandler& handler) override;

    // Content's own additions and removals.
    void AddNavigatable(Ptr<Viewable> viewable);
    void RemoveNavigatable(Ptr<Viewable> viewable);
    void AddManualNavigatable(Viewable& navigatable) override { AddNavigatable(&navigatable); }
    void RemoveManualNavigatable(Viewable& navigatable) override { RemoveNavigatable(&navigatable); }

    // The state of the three worlds.
    Ptr<ViewModels::Hand> GetKivtabHand() const;
    Ptr<Interfaces::IFocusManager> GetFocusManager() const;
    bool IsKivtabHandPresent() const;
    bool IsKivtabRaised() const;
    bool IsKivtabNavigationMode() const { return IsKivtabRaised() && !_isKivtabInTransition; }
    bool IsUIPopupNavigationMode() const { return _isPopupUIDialogActive && !_navigatableKivtabButtons.empty(); }
    bool IsCameraAnimating() const;
    /// The camera of the player's view once its main camera is set up, else none.
    Ptr<Kelvo::Camera> GetPlayerCamera() const;
    const std::vector<Weak<Element>>& GetNavigatableElements() const { return _navigatableElements; }
    const std::vector<Weak<GUIButton>>& GetNavigatableGUIButtons() const { return _navigatableGUIButtons; }
    const std::vector<Weak<GUIButton>>& GetNavigatableKivtabButtons() const { return _navigatableKivtabButtons; }
    const std::vector<Weak<Kelvo::UIButton>>& GetNavigatableHyperlinks() const { return _hyperlinkButtons; }
    int GetSelectedIndex() const { return _selectedIndex; }
    int GetSelectedKivtabIndex() const { return _selectedKivtabIndex; }
    Ptr<GUIButton> GetCurrentGUIButton() const { return _currentGUIButton; }
    Ptr<GUIButton> GetCurrentKivtabButton() const { return _currentKivtabButton; }
    bool IsInsideMachineUI() const { return _isInsideMachineUI; }
    std::vector<Weak<Kelvo::GameObject>> PageBlockerObjects;
    bool IsShowingDebug() const { return _isShowingDebug; }
    /// What the diagnostic overlay shows of the current selection.
    std::string GetDebugText() const;
    void SetIsShowingDebug(bool value);

    // The lab-room list.
    void UpdateNavigatables();
    void CheckCurrentTask();
    bool IsElementNavigatable(Element& element);
    std::vector<Ptr<Element>> GetFocusableChildren(const std::vector<Ptr<Element>>& elements);
    std::vector<Ptr<Element>> GetClosestNeighbours(Element& focused);
    static std::vector<Ptr<Element>> ExtractElementsFromAction(Ptr<ViewModels::Action> action);
    static std::vector<Ptr<Element>> ExtractElementsFromCondition(Ptr<ViewModels::Conditions::Condition> condition);
    /// The element that a setter aimed at an element or a machine's GUI writes to.
    static Ptr<Element> ElementOfSetter(ViewModels::Actions::Setter& setter);

    // Visibility, order and selection.
    bool VerifyElement(Ptr<Element> element) const;
    void SelectNextElement();
    void SelectPreviousElement();
    void PerformElementClick(Element& element);
    void PerformElementHover(Ptr<Element> element, bool hoverState) const;
    /// What the keys choose is the one thing lit: the resting pointer's hover goes, until the pointer moves.
    static void TakeOverFromThePointer();
    /// Whether a ray finds the target first among the lab's elements, passing over colliders whose names start with
    /// an exclusion and those under `passedOver`.
    static bool CanClickViaMouse(const Kelvo::Transform& target, Kelvo::Vector3 origin, Kelvo::Vector3 direction,
                                 float maxDistance, std::initializer_list<std::string_view> exclusions,
                                 Ptr<const Kelvo::Transform> passedOver = nullptr);

    // GUI buttons and popups.
    bool VerifyGUIButton(Ptr<GUIButton> button);
    bool UpdateFocusableButtons(Ptr<Element> element, bool recursive);
    bool SelectNextGUIButton();
    bool SelectPreviousGUIButton();
    void SelectCurrentGUIButton();
    bool ClickCurrentGUIButton();
    void ClearGUIButtons();
    void PerformGUIButtonClick(GUIButton& button);
    void PerformGUIButtonHover(Ptr<GUIButton> button, bool hoverState) const;
    static void PerformUIButtonClick(Ptr<Kelvo::UIButton> button);
    static void PerformUIButtonHover(Ptr<Kelvo::UIButton> button, bool hoverState);
    bool CalculateIsPopupShown(Ptr<ViewModels::GUI::GUIPopup> popup);
    bool IsInButtonOperateRange(Ptr<Viewable> viewable) const;
    bool CheckBlockedButton(const Kelvo::Camera& camera, Kelvo::Transform& button, bool useRootCamera) const;

    // The tablet.
    void EnsureValidKivtabNavigatables();
    void EnsureValidKivtabHyperlinks();
    void SelectNextKivtabObject(bool reverse);
    bool SelectNextMarkdownVideo(bool reverse);
    void SelectNextHyperlink(bool reverse, const std::function<void()>& onEndListReached);
    void ScrollUpCurrentKivtabObject();
    void ScrollDownCurrentKivtabObject();
    void ClickCurrentKivtabObject();
    void ResetPreviousKivtabObjectHighlighting(bool nullCurrentButtons);

    // The entries of the keyboard and of the engine.
    void NavigationInputHandler(KeyboardNavigationInputEventType eventType);
    void OnEngineUpdate(double deltaTime);
    void OnPointerTookOver();
    void OnScreenSizeChanged();

private:
    void TearDown();
    void OnFocusedObjectChanged();
    void OnSceneChanged();
    /// Follows whether the current scene is shown: a list asked for while it was still on its way is built once it is.
    void WatchCurrentScene();
    void OnCurrentSceneShownChanged();
    void OnMissionChanging(Ptr<ViewModels::Mission> oldMission, Ptr<ViewModels::Mission> newMission);
    void OnTaskListChanged();
    void IsKivtabEnlargedChangedHandler();
    void OnHandViewOnEnlargingKivtabMovementFinished();
    void HandleLabRoomInput(KeyboardNavigationInputEventType eventType);
    void ApplyLabRoomInput(KeyboardNavigationInputEventType eventType);
    /// The oldest lab-room key that waited for the view's turn, once the view stands.
    void ApplyPendingLabRoomInput();
    /// After a click and the rebuild it asked for: the chosen element stays chosen and lit while it is listed and
    /// shown, and otherwise nothing is chosen.
    void KeepOrResetTheChoice();
    /// Whether the element is listed and Return can act on it: what Return may still press.
    /// A thing chosen in the room stops being choosable once a hand takes it up; one chosen in the hand stays so there.
    bool IsStillChoosable(const Element& element) const;
    /// What the player's hands hold, but the tablet, that Return can act on: the keys reach it beside the things of
    /// the bench.
    std::vector<Ptr<Element>> GetHeldElements() const;
    static bool IsInAHand(const Element& element);
    /// Once the chosen element stopped being choosable, nothing is chosen.
    void DropTheChoiceOnceGone();
    /// Once the tablet is put away, what was chosen in the room as the keys raised it is chosen again where it still
    /// can be.
    void ChooseAgainWhatTheTabletCovered();
    /// Once the popup that took the keys is gone, what was chosen in the room before it shows chosen again, or nothing
    /// is chosen.
    void ShowTheRoomChoiceAgainOnceThePopupIsGone();
    /// Whether the tablet's or a popup's button is what Return may still press: shown, taking clicks, on a tablet
    /// that stands raised or a popup that has the keys.
    bool IsStillPressable(const GUIButton& button) const;
    /// Once the chosen button of the tablet or a popup stopped being pressable, nothing there is chosen.
    void DropTheKivtabChoiceOnceGone();
    /// Keeps where the chosen button stood among the listed ones, so that the next Tab goes on from there once it is
    /// gone, as from an answer to the Continue that takes its place; nothing when it is not listed.
    void KeepThePlaceOfTheGoneChoice(const GUIButton& button);
    /// The index from which the next Tab walks, forward or back, once the chosen button is gone: after the last button
    /// that stood before it and is still listed; none when no place is kept.
    std::optional<int> StartAtThePlaceOfTheGoneChoice(bool reverse);
    void HandleKivtabInput(KeyboardNavigationInputEventType eventType);
    void ToggleKivtab();
    void TriggerShortcut(int number);
    void RegisterShortcuts(const std::vector<Weak<GUIButton>>& buttons);
    void UnregisterShortcuts(const std::vector<Weak<GUIButton>>& buttons);
    void RunDelayed(double seconds, void (KeyboardNavigationController::*action)());
    Routine DelayedAction(double seconds, void (KeyboardNavigationController::*action)());
    void RequestRebuild() { UpdateNavigatables(); }
    /// Rebuilds the list once `seconds` of the lab have passed; a save keeps how long each such rebuild still waits.
    void RequestRebuildIn(double seconds, bool isFromSave = false);
    Routine DelayedRebuild(uint64_t serial);
    void TakeStep(double deltaTime) { _stepSeconds = deltaTime; }
    void RemoveLastSelectedHover();

    // The lab-room list, step by step.
    /// Lists what can be chosen around the focus; without any, its buttons where that is allowed.
    void ListElementsAround(const Ptr<Element>& focused, bool isButtonListAllowed);
    void UpdateNavigatableElements(const std::vector<Ptr<Element>>& candidates);
    void CheckForElementsToWatch(const std::vector<Ptr<Element>>& elements);
    void ClearWatchedPlaceholders();
    void OnWatchedElementChanged();
    void OnWatchedPlaceholderChanged(Core::DependencyObject& sender, const Core::DependencyPropertyChangedEventArgs&);
    void ApplyManualNavigatables();
    void Request(bool isAddition, Viewable& viewable);
    /// Puts `viewable` on the content's additions, or its removals, and keeps the request until the list is rebuilt.
    void TakeAddition(Viewable& viewable);
    void TakeRemoval(Viewable& viewable);
    void ForgetManualNavigatables();
    void TakeUpHeldRequests();
    bool TakeUpWaitingRebuilds();
    void TakeUpTheResumedMachineButton();

    // Saving and resuming what content and the keys changed.
    void WriteSave();
    void TakeUpSave();
    /// The button that the keys have chosen, lit, for Return to press, on the raised tablet or in a dialogue in front
    /// of the lab; none where they chose none there.
    Ptr<GUIButton> GetChosenKivtabButton() const;
    /// Lights again the button that the keys had chosen in the save, where its list holds it.
    void TakeUpTheResumedButtonChoice();
    /// Chooses the button at `index` of the tablet's or the popup's list: lit, current and named.
    void ChooseKivtabButton(int index);
    void CalculatePlaceholderTooltip(Element& element) const;
    bool HasTooltip(const Element& element) const;
    void RaiseNavigatablesChanged();
    /// `NavigatablesChanged` with the tablet's or the popup's buttons, when there are any.
    void RaiseKivtabButtonsChanged();
    /// Tells the log and the listeners what the keys chose now.
    void RaiseSelected(Viewable& chosen);
    void CheckIfElementsAreBlocked();
    void SortNavigateablesLeftToRight();
    /// The listed element nearest the middle of the view, or none without a player camera.
    Ptr<Element> GetCameraFacingElement() const;
    int GetCenterElementIndex() const;
    std::optional<int> FindAskedForElement() const;
    static bool IsFlashing(const Element& element);
    /// Lists now what the lab began to show for the next step, where the rebuild that its change asked for still
    /// waits.
    void TakeUpWhatTheLabBeganToShow();
    /// The index that an arrow by `step` chooses from the place of the last choice, across the view as the learner
    /// sees it now: the first listed thing beyond the place that way, wrapping; none where no place is known.
    std::optional<int> FindFromThePlaceOfTheLastChoice(int step) const;
    /// The thing that stands for where the element is on the bench: the place that holds it, or the element itself.
    static Ptr<Element> PlaceOf(Element& element);
    void UpdateSelectedElement();
    void SelectCurrentElement();
    void LightFocusElement(Element& element, bool isTurnedAnyway = false);
    void RemoveAllElementHovers() const;
    void ResetLabRoomSelection();
    /// Whether the learner entered the GUI buttons of the last selected element.
    bool TryEnterMachine(bool fromTheEnd);
    /// The index of the first element from `index` on, walking by `step` and wrapping, that Return can act on; none
    /// when no listed element can be acted on.
    std::optional<int> FirstElementToActOn(int index, int step) const;
    /// Whether a listed element can still be seen and used: content may have hidden it since the list was built.
    static bool IsStillShown(const Element& element);
    /// Whether Return on the element would do something: it is shown, and it is not a thing in a hand that answers no
    /// click of its own, as the jug held while the card asks for its place does not.
    static bool CanReturnActOn(const Element& element);

    // GUI buttons and popups, step by step.
    std::vector<Ptr<GUIButton>> GetFocusableButtons(const std::vector<Ptr<ViewModels::Screen>>& screens);
    std::vector<Ptr<GUIButton>> GetElementFocusableButtonsRecursively(Element& element);
    int CountFocusableButtons(Element& element);
    void WatchGUIButton(GUIButton& button);
    void OnWatchedGUIButtonChanged(Core::DependencyObject& sender, const Core::DependencyPropertyChangedEventArgs&);
    void ClearWatchedGUIButtons();
    void ClearWatchedTables();
    void OnWatchedTableChanged(Tirnel::CollectionBase& sender, Tirnel::ChangedItems, Tirnel::ChangedItems);
    void OnPopupVisibilityChanged(Core::DependencyObject& sender, const Core::DependencyPropertyChangedEventArgs&);
    bool CheckGUIPopup(Ptr<ViewModels::GUI::GUIPopup> popup);
    std::vector<Ptr<GUIButton>> ExtractActiveButtonsFromGuiPopup(ViewModels::GUI::GUIPopup& popup);
    void CheckIfKivtabButtonsAreBlocked(std::vector<Weak<GUIButton>>& buttons);
    void CheckOtherButtonsAreBlocked(std::vector<Weak<Kelvo::UIButton>>& buttons) const;
    void ClearKivtabButtons();

    // The theory page, documents and images on the tablet.
    void ProcessTheoryPageCallbacks(const std::vector<Weak<GUIButton>>& buttons);
    static Ptr<ViewModels::GUI::GUIPage> TryGetTheoryPage(GUIButton& button);
    void OnTheoryPageVisibilityChanged(bool isVisible);
    void OnIsViewingImageChanged(Core::DependencyObject& sender,
                                 const Core::DependencyPropertyChangedEventArgs& change);
    void OnIsIteratingHyperlinksChanged(Core::DependencyObject& sender,
                                        const Core::DependencyPropertyChangedEventArgs& change);
    void OnWikiDownloaded(const Helpers::Ploma::WikiDownloadEventArgs& article);
    void OnReadWiki(const std::string& slug);
    void DetachDocumentHandlers();
    void UpdateDebugText();

    Weak<Interfaces::IEngine> _engineRoot;
    Ref<Object> _inputOwner;
    Ptr<Interfaces::IKeyboardNavigationInputController> _inputController;

    // The lab room.
    std::vector<Weak<Element>> _navigatableElements;
    int _selectedIndex = 0;
    Weak<Element> _lastSelectedElement;
    /// Whether that element was in a hand when it was chosen.
    bool _isChoiceInAHand = false;
    /// Where the learner's last choice at the bench stood: the thing chosen, or the place that held it then. Once
    /// nothing is chosen, as after a press of Return, the arrows go on from there.
    Weak<Element> _placeOfLastChoice;
    /// What was chosen in the room when the keys raised the tablet over it, until the tablet is put away.
    Weak<Element> _choiceBehindTheTablet;
    std::vector<Weak<Element>> _currentTaskRelatedElements;
    bool _isNavigatablesSpecifiedFromTask = false;
    bool _isCurrentTaskNeedsUpdate = false;
    Weak<ViewModels::Mission> _currentMission;
    Weak<Tirnel::CollectionBase> _watchedTaskList;
    Weak<ViewModels::Scene> _watchedScene;
    std::vector<Weak<Element>> _watchedElements;
    /// For membership only; never walked.
    std::unordered_set<const Element*> _watchedElementKeys;
    std::vector<Weak<Viewable>> _manuallyAddedNavigatables;
    std::vector<Weak<Viewable>> _manuallyRemovedNavigatables;
    /// The additions and removals as the list's last rebuild applied them, and the requests made since: a save keeps
    /// both, so that the resumed lab's list is the one that the lab that went on had until its next rebuild.
    std::vector<Weak<Viewable>> _appliedAdditions;
    std::vector<Weak<Viewable>> _appliedRemovals;
    struct NavigatableRequest {
        bool IsAddition = false;
        Weak<Viewable> Target;
    };
    std::vector<NavigatableRequest> _requestsSinceRebuild;
    /// A resumed lab's requests from its save, held until a rebuild from the save applies them, as one of those that
    /// waited at the save did in the lab that went on: the opening's own rebuilds had no such counterpart.
    std::vector<NavigatableRequest> _heldRequests;
    /// The rebuilds asked for, each with the seconds of the lab that it still waits.
    struct PendingRebuild {
        uint64_t Serial = 0;
        double Seconds = 0;
        bool IsFromSave = false;
    };
    std::vector<PendingRebuild> _pendingRebuilds;
    uint64_t _lastRebuildSerial = 0;
    /// The length of the lab's fixed step, by which the rebuilds count down.
    double _stepSeconds = 0.02;
    std::deque<KeyboardNavigationInputEventType> _pendingLabRoomInput;

    // The GUI buttons of a machine, and popups.
    std::vector<Weak<GUIButton>> _navigatableGUIButtons;
    int _buttonIndex = 0;
    Weak<GUIButton> _currentGUIButton;
    bool _isInsideMachineUI = false;
    /// Set while the arrows enter a machine from the room, whose label then fades on its own.
    bool _isEnteringMachine = false;
    std::vector<Weak<GUIButton>> _currentTaskRelatedGUIButtons;
    std::vector<Weak<GUIButton>> _watchedGUIButtons;
    std::vector<Weak<Tirnel::CollectionBase>> _watchedTables;
    std::vector<Weak<ViewModels::GUI::GUIPopup>> _watchedGUIPopups;
    bool _isPopupUIDialogActive = false;
    /// A popup took the keys and the light from the room's choice.
    bool _isRoomChoiceHiddenByPopup = false;

    // The tablet.
    std::vector<Weak<GUIButton>> _navigatableKivtabButtons;
    int _selectedKivtabIndex = -1;
    Weak<GUIButton> _currentKivtabButton;
    /// The button that the keys had chosen in the save that the lab resumed from, until the learner presses a key.
    Weak<GUIButton> _resumedButtonChoice;
    /// The button of the focused machine that the keys had chosen when the lab was saved, until it is lit again.
    int _resumedMachineButton = -1;
    std::vector<Weak<GUIButton>> _buttonsBeforeTheGoneChoice;
    std::string _selectedKivtabObjectName;
    Weak<Views::IView> _kivtabScreenView;
    Weak<ViewModels::Hand> _kivtabHand;
    Weak<Views::HandView> _kivtabHandView;
    bool _isKivtabInTransition = false;
    int _frameCounter = 0;
    std::vector<Weak<Kelvo::UIButton>> _hyperlinkButtons;
    int _selectedHyperlinkIndex = -1;
    Weak<Kelvo::UIButton> _currentHyperlinkButton;
    bool _isHyperlinkNavigatable = false;
    Weak<ViewModels::GUI::GUIMarkdown> _markdownToIterateHyperlinks;
    std::vector<Weak<Kelvo::UIButton>> _kivtabMarkdownVideoButtons;
    int _selectedMarkdownVideoIndex = -1;
    Weak<Kelvo::UIButton> _currentMarkdownVideoButton;
    bool _isMarkdownVideoNavigatable = false;
    Weak<ViewModels::GUI::GUIPage> _theoryPage;
    Weak<ViewModels::GUI::GUIMarkdown> _theoryMarkdown;
    bool _theoryPageVisible = false;
    /// Everything whose image-viewing or hyperlink handlers are attached, so that tear-down detaches them.
    std::vector<Weak<Core::DependencyObject>> _hookedDocuments;

    std::array<std::vector<Weak<GUIButton>>, 10> _buttonsWithGlobalShortcut;
    bool _isShowingDebug = false;
    Weak<Kelvo::GameObject> _debugOverlay;

    Event<const Viewables&> _navigatablesChanged;
    Event<const std::vector<std::string>&> _otherButtonsChanged;
    Event<Viewable&> _selected;
    Event<Viewable&> _clicked;
    Event<const std::string&> _otherButtonSelected;
    Event<bool> _toggleKivtab;
    Event<ViewModels::Wiki&> _selectedWikiChanged;
    Event<const Helpers::Ploma::WikiDownloadEventArgs&> _markdownBindingOnWikiDownloaded;
    Event<Core::DependencyObject&, const Core::DependencyPropertyChangedEventArgs&> _isViewingImageChanged;
    Event<> _endOfHyperlinksIteration;
    Event<const std::string&> _theoryRead;
    Event<bool> _theoryPageVisibilityChanged;
};

} // namespace Zemra::Zarar::Accessibility
