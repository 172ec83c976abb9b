#pragma once

#include "kit/async/Routine.h"
#include "model/values/Vector2.h"
#include "viewmodels/base/Draggable.h"
#include "viewmodels/scene/elements/IClickable.h"
#include "viewmodels/scene/elements/QuintorElementType.h"

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class ElementModel;
}

namespace Zemra::Zarar::Utils {
class CollectionDependencyPropertyMonitor;
}

namespace Zemra::Zarar::ViewModels {

class Decal;
class Parameter;
class Screen;
class State;

namespace Actions {
class ExplodeAction;
}
namespace Collections {
class StateGroupCollection;
}
namespace GUI {
class GUIDialogue;
}
namespace Triggers {
class Trigger;
}

/// An interactive object of the lab: a bottle, a bench, the tablet, a whole scene. It takes its children, states,
/// screens and decals through its life cycle, and turns the learner's clicks into events, drops and focus.
class Element : public Draggable, public virtual Interfaces::IContextElement, public Interfaces::IClickable {
    OBJECT(Element, Draggable)

public:
    using DropEvent = SideEvent<Element&, Triggers::DropEventArgs&>;

    static constexpr float DegreesPerCircle = 360;
    static constexpr float DegreesPerSemicircle = 180;
    static constexpr bool DefaultIsDropAllowed = true;
    static constexpr float TooltipPerCharacterDurationSeconds = 0.05f;
    static constexpr float TooltipMinimumDurationSeconds = 3;

    static const Property<Ref<BaseCollection<Element>>> ElementsProperty;
    static const Property<Ref<Collections::StateGroupCollection>> StateGroupsProperty;
    static const Property<Ref<BaseCollection<Screen>>> ScreensProperty;
    static const Property<Ref<BaseCollection<Decal>>> DecalsProperty;
    static const Property<Ref<BaseCollection<Parameter>>> ParametersProperty;
    static const Property<double> MassProperty;
    /// With everything that it holds.
    static const Property<double> TotalMassProperty;
    static const Property<int> ClickCountProperty;
    /// The short name of the view model's class.
    static const Property<std::string> TypeProperty;
    static const Property<bool> IsShadowVisibleProperty;
    /// The explosion that the view plays.
    static const Property<Weak<Actions::ExplodeAction>> ExplodeActionProperty;
    static const Property<double> TemperatureProperty;
    static const Property<bool> IsMouseOverProperty;
    static const Property<bool> AllowTrashingProperty;
    static const Property<bool> IsPickUpAllowedProperty;
    static const Property<bool> IsDropAllowedProperty;
    /// In seconds, counting down; a negative one lasts until it is changed.
    static const Property<int> EmphasisDurationProperty;
    static const Property<bool> IsEmphasizedProperty;
    /// Whether a click is accepted at the moment.
    static const Property<bool> IsClickEnabledProperty;
    /// A hand holds it.
    static const Property<bool> IsHoldingProperty;
    static const Property<Model::Color> TintColorProperty;
    /// Degrees about the vertical axis, from -180 to 180. Not a number keeps the scene object's own.
    static const Property<float> RotationProperty;
    static const Property<bool> IsTooltipShownProperty;
    /// The authored texts.
    static const Property<std::string> DefaultTooltipProperty;
    static const Property<std::string> DefaultExtendedTooltipProperty;
    /// The texts that are shown at the moment.
    static const Property<std::string> TooltipProperty;
    static const Property<std::string> ExtendedTooltipProperty;
    static const Property<std::string> AccessibilityTooltipProperty;
    /// On and above the parent surface. Infinity keeps the scene object's own.
    static const Property<Model::Vector2> PositionProperty;
    static const Property<float> SurfaceOffsetProperty;
    /// The id of each state group's current state.
    static const Property<std::vector<std::string>> ActiveStatesProperty;
    static const Property<bool> IsClickableProperty;
    static const Property<bool> InheritTemperatureProperty;
    static const Property<bool> AllowHandRotationProperty;
    static const Property<std::string> BasedOnProperty;
    static const Property<bool> IsHighlightableProperty;
    /// The template of its tooltip panel; empty for the default one.
    static const Property<std::string> GUITooltipIdProperty;
    /// The scene object or asset that its view copies.
    static const Property<std::string> SourceIdProperty;

    /// The view model of the class that the type registry has for the model.
    static Ref<Element> Instantiate(Model::ElementModel& model, IViewModel& parent);
    /// An element made from a template, or from a copy of it. An empty id is replaced by a unique one.
    static Ref<Element> InstantiateViewModel(Ptr<Model::ElementModel> templateModel, IViewModel& parent,
                                             std::string newId, bool useOriginalModel, bool activate);
    static Ref<Element> InstantiateViewModel(const Element& templateElement, IViewModel& parent,
                                             const std::string& newId, bool activate);
    /// Every dialogue on the element's screens.
    static std::vector<Ptr<GUI::GUIDialogue>> GetGuiDialogues(const Element& element);
    /// Splits an id into its stem and the number that `pattern` finds at its end, which is at least 1.
    static std::pair<std::string, int> PrepareIdToBeCloned(const std::string& oldId, std::string_view pattern);
    static float ClampRotationInKelvoEditorStyle(float degrees);
    static float CalculateTooltipShowDuration(std::string_view message);

    void Init(Model::ElementModel& model, Ptr<IViewModel> parent);

    Ptr<BaseCollection<Element>> GetElements() const { return Get(ElementsProperty); }
    Ptr<Collections::StateGroupCollection> GetStateGroups() const { return Get(StateGroupsProperty); }
    Ptr<BaseCollection<Screen>> GetScreens() const { return Get(ScreensProperty); }
    Ptr<BaseCollection<Decal>> GetDecals() const { return Get(DecalsProperty); }
    Ptr<BaseCollection<Parameter>> GetParameters() const { return Get(ParametersProperty); }
    double GetMass() const { return Get(MassProperty); }
    void SetMass(double value) { Set(MassProperty, value); }
    double GetTotalMass() const { return Get(TotalMassProperty); }
    int GetClickCount() const { return Get(ClickCountProperty); }
    void SetClickCount(int value) { Set(ClickCountProperty, value); }
    std::string GetType() const { return Get(TypeProperty); }
    void SetType(const std::string& value) { Set(TypeProperty, value); }
    bool IsShadowVisible() const { return Get(IsShadowVisibleProperty); }
    void SetIsShadowVisible(bool value) { Set(IsShadowVisibleProperty, value); }
    Ptr<Actions::ExplodeAction> GetExplodeAction() const { return Get(ExplodeActionProperty); }
    void SetExplodeAction(Ptr<Actions::ExplodeAction> value) { Set(ExplodeActionProperty, value); }
    double GetTemperature() const { return Get(TemperatureProperty); }
    void SetTemperature(double value) { Set(TemperatureProperty, value); }
    bool IsMouseOver() const { return Get(IsMouseOverProperty); }
    bool GetAllowTrashing() const { return Get(AllowTrashingProperty); }
    void SetAllowTrashing(bool value) { Set(AllowTrashingProperty, value); }
    bool IsPickUpAllowed() const { return Get(IsPickUpAllowedProperty); }
    void SetIsPickUpAllowed(bool value) { Set(IsPickUpAllowedProperty, value); }
    bool IsDropAllowed() const { return Get(IsDropAllowedProperty); }
    void SetIsDropAllowed(bool value) { Set(IsDropAllowedProperty, value); }
    int GetEmphasisDuration() const { return Get(EmphasisDurationProperty); }
    void SetEmphasisDuration(int value) { Set(EmphasisDurationProperty, value); }
    bool IsEmphasized() const { return Get(IsEmphasizedProperty); }
    void SetIsEmphasized(bool value) { Set(IsEmphasizedProperty, value); }
    bool IsClickEnabled() const { return Get(IsClickEnabledProperty); }
    bool IsHolding() const { return Get(IsHoldingProperty); }
    void SetIsHolding(bool value) { Set(IsHoldingProperty, value); }
    Model::Color GetTintColor() const { return Get(TintColorProperty); }
    void SetTintColor(Model::Color value) { Set(TintColorProperty, value); }
    float GetRotation() const { return Get(RotationProperty); }
    void SetRotation(float value) { Set(RotationProperty, value); }
    bool IsTooltipShown() const { return Get(IsTooltipShownProperty); }
    void SetIsTooltipShown(bool value) { SetProtected(IsTooltipShownProperty, value); }
    std::string GetDefaultTooltip() const { return Get(DefaultTooltipProperty); }
    void SetDefaultTooltip(const std::string& value) { Set(DefaultTooltipProperty, value); }
    std::string GetDefaultExtendedTooltip() const { return Get(DefaultExtendedTooltipProperty); }
    void SetDefaultExtendedTooltip(const std::string& value) { Set(DefaultExtendedTooltipProperty, value); }
    std::string GetTooltip() const { return Get(TooltipProperty); }
    void SetTooltip(const std::string& value) { Set(TooltipProperty, value); }
    std::string GetExtendedTooltip() const { return Get(ExtendedTooltipProperty); }
    void SetExtendedTooltip(const std::string& value) { Set(ExtendedTooltipProperty, value); }
    std::string GetAccessibilityTooltip() const { return Get(AccessibilityTooltipProperty); }
    void SetAccessibilityTooltip(const std::string& value) { Set(AccessibilityTooltipProperty, value); }
    Model::Vector2 GetPosition() const { return Get(PositionProperty); }
    void SetPosition(Model::Vector2 value) { Set(PositionProperty, value); }
    float GetSurfaceOffset() const { return Get(SurfaceOffsetProperty); }
    void SetSurfaceOffset(float value) { Set(SurfaceOffsetProperty, value); }
    std::vector<std::string> GetActiveStates() const { return Get(ActiveStatesProperty); }
    void SetActiveStates(const std::vector<std::string>& value) { Set(ActiveStatesProperty, value); }
    bool IsClickable() const { return Get(IsClickableProperty); }
    void SetIsClickable(bool value) { Set(IsClickableProperty, value); }
    bool GetInheritTemperature() const { return Get(InheritTemperatureProperty); }
    void SetInheritTemperature(bool value) { Set(InheritTemperatureProperty, value); }
    bool GetAllowHandRotation() const { return Get(AllowHandRotationProperty); }
    void SetAllowHandRotation(bool value) { Set(AllowHandRotationProperty, value); }
    std::string GetBasedOn() const { return Get(BasedOnProperty); }
    bool IsHighlightable() const { return Get(IsHighlightableProperty); }
    void SetIsHighlightable(bool value) { Set(IsHighlightableProperty, value); }
    std::string GetGUITooltipId() const { return Get(GUITooltipIdProperty); }
    void SetGUITooltipId(const std::string& value) { Set(GUITooltipIdProperty, value); }
    std::string GetSourceId() const { return Get(SourceIdProperty); }
    void SetSourceId(const std::string& value) { Set(SourceIdProperty, value); }

    /// It was made from an item template.
    bool IsCreated() const { return _isCreated; }
    void SetIsCreated(bool value) { _isCreated = value; }

    // Life cycle
    /// Does nothing while `IsAwaitingItsState`; an override must then do nothing either.
    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    void UpdateParent(Ptr<IViewModel> newParent) override;
    void DetachParent() override;
    void ReleaseReferences() override;
    /// It is attached to a state, which has activated it already or has yet to do so.
    bool IsAwaitingItsState();
    /// Hides and deactivates it as far as needed, and destroys it.
    void Discard();
    /// Discards the element, unless the explosion is null.
    void Explode(Ptr<Actions::ExplodeAction> explodeAction);

    // Children and states
    /// All descendants, those of every state included.
    virtual std::vector<Ptr<Element>> GetChildElements() const;
    virtual std::vector<Ptr<Placeholder>> GetChildPlaceholders(bool includeSelf = false);
    std::vector<Ptr<Focusable>> GetFocusableChildren() const override;
    std::vector<Ptr<Screen>> GetUIScreens() const;
    Ptr<State> GetState(std::string_view stateId) const;
    void GotoState(const std::string& stateId);
    void ToggleState(const std::string& stateGroupId);
    void UpdateActiveStates();
    /// Whether a scene object that is marked as `type` may present this element.
    virtual bool CheckTypeOfQuintorElement(QuintorElementType type) const;

    // Mass and temperature
    virtual double CalculateTotalMass() const;
    void UpdateTotalMass();
    void UpdateTemperature();

    // Clicks, drops and hovering
    void OnGameObjectClick(Model::HandType handType, bool saveInPlayHistory) override;
    void OnGameObjectClick(Model::HandType handType, bool saveInPlayHistory, bool ignoreClickEnabled);
    virtual void RaiseClickEvent(Triggers::ElementClickEventArgs& args);
    /// These are called on the element that is being dropped.
    virtual void OnPreviewDrop(Triggers::DropEventArgs& args) { PreviewDrop(*this, args); }
    virtual void OnDrop(Triggers::DropEventArgs& args) { Drop(*this, args); }
    /// Tells whether a handler of `PreviewDrop` has handled the drop.
    bool RaiseOnDropOnPlaceholder(const Triggers::ElementClickEventArgs& args);
    void OnGameObjectHover(bool isHovered);
    void OnHover(bool isHovered);
    /// A click on a part of something that is out of the focus's reach belongs to that something.
    Element& FindValidElementForClickEvent();
    /// The nearest element above both, surfaces aside.
    Ptr<Element> FindSharedParent(Ptr<Focusable> focusable) const;
    /// Fails when the element is in the list already, which only a loop among parents can cause.
    static void AddWithCheck(std::vector<Ptr<Element>>& list, Element& element);
    bool CanClick(const Element& target, bool ignoreClickEnabled) const;
    /// True while every click trigger of the element still runs what an earlier click started.
    bool IsStillAnsweringAClick() const;
    bool IsInteractionAllowed() const;

    // The triggers that a click has started and that have not finished
    void SubscribeToTriggerCompletion(Model::Enums::Event eventType);
    void RemoveInvokingTrigger(Triggers::Trigger& trigger);
    void CheckInvokingTriggers();
    void CancelEvent();
    void CancelDropEvent() { CancelEvent(); }
    bool IsTriggerActionInvoking() const { return _isTriggerActionInvoking; }
    void SetIsTriggerActionInvoking(bool value);

    // Whether it and its screens take clicks
    virtual bool CalculateClickEnabledState() const;
    virtual bool CalculateScreenClickEnabledState() const;
    /// Why it takes no clicks, one reason a line.
    virtual std::string ClickEnabledReasons() const;
    void UpdateClickEnabledState();
    void UpdateIsClickEnabledRecursively(int depth = 0);
    void UpdateClickAndDragStates();
    void UpdateScreenState();
    void UpdateScreenState(bool isClickEnabled);
    void UpdateScreenStateRecursively();
    void RefreshViewState();

    // Tooltips
    /// Goes back to the authored texts.
    virtual void ResetTooltip();
    void OnGameObjectTooltip(bool isShown);
    /// Shows the message in place of the tooltip, for as long as it takes to read.
    void ShowNotificationTooltip(const std::string& message);
    void HideNotificationTooltip();
    bool IsNotificationTooltip() const { return _isNotificationTooltip; }
    void SetIsNotificationTooltip(bool value) { _isNotificationTooltip = value; }
    bool IsAccessibilityTooltipAssigned() const { return _isAccessibilityTooltipAssigned; }
    /// Made on first use.
    Screen& GetTooltipScreen();

    SideEvent<Element&> Shown;
    SideEvent<Element&> Hidden;
    DropEvent PreviewDrop;
    DropEvent Drop;
    SideEvent<Element&> TriggersFinished;
    /// At the end of `Deactivate`.
    SideEvent<Element&> OnDeactivate;
    /// At the start of `Destroy`; the element's view goes with it.
    SideEvent<> OnDestroy;
    /// After each assignment, also one that changes nothing.
    SideEvent<> IsTriggerActionInvokingChanged;
    /// All of them hear of a click first, with the hand and whether to record it. One that answers true consumes it.
    SideQuery<bool(Model::HandType, bool)> PriorityClickActions;

protected:
    /// Only an element of this class: a container, a place or another kind made from it makes its triggers with it.
    bool MayClickTriggersWait() const override { return &RuntimeType() == &TypeOf<Element>(); }
    void OnLoad() override;
    void OnFollowerInPlace(int follower) override;
    void MakeValue(const DependencyProperty& property) override;
    void OnShow() override;
    void OnHide() override;
    void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) override;

private:
    float CoerceRotation(float degrees) const;
    Core::Command& GetGotoStateCommand();
    void CreateChildren();
    void MakeStateGroups();
    void MakeElements();
    void ActivateChildren();
    void DeactivateChildren();
    void DestroyChildren();
    void LeavePlaceholder();
    void LeaveParentList();
    void FollowEngine(bool isFollowing);
    void FollowParentElement(bool isFollowing);
    void FollowPlaceholder(bool isFollowing);
    void UpdateEmphasis();
    void UpdateTemperatureOfDescendants();
    // The class's handlers of its own properties, which answer only as far as the flags below say, so that no
    // element needs handlers of its own for them.
    void OnTemperatureChanged();
    void OnInheritTemperatureChanged();
    void OnIsHoldingChanged();
    /// A child's total mass has changed, or the children have.
    void SubElementTotalMassChangedHandler();
    /// The total-mass monitor's way to follow a child: in place where it comes first, as `FollowMassFor` says.
    void FollowSubElementMass(DependencyObject& item, bool isFollowing);
    void FollowMassFor(Utils::CollectionDependencyPropertyMonitor& monitor, bool isFollowing);
    void OnTotalMassChanged(const Core::DependencyPropertyChangedEventArgs& change);

    bool IsClickIntercepted(Model::HandType handType, bool saveInPlayHistory) const;
    bool IsPositionMarkerClick() const;
    void RecordClickOn(Element& target) const;
    Ref<Triggers::ElementClickEventArgs> ReceiveHeldElement(Triggers::ElementClickEventArgs& args);

    bool IsWalking() const;
    bool IsWithinReachOfFocus(Focusable& focused) const;
    /// Where a click on it is judged from: the focus, or, while the view moves, for a click that moves it again, where
    /// the view goes where the click reaches from there, and else where it set out from. So the last click wins: the
    /// focus that a move broken into left behind is no place where the learner sees the view.
    Ptr<Focusable> FocusThatAClickIsJudgedFrom() const;
    bool LiesUnder(const Focusable& ancestor) const;
    bool IsOnUnclickableSurface() const;
    void RefreshViewStateOrLog(std::string_view handlerName);
    void FocusedElementChangedHandler();
    void IsAnyFullScreenPopupChangedHandler();
    void IsShowMediaChangedHandler();
    void IsFocusablePropertyChangedHandler();
    void OnHoldingElementsChanged();
    void OnIsClickEnabledChanged(bool isClickEnabled);
    void OnGUIScreenIsClickableChanged(DependencyObject& sender,
                                       const Core::DependencyPropertyChangedEventArgs& change);

    void OnDefaultTooltipChanged();
    void OnDefaultExtendedTooltipChanged();
    void OnAccessibilityTooltipChanged();
    Routine HideNotificationTooltipAfter(float seconds);
    void EndNotificationTooltip();

    /// What an element needs only once something asks for it: most elements of a lab are never sent to a state by
    /// a binding, show no tooltip or notification and wait for no trigger's actions.
    struct Occasional {
        Ref<Core::Command> GotoStateCommand;
        Ref<Screen> TooltipScreen;
        Routine NotificationRoutine;
        /// A trigger can be here more than once.
        std::vector<Weak<Triggers::Trigger>> InvokingTriggers;
        /// Follows the total mass of the child elements, which few elements have.
        Ref<Utils::CollectionDependencyPropertyMonitor> TotalMassMonitor;
    };
    Occasional& GetOccasional();
    bool IsAwaitingTriggers() const { return _occasional && !_occasional->InvokingTriggers.empty(); }

    Ptr<Utils::CollectionDependencyPropertyMonitor> GetTotalMassMonitor() const {
        return _occasional ? _occasional->TotalMassMonitor.Get() : nullptr;
    }

    // The flags lie just after the bytes of the events and before the words below, where they took a word of
    // their own after them.
    bool _areChildrenActive : 1 = false;
    /// From the step of the activation at which the child elements are activated, to that of the deactivation.
    bool _areElementsActive : 1 = false;
    /// Between the start of the total-mass monitor in the activation and its stop in the deactivation.
    bool _isMassMonitored : 1 = false;
    bool _isBeingDestroyed : 1 = false;
    bool _isTriggerActionInvoking : 1 = false;
    bool _isCreated : 1 = false;
    bool _isNotificationTooltip : 1 = false;
    bool _isAccessibilityTooltipAssigned : 1 = false;
    /// From the end of its loading on.
    bool _isFollowingClicks : 1 = false;
    /// While active.
    bool _isFollowingTemperature : 1 = false;
    /// From the activation's handlers on the engine's managers to their removal in the deactivation.
    bool _isFollowingEngine : 1 = false;
    /// Unless the handler on the parent element was taken off last; the parent may have changed since it was added.
    bool _mayFollowParentElement : 1 = false;
    std::unique_ptr<Occasional> _occasional;
    /// The monitor of the parent's elements where it follows the total mass in place of a handler: the one that
    /// comes first among its followers, which the total mass's class callback then tells. Most elements are
    /// followed by that monitor alone.
    Kit::Detail::WeakShare _massFollower;
};

} // namespace Zemra::Zarar::ViewModels
