/*
 * Connects an element's view model to components on its scene object: clicks, tooltip, highlight,
 * visibility, shadow, tint, explosion and emphasis. Init comes first, as it sets the view and the
 * emphasis that the other methods use; SetupBindings then subscribes to the properties and looks
 * for the shadow, on whose result the shadow methods depend. Several components are costed in
 * late: a handler waits until a property first needs one, adds it and leaves the rest to the
 * component's path. The highlight component is shared between hovering and emphasis.
 * RemoveHandlers and RemoveShadowHandlers take the subscriptions off again.
 */
#include "views/scene/elements/ElementBindings.h"

#include "addons/highlights/HighlightableObject.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/SearchExtensions.h"
#include "kit/text/Text.h"
#include "platform/assets/Resources.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/lab/ElementActions.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/input/WexaOnClickActionBinding.h"
#include "views/gui/bindings/properties/ObjectBindings.h"
#include "views/gui/bindings/properties/VisibilityBinding.h"
#include "views/player/effects/Emphasis.h"
#include "views/player/effects/ExplosionTrigger.h"
#include "views/player/settings/IPlayerSetting.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Views {

using Helpers::Extensions::JvdModelExtensions::ToKelvoColor;
using Kelvo::GameObject;
using ViewModels::Element;
using ViewModels::Viewable;

void ElementBindings::Init(ElementView& view) {
    _view = view;
    const Ptr<Interfaces::ISetup> setup = view.GetEngine().GetSetup();
    // The emphasis gets a getter instead of a component, so the highlight is created when it is
    // first asked for and is the same one that hovering uses. Without a setup no colour is passed.
    _emphasis = Make<Helpers::Emphasis>(
        Helpers::Emphasis::HighlightGetter{this, &ElementBindings::AddMissingHighlightableObject},
        setup ? std::optional(setup->GetHighlightColor()) : std::nullopt);
}

// Most steps subscribe to a property and then call its handler directly, because a value set
// before the show raises no change any more. An explode action assigned earlier, for example, is
// carried out by the direct call.
void ElementBindings::SetupBindings() {
    Element& element = GetView().GetElement();
    SetupRootContext();

    // An element that cannot be clicked yet gets no click components; they are built when clicking
    // is first enabled.
    if (element.IsClickEnabled()) {
        InitializeClickableElementBindings();
    } else {
        element.AddHandler(Element::IsClickEnabledProperty, {this, &ElementBindings::IsClickEnabledChangedHandler});
    }

    element.AddHandler(Element::ExplodeActionProperty, {this, &ElementBindings::ExplodeActionChangedHandler});
    ExplodeActionProperty_OnChange();

    element.AddHandler(Viewable::IsVisibleInHierarchyProperty,
                       {this, &ElementBindings::IsVisibleInHierarchyOneTimeChangedHandler});
    IsVisibleInHierarchyOneTimeChangedHandler();

    element.AddHandler(Element::IsShadowVisibleProperty,
                       {this, &ElementBindings::IsShadowVisibleOneTimeChangedHandler});
    // The direct call searches for the shadow at once, so that the visibility handler subscribed
    // below already knows whether there is one.
    IsShadowVisibleOneTimeChangedHandler();

    // Removing before adding keeps a single subscription when the bindings are set up again, since
    // RemoveHandlers does not take this one off.
    element.RemoveHandler(Viewable::IsVisibleInHierarchyProperty,
                          {this, &ElementBindings::IsVisibleInHierarchyChangedHandler});
    element.AddHandler(Viewable::IsVisibleInHierarchyProperty,
                       {this, &ElementBindings::IsVisibleInHierarchyChangedHandler});

    // A colour set before the show is applied at its next change.
    element.AddHandler(Element::TintColorProperty, {this, &ElementBindings::TintColorChangedHandler});

    element.AddHandler(Element::IsMouseOverProperty, {this, &ElementBindings::IsMouseOverChangedHandler});
    // The handler ignores the old value, so the current one is passed twice. This lights an
    // element that already lies under the pointer.
    IsMouseOverChangedHandler(element.IsMouseOver(), element.IsMouseOver());
}

void ElementBindings::SetupRootContext() {
    const Ptr<GameObject> object = GetView().GetGameObject();
    // A context already on the object is kept, so repeated shows do not add another.
    if (!object || object->GetComponent<Helpers::Ploma::WexaRootContext>()) {
        return;
    }
    object->AddComponent<Helpers::Ploma::WexaRootContext>().SetContext(&GetView().GetElement());
}

void ElementBindings::IsClickEnabledChangedHandler(bool isClickEnabled) {
    if (!isClickEnabled) {
        return;
    }
    // One enabling is enough: from then on the click component follows the property through its
    // path, both on and off.
    GetView().GetElement().RemoveHandler(Element::IsClickEnabledProperty,
                                         {this, &ElementBindings::IsClickEnabledChangedHandler});
    InitializeClickableElementBindings();
}

// Builds the click and tooltip components, or completes those already on the object. Without an
// object it logs the failure and attaches nothing. It is reached from SetupBindings for an element
// clickable from the start, otherwise from the first change to clickable.
void ElementBindings::InitializeClickableElementBindings() {
    using Helpers::Ploma::WexaOnClickActionBinding;
    Element& element = GetView().GetElement();
    const Ptr<GameObject> object = GetView().GetGameObject();
    if (!object) {
        const auto failure = std::make_exception_ptr(NullReferenceException("GameObject is null"));
        DebugHelper::LogError(
            LogCategory::ContentOrArt,
            Format("Failed to update Element({0}) ClickEnabled state, because the GameObject is null", element.GetId()),
            failure);
        return;
    }
    Interfaces::IEngine& engine = GetView().GetEngine();
    auto& clicks = object->GetOrAddComponent<WexaOnClickActionBinding>();
    clicks.SetEngineRoot(&engine);
    clicks.Path = "IsClickEnabled";
    // The component stays on the object across shows; the view model is subscribed to it once.
    if (_clickBinding != &clicks) {
        _clickBinding = clicks;
        clicks.OnClickAction += {this, [this](Model::HandType hand, bool saveInPlayHistory) {
                                     GetView().GetElement().OnGameObjectClick(hand, saveInPlayHistory);
                                 }};
        clicks.OnTooltipAction += {this, [this](bool isShown) { GetView().GetElement().OnGameObjectTooltip(isShown); }};
        clicks.OnHoverAction += {this, [this](bool isHovered) { GetView().GetElement().OnGameObjectHover(isHovered); }};
    }
    // An element that is not highlightable gets no highlight from here; UpdateHoverHighlight then
    // finds none and returns, unless the emphasis has asked for one.
    if (element.IsHighlightable()) {
        clicks.HighlightableObject = AddMissingHighlightableObject();
    }

    auto& tooltip = object->GetOrAddComponent<Components::TooltipVisibilityBinding>();
    tooltip.SetEngineRoot(&engine);
    tooltip.Path = "IsTooltipShown";
    // The screen and the id are copied into the component here. A later change of the id therefore
    // needs GUITooltipIdChangedHandler to pass it on.
    tooltip.TooltipScreen = element.GetTooltipScreen();
    tooltip.TooltipId = element.GetGUITooltipId();
    element.RemoveHandler(Element::GUITooltipIdProperty, {this, &ElementBindings::GUITooltipIdChangedHandler});
    element.AddHandler(Element::GUITooltipIdProperty, {this, &ElementBindings::GUITooltipIdChangedHandler});
}

void ElementBindings::GUITooltipIdChangedHandler() {
    const Ptr<GameObject> object = GetView().GetGameObject();
    if (const Ptr<Components::TooltipVisibilityBinding> tooltip =
            object ? object->GetComponent<Components::TooltipVisibilityBinding>() : nullptr) {
        tooltip->SetTooltipId(GetView().GetElement().GetGUITooltipId());
    }
}

void ElementBindings::ExplodeActionChangedHandler() {
    ExplodeActionProperty_OnChange();
}

// Does nothing until both an action and an object exist. Called directly by SetupBindings for an
// action already set, and by the handler for one that comes later.
void ElementBindings::ExplodeActionProperty_OnChange() {
    Element& element = GetView().GetElement();
    const Ptr<ViewModels::Actions::ExplodeAction> action = element.GetExplodeAction();
    const Ptr<GameObject> object = GetView().GetGameObject();
    if (!action || !object) {
        return;
    }
    // The first action that can be carried out ends the subscription, so a further change of the
    // property does not set off the trigger again during this show.
    element.RemoveHandler(Element::ExplodeActionProperty, {this, &ElementBindings::ExplodeActionChangedHandler});
    object->GetOrAddComponent<Helpers::Ploma::ExplosionTrigger>().Explode(action);
}

// An element that stays visible needs no visibility component. The first time it is found
// invisible the component is added and this handler retires; from then on the component follows
// the property through its path.
void ElementBindings::IsVisibleInHierarchyOneTimeChangedHandler() {
    Element& element = GetView().GetElement();
    const Ptr<GameObject> object = GetView().GetGameObject();
    if (element.IsVisibleInHierarchy() || !object) {
        return;
    }
    element.RemoveHandler(Viewable::IsVisibleInHierarchyProperty,
                          {this, &ElementBindings::IsVisibleInHierarchyOneTimeChangedHandler});
    auto& visibility = object->AddComponent<Helpers::Ploma::ElementVisibilityBinding>();
    visibility.SetEngineRoot(&GetView().GetEngine());
    visibility.Path = "IsVisibleInHierarchy";
}

// Looks for the shadow once per setup and chooses the handling from the result: with a shadow,
// later changes go to IsShadowVisibleChangedHandler and the present state is applied at once;
// without one, that handler is taken off.
void ElementBindings::IsShadowVisibleOneTimeChangedHandler() {
    Element& element = GetView().GetElement();
    element.RemoveHandler(Element::IsShadowVisibleProperty,
                          {this, &ElementBindings::IsShadowVisibleOneTimeChangedHandler});
    const Ptr<GameObject> object = GetView().GetGameObject();
    Ptr<Kelvo::Transform> shadow;
    if (object) {
        // The whole name has to match, in any case: "Shadow" and "SHADOW" are found, "ShadowPlane"
        // is not.
        shadow = Helpers::Extensions::KelvoExtensions::FindChildRecursively(
            object->GetTransform(),
            [](Kelvo::Transform& transform) { return Text::ToLower(transform.GetGameObject().GetName()) == "shadow"; });
    }
    _hasShadow = static_cast<bool>(shadow);
    _shadowObject = shadow ? &shadow->GetGameObject() : nullptr;
    if (_hasShadow) {
        element.AddHandler(Element::IsShadowVisibleProperty, {this, &ElementBindings::IsShadowVisibleChangedHandler});
        IsShadowVisibleChangedHandler();
    } else {
        element.RemoveHandler(Element::IsShadowVisibleProperty,
                              {this, &ElementBindings::IsShadowVisibleChangedHandler});
    }
}

void ElementBindings::IsShadowVisibleChangedHandler() {
    UpdateShadowVisibility();
}

void ElementBindings::IsVisibleInHierarchyChangedHandler() {
    UpdateShadowVisibility();
}

// The shadow needs both conditions. An element hidden in the hierarchy casts none even while
// IsShadowVisible is true, and a visible element with IsShadowVisible false has none either. Both
// handlers come here, so the order of the changes does not matter.
void ElementBindings::UpdateShadowVisibility() {
    const Element& element = GetView().GetElement();
    if (_hasShadow && _shadowObject) {
        _shadowObject->SetActive(element.IsVisibleInHierarchy() && element.IsShadowVisible());
    }
}

// Relies on the shadow search of SetupBindings and ends at once when that found nothing. Otherwise
// it gives way once before it applies the focus state and begins to listen to it.
Routine ElementBindings::SetupShadowHandlerAsync() {
    if (!_hasShadow) {
        co_return;
    }
    co_yield nullptr;
    UpdateShadowActivation();
    GetView().GetElement().AddHandler(ViewModels::Focusable::IsFocusedProperty,
                                      {this, &ElementBindings::IsFocusedChangedHandler});
}

void ElementBindings::IsFocusedChangedHandler(bool isFocused) {
    if (isFocused) {
        UpdateShadowActivation();
    }
}

void ElementBindings::UpdateShadowActivation() {
    const Element& element = GetView().GetElement();
    if (!_hasShadow || !_shadowObject) {
        return;
    }
    // An element in focus that can be examined loses its shadow. One in focus that cannot be
    // examined gives false here and keeps following IsShadowVisible.
    const bool isExamined = element.IsFocused() && element.IsExaminable();
    _shadowObject->SetActive(!isExamined && element.IsShadowVisible());
}

void ElementBindings::TintColorChangedHandler() {
    TintColorProperty_OnChange();
}

void ElementBindings::TintColorProperty_OnChange() {
    const Ptr<GameObject> object = GetView().GetGameObject();
    // The untyped value tells an unset colour from a set one. While none is set no tint component
    // is added, and the object keeps its own look.
    if (!object || GetView().GetElement().GetValueAnyType(Element::TintColorProperty).IsNull()) {
        return;
    }
    // The component is added at the first colour and reads later ones through its path, so further
    // changes find it and do nothing here.
    if (!object->GetComponent<Helpers::Ploma::WexaTintColorBinding>()) {
        auto& tint = object->AddComponent<Helpers::Ploma::WexaTintColorBinding>();
        tint.SetEngineRoot(&GetView().GetEngine());
        tint.Path = "TintColor";
    }
}

void ElementBindings::IsMouseOverChangedHandler(bool /*wasOver*/, bool isOver) {
    FollowTheHands(isOver);
    UpdateHoverHighlight();
}

// Follows reach and hand movement only while the pointer is over the element, since neither can
// change the highlight otherwise. It can be called repeatedly: each exchange compares the old
// state with the new one, so two calls with true subscribe once, and a call with false takes off
// what was subscribed.
void ElementBindings::FollowTheHands(bool isOver) {
    // And the reach: walking, the pointer may rest on the thing as the learner steps into reach or out of it.
    if (std::exchange(_isReachFollowed, isOver) != isOver) {
        if (isOver) {
            Kelvo::UICamera::GetEvents().ReachChanged += {this, &ElementBindings::UpdateHoverHighlight};
        } else {
            Kelvo::UICamera::GetEvents().ReachChanged -= {this, &ElementBindings::UpdateHoverHighlight};
        }
    }
    // Off the element the player counts as null, which makes the exchange below hand back the one
    // followed so far for its handler to be removed. A player replaced in the meantime is
    // exchanged in the same way.
    const Ptr<ViewModels::Player> player = isOver ? GetView().GetEngine().GetPlayer() : nullptr;
    if (const Ptr<ViewModels::Player> followed = std::exchange(_handsFollowed, player); followed != player) {
        if (followed) {
            followed->RemoveHandler(ViewModels::Player::IsHandsAnimatingProperty,
                                    {this, &ElementBindings::UpdateHoverHighlight});
        }
        if (player) {
            player->AddHandler(ViewModels::Player::IsHandsAnimatingProperty,
                               {this, &ElementBindings::UpdateHoverHighlight});
        }
    }
}

void ElementBindings::UpdateHoverHighlight() {
    const Ptr<BaseHighlightableObject> highlight = _highlightableObject;
    const Ptr<ViewModels::Player> player = GetView().GetEngine().GetPlayer();
    // While an item is being dragged the highlight is left as it stands, neither lit nor put out.
    if (!highlight || (player && player->GetDraggingItem())) {
        return;
    }
    // While the hands move the lab takes no click, so the thing under the pointer does not light up as one that would
    // take it; it lights once they rest, the pointer still on it. Nor does a thing that the pointer hovers beyond the
    // learner's reach, whose click is refused; it lights once the learner steps into reach.
    const Ptr<Kelvo::GameObject> object = GetView().GetGameObject();
    if (GetView().GetElement().IsMouseOver() && !(player && player->IsHandsAnimating()) &&
        !(object && Kelvo::UICamera::IsBeyondReach(*object))) {
        const Ptr<Interfaces::ISetup> setup = GetView().GetEngine().GetSetup();
        // White stands in for the highlight colour when the engine has no setup.
        highlight->ConstantOn(setup ? ToKelvoColor(setup->GetHighlightColor()) : Kelvo::Color::White);
    } else {
        highlight->ConstantOff();
    }
}

// Gives the one highlight component of this element, adding it on first request. A remembered
// component that is no longer alive is replaced by a new one. The kind comes from the setup, so
// without a setup, a kind or an object the result is null.
Ptr<BaseHighlightableObject> ElementBindings::AddMissingHighlightableObject() {
    if (IsAlive(_highlightableObject)) {
        return _highlightableObject;
    }
    const Ptr<GameObject> object = GetView().GetGameObject();
    const Ptr<Interfaces::ISetup> setup = GetView().GetEngine().GetSetup();
    const Ptr<const Type> kind = setup ? setup->GetHighlightableObjectToUse() : nullptr;
    if (!object || !kind) {
        return nullptr;
    }
    _highlightableObject = BaseHighlightableObject::AddMissingComponent(*object, *kind);
    return _highlightableObject;
}

// Subscribes and applies the present state at once, so an element emphasized before this call
// shows it without waiting for a change.
void ElementBindings::SetupEmphasis() {
    GetView().GetElement().AddHandler(Element::IsEmphasizedProperty,
                                      {this, &ElementBindings::IsEmphasizedChangedHandler});
    IsEmphasizedChangedHandler();
}

void ElementBindings::DisableEmphasis() {
    _emphasis->Disable();
}

void ElementBindings::IsEmphasizedChangedHandler() {
    Interfaces::IEngine& engine = GetView().GetEngine();
    if (!GetView().GetElement().IsEmphasized()) {
        _emphasis->Disable();
        return;
    }
    const Ptr<Interfaces::ISetup> setup = engine.GetSetup();
    const Ptr<ViewModels::Player> player = engine.GetPlayer();
    const bool isHeadset = setup && setup->IsOVRMode();
    // A lab resumed with an element emphasized shows it before the player: the arrow waits for no camera.
    const Ptr<PlayerView> playerView = player ? Cast<PlayerView>(player->GetView()) : nullptr;
    const bool isCameraReady = !playerView || playerView->GetCameraSetting().IsMainCameraInitialized();
    // An arrow leads the eye to what must be found. What the learner holds is at hand, as the lowered tablet in its
    // corner: an arrow for it would stand near the middle of the view, over some other thing, as if that one were
    // meant.
    const bool isAtHand = GetView().GetElement().IsHolding();
    // Without a headset and without free look, or with the element in hand, the highlight alone is
    // enough. With free look on a screen and the element not held, both sides of this condition
    // are false, and the arrow branch is taken.
    if ((!isHeadset && !(player && player->IsFreeLook())) || isAtHand) {
        _emphasis->Enable();
    } else if (const Ptr<Kelvo::Camera> camera = isCameraReady ? engine.GetPlayerCamera() : nullptr) {
        _emphasis->EnableWithArrow(camera->GetGameObject());
    }
}

// Takes off the handlers of SetupBindings and SetupEmphasis, including one-time handlers whose
// moment never came. The lasting shadow and focus handlers are left to RemoveShadowHandlers.
void ElementBindings::RemoveHandlers() {
    Element& element = GetView().GetElement();
    element.RemoveHandler(Element::IsEmphasizedProperty, {this, &ElementBindings::IsEmphasizedChangedHandler});
    element.RemoveHandler(Viewable::IsVisibleInHierarchyProperty,
                          {this, &ElementBindings::IsVisibleInHierarchyOneTimeChangedHandler});
    element.RemoveHandler(Element::IsShadowVisibleProperty,
                          {this, &ElementBindings::IsShadowVisibleOneTimeChangedHandler});
    element.RemoveHandler(Element::IsClickEnabledProperty, {this, &ElementBindings::IsClickEnabledChangedHandler});
    element.RemoveHandler(Element::TintColorProperty, {this, &ElementBindings::TintColorChangedHandler});
    element.RemoveHandler(Element::ExplodeActionProperty, {this, &ElementBindings::ExplodeActionChangedHandler});
    element.RemoveHandler(Element::IsMouseOverProperty, {this, &ElementBindings::IsMouseOverChangedHandler});
    element.RemoveHandler(Element::GUITooltipIdProperty, {this, &ElementBindings::GUITooltipIdChangedHandler});
    // The pointer may still rest on the element at this point. The events of the camera and the
    // player would then go on calling this object, so they are released as if the pointer had
    // left.
    FollowTheHands(false);
}

// Counterpart to the shadow part of SetupBindings and to SetupShadowHandlerAsync. It depends on
// the result of the last shadow search to tell whether there is anything to take off.
void ElementBindings::RemoveShadowHandlers() {
    if (!_hasShadow) {
        return;
    }
    Element& element = GetView().GetElement();
    element.RemoveHandler(Viewable::IsVisibleInHierarchyProperty,
                          {this, &ElementBindings::IsVisibleInHierarchyChangedHandler});
    element.RemoveHandler(Element::IsShadowVisibleProperty, {this, &ElementBindings::IsShadowVisibleChangedHandler});
    element.RemoveHandler(ViewModels::Focusable::IsFocusedProperty, {this, &ElementBindings::IsFocusedChangedHandler});
}

void ElementBindings::IsPositionMarkerVisibleChangedHandler(bool isVisible) {
    if (isVisible) {
        InstantiatePositionMarker();
    } else if (const Ptr<Components::PositionMarker> marker = std::exchange(_positionMarker, nullptr)) {
        marker->GetGameObject().Destroy();
    }
}

void ElementBindings::InstantiatePositionMarker() {
    // Keeps to one living marker per element, even when told to show twice, and makes none while
    // the view has no camera.
    if (IsAlive(_positionMarker) || !GetView().GetCamera()) {
        return;
    }
    const Ptr<GameObject> source = Kelvo::Resources::Load<GameObject>("PositionMarker");
    if (!source) {
        DebugHelper::LogWarning(LogCategory::Platform, "Could not load position marker resources");
        return;
    }
    // The loaded resource serves as a template; the name, view and click action are set on the
    // copy alone.
    GameObject& copy = source->Instantiate();
    copy.SetName("PositionMarker");
    auto& marker = copy.GetOrAddComponent<Components::PositionMarker>();
    marker.SetView(&GetView());
    // A click on the marker is passed on as a click on the element itself with the primary hand,
    // so the learner can use the marker in its place.
    marker.SetOnClickAction(
        {this, [this] { GetView().GetElement().OnGameObjectClick(Model::HandType::Primary, true, true); }});
    _positionMarker = marker;
}

} // namespace Zemra::Zarar::Views
