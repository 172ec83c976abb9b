/*
 * Works out whether an element and the GUI screens on it take clicks at the moment, and stores the
 * answers where the view and the click handling can read them. The answers are pushed, not
 * computed on reading: the handlers that the Follow methods add to the focus, pause, popup and
 * media managers, the parent element and the placeholder recalculate them on a change. A new
 * condition in a Calculate method therefore also needs a source that triggers the update, or the
 * stored value goes stale. The element's own click state and that of its screens follow different
 * rules, and RefreshViewState brings both up to date together with dragging.
 */
#include "viewmodels/scene/elements/Element.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PopupManager.h"
#include "engine/services/IPauseManager.h"
#include "engine/services/PauseManager.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace Zemra::Zarar::ViewModels {
namespace {

// Bounds the recursion of UpdateIsClickEnabledRecursively: depths 0 to 500 are processed, and a
// call at depth 501 throws, so a loop among elements ends in an exception and not in a stack
// overflow.
constexpr int MaxClickStateDepth = 500;

/// Leaves the handler on the property once, or not at all. `mayBeFollowing` is false where the handler was never
/// added or was taken off since: a search of a list that all the elements of a lab joined would find nothing, and
/// would index the whole list to find it.
void FollowProperty(Ptr<Interfaces::IDependencyObject> source, const DependencyProperty& property,
                    const DependencyObject::Handler& handler, bool isFollowing, bool mayBeFollowing) {
    // A missing source is no error: callers pass the result of a cast or of a parent lookup as it
    // comes.
    if (!source) {
        return;
    }
    // Removing before adding keeps a repeated call with `isFollowing` true from leaving the
    // handler there twice, which would run it twice for one change.
    if (mayBeFollowing) {
        source->RemoveHandler(property, handler);
    }
    if (isFollowing) {
        source->AddHandler(property, handler);
    }
}

// Adds one line for each visible dialogue on the pages of the tablet that the player holds. Adds
// nothing when there is no player, no such hand, no screen or no pages.
void AddReasonsOnTablet(Ptr<Player> player, std::vector<std::string>& reasons) {
    const Ptr<Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    const Ptr<GUI::GUIScreen> screen = hand ? hand->GetKivtabGuiScreen() : nullptr;
    if (!screen || !screen->GetGUIPages()) {
        return;
    }
    for (const Ptr<GUI::GUIPage> page : *screen->GetGUIPages()) {
        for (const Ptr<GUIBase> child : *page->GetGUIChildren()) {
            if (const auto dialogue = Cast<GUI::GUIDialogue>(child); dialogue && dialogue->IsVisible()) {
                reasons.push_back(Format("Kivtap is showing {0}", dialogue->GetLastConversationId()));
            }
        }
    }
}

} // namespace

bool Element::IsWalking() const {
    return GetEngineRoot()->GetSetup()->GetNavigationMode() == Model::Enums::NavigationModes::Walking;
}

bool Element::IsOnUnclickableSurface() const {
    const Ptr<Surface> surface = GetParent<Surface>();
    return surface && !surface->IsClickable();
}

// Less strict than CalculateClickEnabledState: focus, surface and popups play no part, and a
// clickable element passes even while walking, focusable or not. Animating hands rule out both
// cases.
bool Element::IsInteractionAllowed() const {
    return ((!IsWalking() && IsFocusableAdjusted()) || IsClickable()) && !GetEngineRoot()->IsPlayerHandsAnimating();
}

bool Element::CalculateClickEnabledState() const {
    if (!IsActive() || !IsVisibleInHierarchy()) {
        return false;
    }
    // A click on something focusable focuses it, and nobody focuses by clicking while walking.
    if (IsFocusableAdjusted() ? IsWalking() : !IsClickable()) {
        return false;
    }
    const Ptr<Focusable> focused = FocusThatAClickIsJudgedFrom();
    // With nothing focused there is no restriction by reach.
    if (focused && !IsWithinReachOfFocus(*focused)) {
        return false;
    }
    return !IsOnUnclickableSurface() && !GetEngineRoot()->GetPopupManager()->IsAnyFullScreenPopup();
}

// Example: the view moves from A to B, and this element lies under A alone. B does not reach it
// but A does, so A is returned and the click counts. If neither reaches it, B is returned and the
// caller's own reach test refuses the click. A null end of the move counts as reaching, since
// without a focus nothing is out of reach.
Ptr<Focusable> Element::FocusThatAClickIsJudgedFrom() const {
    const Interfaces::IFocusManager& focus = *GetEngineRoot()->GetFocusManager();
    const std::optional<Interfaces::IFocusManager::ViewOnTheWay> onTheWay = focus.GetViewOnTheWay();
    // An element that is not focusable cannot redirect the view, so it is judged from the current
    // focus even during a move.
    if (!onTheWay || !IsFocusableAdjusted()) {
        return focus.GetFocusedObject();
    }
    const auto reaches = [this](Ptr<Focusable> from) { return !from || IsWithinReachOfFocus(*from); };
    return reaches(onTheWay->To) || !reaches(onTheWay->From) ? onTheWay->To : onTheWay->From;
}

// The focused element is out of its own reach, because clicking it would focus what has the focus
// already. Elements above the focused one are refused too, unless they belong to the player,
// outside OVR mode.
bool Element::IsWithinReachOfFocus(Focusable& focused) const {
    if (&focused == this) {
        return false;
    }
    if (GetEngineRoot()->GetSetup()->IsOVRMode()) {
        const Ptr<Focusable> parent = GetFocusableParent();
        // An examinable focus limits clicks to what has it as focusable parent and to its
        // siblings, that is, elements with the same focusable parent; two without one count as
        // siblings. Any other focus leaves everything open but its own ancestors.
        return !IsParentOf(focused) &&
               (!focused.IsExaminable() || parent == &focused || parent == focused.GetFocusableParent());
    }
    return GetParent<Player>() || LiesUnder(focused) || (focused.IsFreeLookInHierarchy() && !IsParentOf(focused));
}

bool Element::LiesUnder(const Focusable& ancestor) const {
    return ancestor.IsParentOf(const_cast<Element*>(this));
}

// Tests the conditions one by one and does not stop at the first, unlike
// CalculateClickEnabledState, so several lines can come back. It is a separate list: a condition
// added there has to be added here as well to be reported.
std::string Element::ClickEnabledReasons() const {
    const Ptr<IEngine> engine = GetEngineRoot();
    std::vector<std::string> reasons;
    // Being focusable makes up for not being clickable, except while walking. A focusable,
    // unclickable element then gives "IsClickable is false, and NavigationMode is Walking".
    if (!IsClickable() && (!IsFocusableAdjusted() || IsWalking())) {
        reasons.push_back(Format("IsClickable is false{0}{1}",
                                 IsFocusableAdjusted() ? "" : ", and IsFocusable is false",
                                 IsWalking() ? ", and NavigationMode is Walking" : ""));
    }
    if (!IsActive()) {
        reasons.emplace_back("Not Active");
    }
    if (!IsVisibleInHierarchy()) {
        reasons.emplace_back("IsVisibleInHierarchy is false");
    }
    if (IsWalking() && IsFocusableAdjusted()) {
        reasons.emplace_back("NavigationMode is Walking but IsFocusable is true");
    }
    if (const auto focused = engine->GetFocusManager()->GetFocusedObject();
        focused && !GetParent<Player>() && !LiesUnder(*focused)) {
        reasons.push_back(Format("Focused element is {0},\n    and FullId is {1}", focused->GetId(), GetFullId()));
    }
    if (IsOnUnclickableSurface()) {
        reasons.emplace_back("ParentSurface is not clickable");
    }
    if (engine->GetPopupManager()->IsAnyFullScreenPopup()) {
        const std::string popups = engine->GetPopupManager()->GetFullScreenPopupIdString();
        reasons.push_back(Format("There's fullscreen popup showing: {0}", popups));
        if (Text::Contains(popups, "LeftHand")) {
            AddReasonsOnTablet(engine->GetPlayer(), reasons);
        }
    }
    // The placeholder's own reasons are nested below this line, and they can in turn include those
    // of a placeholder further up.
    if (const Ptr<Placeholder> placeholder = GetParent<Placeholder>(); placeholder && !placeholder->IsClickEnabled()) {
        reasons.push_back(
            Format("Parent Placeholder is not click enabled because:\n{0}", placeholder->ClickEnabledReasons()));
    }
    return Text::Join("\n", reasons);
}

// Only a direct parent that is a placeholder has a say here; FollowPlaceholder watches the same
// IsClickable property of it.
void Element::UpdateClickEnabledState() {
    const Ptr<Placeholder> placeholder = Cast<Placeholder>(GetParent());
    SetProtected(IsClickEnabledProperty, CalculateClickEnabledState() && (!placeholder || placeholder->IsClickable()));
}

void Element::UpdateIsClickEnabledRecursively(int depth) {
    if (depth > MaxClickStateDepth) {
        throw PlatformException("Infinite recurse call detected in UpdateIsClickEnabledRecursively!");
    }
    UpdateClickEnabledState();
    // The element that lies in a placeholder is visited in addition to the placeholder's child
    // elements.
    if (const Ptr<Placeholder> self = Cast<Placeholder>(this); self && self->GetCurrentElement()) {
        self->GetCurrentElement()->UpdateIsClickEnabledRecursively(depth + 1);
    }
    if (const auto elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> child : *elements) {
            child->UpdateIsClickEnabledRecursively(depth + 1);
        }
    }
}

void Element::UpdateClickAndDragStates() {
    UpdateClickEnabledState();
    UpdateDragEnabledState();
}

// Screens take clicks when the focus is on their element, or on its focusable parent if the
// element cannot be focused itself. An enlarged tablet in the hand stays usable under media and
// popups, as it is what the hand is showing.
bool Element::CalculateScreenClickEnabledState() const {
    const Ptr<IEngine> engine = GetEngineRoot();
    const Ptr<Hand> hand = GetParent<Hand>();
    const bool isUncovered = (hand && hand->IsKivtabEnlarged()) || (!engine->GetMediaCenter()->IsShowMedia() &&
                                                                    !engine->GetPopupManager()->IsAnyFullScreenPopup());
    const Ptr<Focusable> focused = engine->GetFocusManager()->GetFocusedObject();
    if (isUncovered && (IsFocusableAdjusted() ? focused == this : IsFocusableParentFocused())) {
        return true;
    }
    // Focus on something inside the element also enables its screens, and this is checked even
    // when they count as covered.
    return focused && focused->IsChildOf(const_cast<Element*>(this));
}

// Elements without screens skip the calculation, which asks several managers.
void Element::UpdateScreenState() {
    if (const auto screens = GetIfMade(ScreensProperty); screens && screens->HasItems()) {
        UpdateScreenState(CalculateScreenClickEnabledState());
    }
}

void Element::UpdateScreenState(bool isClickEnabled) {
    for (const Ptr<Screen> screen : GetUIScreens()) {
        if (const Ptr<GUI::GUIScreen> gui = screen->GetGUIScreen()) {
            gui->SetIsClickEnabled(isClickEnabled && gui->IsClickable());
        }
    }
}

void Element::UpdateScreenStateRecursively() {
    UpdateScreenState();
    if (const auto elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> child : *elements) {
            // Focusable children are left out with all below them: their screens depend on their
            // own focus and not on that of this element.
            if (!child->IsFocusableAdjusted()) {
                child->UpdateScreenStateRecursively();
            }
        }
    }
}

void Element::RefreshViewState() {
    UpdateClickAndDragStates();
    UpdateScreenState();
}

void Element::FollowEngine(bool isFollowing) {
    const Ptr<IEngine> engine = GetEngineRoot();
    // The old flag is read before it is overwritten, since it tells whether there are handlers to
    // remove.
    const bool mayBeFollowing = _isFollowingEngine;
    _isFollowingEngine = isFollowing;
    FollowProperty(engine->GetFocusManager(), Core::FocusManager::FocusedObjectProperty,
                   {this, &Element::FocusedElementChangedHandler}, isFollowing, mayBeFollowing);
    // A click that moves the view during a move is judged from where the view set out and where it goes.
    FollowProperty(engine->GetFocusManager(), Core::FocusManager::IsFocusInProgressProperty,
                   {this, &Element::FocusedElementChangedHandler}, isFollowing, mayBeFollowing);
    FollowProperty(engine->GetPauseManager(), Helpers::PauseManager::StateProperty, {this, &Element::RefreshViewState},
                   isFollowing, mayBeFollowing);
    FollowProperty(engine->GetPopupManager(), Core::PopupManager::IsAnyFullScreenPopupProperty,
                   {this, &Element::IsAnyFullScreenPopupChangedHandler}, isFollowing, mayBeFollowing);
    FollowProperty(engine->GetMediaCenter(), MediaCenter::IsShowMediaProperty,
                   {this, &Element::IsShowMediaChangedHandler}, isFollowing, mayBeFollowing);
    if (isFollowing) {
        engine->SubscribeToPlayerHoldingElementsOnChanged({this, &Element::OnHoldingElementsChanged});
    } else {
        engine->UnsubscribeFromPlayerHoldingElementsOnChanged({this, &Element::OnHoldingElementsChanged});
    }
}

// Acts on the parent at the time of the call. To take the handler off a parent that is about to be
// replaced, call it with false while that parent is still set.
void Element::FollowParentElement(bool isFollowing) {
    const bool mayBeFollowing = _mayFollowParentElement;
    _mayFollowParentElement = isFollowing;
    FollowProperty(GetParentElement(), IsVisibleInHierarchyProperty, {this, &Element::RefreshViewState}, isFollowing,
                   mayBeFollowing);
}

// Keeps no flag of its own, so it always attempts the removal. A parent that is no placeholder
// gives null, and nothing happens.
void Element::FollowPlaceholder(bool isFollowing) {
    FollowProperty(Cast<Placeholder>(GetParent()), IsClickableProperty, {this, &Element::UpdateClickEnabledState},
                   isFollowing, true);
}

// Standard exceptions end here in the log, so that a failure in one element does not travel back
// into the manager whose property changed. `handlerName` tells the log which change it was.
void Element::RefreshViewStateOrLog(std::string_view handlerName) {
    try {
        RefreshViewState();
    } catch (const std::exception& failure) {
        DebugHelper::LogHandlerError(LogCategory::Platform, handlerName, failure);
    }
}

void Element::FocusedElementChangedHandler() {
    RefreshViewStateOrLog("Element.FocusedElementChangedHandler");
}

void Element::IsAnyFullScreenPopupChangedHandler() {
    RefreshViewStateOrLog("Element.IsAnyFullScreenPopupChangedHandler");
}

void Element::IsShowMediaChangedHandler() {
    RefreshViewStateOrLog("Element.IsShowMediaChangedHandler");
}

void Element::IsFocusablePropertyChangedHandler() {
    try {
        UpdateClickAndDragStates();
        // Goes down the tree because the screens of descendants that are not focusable are judged
        // by the focusable parent above them, which may just have changed.
        UpdateScreenStateRecursively();
    } catch (const std::exception& failure) {
        DebugHelper::LogHandlerError(LogCategory::Platform, "Element.IsFocusablePropertyChangedHandler", failure);
    }
}

void Element::OnHoldingElementsChanged() {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    // Without a player, nothing is held. The update below runs even when this element's own value
    // stays the same.
    SetIsHolding(player && player->IsHoldingElement(this));
    UpdateClickAndDragStates();
}

void Element::OnIsHoldingChanged() {
    if (_isFollowingClicks) {
        UpdateClickAndDragStates();
    }
}

// Turning off ends the notification and the hover, which would otherwise stay on an element that
// takes no clicks. Turning on needs nothing, and before loading has finished the change is
// ignored.
void Element::OnIsClickEnabledChanged(bool isClickEnabled) {
    if (_isFollowingClicks && !isClickEnabled) {
        HideNotificationTooltip();
        OnHover(false);
    }
}

void Element::OnGUIScreenIsClickableChanged(DependencyObject& sender, const Core::DependencyPropertyChangedEventArgs&) {
    auto& gui = CastOrThrow<GUI::GUIScreen>(sender);
    // A screen that becomes clickable still needs the element's state, so that is recalculated;
    // one that stops being clickable can be turned off directly, whatever the focus.
    if (gui.IsClickable()) {
        UpdateScreenState();
    } else {
        gui.SetIsClickEnabled(false);
    }
}

} // namespace Zemra::Zarar::ViewModels
