/*
 * Drives one of the player's hands in the scene, and places the tablet when the hand holds it.
 * Show finds the hand's object and controller and subscribes to the view models, and the requests
 * to pick up, drop, pour or move are then passed to that controller. The tablet's pose hangs on
 * one number, 0 at rest and 1 raised, which a tween moves and UpdateKivtabPosition turns into a
 * position and a turn, by one route for a headset and another for a screen. On a screen, the
 * raised pose is also measured and shifted to fit the view, and that shift is kept in the view.
 */
#include "views/scene/player/HandView.h"

#include "engine/IEngine.h"
#include "foundation/random/Random.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/animation/Animation.h"
#include "platform/assets/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/core/UIPanel.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/common/DrawnRects.h"
#include "views/player/hands/HandRigComponents.h"
#include "views/player/hands/IHandController.h"
#include "views/player/relative/FollowTransform.h"
#include "views/player/settings/IPlayerSetting.h"
#include "views/scene/player/PlayerView.h"
#include "views/shared/MaterialSets.h"

namespace Zemra::Zarar::Views {

namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;
using Kelvo::GameObject;
using Kelvo::Quaternion;
using Kelvo::Transform;
using Kelvo::Vector2;
using Kelvo::Vector3;
using Model::HandType;
using Model::Enums::HandednessEnum;

namespace {

/// The pointer that asks the learner to look at the tablet. All hands share it.
struct KivtabHint {
    // Held weakly, because the object lives in the scene under the tablet it was made for. Once it
    // is gone this reads as null, and UpdateKivtabHint makes another.
    Weak<GameObject> Pointer;
};

// Brings an angle into the half turn either side of zero, keeping its direction: 350 becomes -10,
// and 30 stays 30.
float SignedDegrees(float degrees) {
    return -Kelvo::Mathf::DeltaAngle(degrees, 0);
}

// Null both when the hand has no child "Container" and when that child carries no follower, so
// callers need a single check.
Ptr<Components::FollowTransform> ContainerFollowerOf(const GameObject& hand) {
    const Ptr<Transform> container = KelvoExtensions::FindChild(hand.GetTransform(), "Container");
    return container ? container->GetGameObject().GetComponent<Components::FollowTransform>() : nullptr;
}

// The walk starts at the transform itself, so a panel on the very object counts as well as one on
// a parent.
bool HasPanelAtOrAbove(const Transform& transform) {
    for (Ptr<const Transform> node = &transform; node; node = node->GetParent()) {
        if (node->GetComponent<Kelvo::UIPanel>()) {
            return true;
        }
    }
    return false;
}

/// Whether the widgets and panels below `hand`, told that their parent has changed, would each keep what it has if the
/// hand stood under `visited` and then under its parent again: no panel lies above either, so each widget finds the
/// panel it has within the hand, and no panel put in for widgets without one has a panel above it, which would make it
/// leave.
bool IsVisitUnnoticedByWidgets(const Transform& hand, const Transform& visited,
                               const std::vector<Weak<Kelvo::UIPanel>>& panelsBelow) {
    const Ptr<Transform> parent = hand.GetParent();
    // A hand without a parent has no place to come back to, so the answer is no and the caller
    // takes the route that really moves it.
    if (!parent || HasPanelAtOrAbove(*parent) || HasPanelAtOrAbove(visited)) {
        return false;
    }
    // Panels destroyed since the list was made read as null and do not count against the visit.
    return std::ranges::none_of(panelsBelow, [](const Weak<Kelvo::UIPanel>& weak) {
        const Ptr<Kelvo::UIPanel> panel = weak;
        return panel && panel->IsActiveAndEnabled() && !panel->IsCopied() && panel->GetParentPanel();
    });
}

// The controller is known by its interface alone, so each component is tried by cast, and the
// first that fits is taken. Null if none does.
Ptr<Interfaces::IHandController> ControllerOn(const GameObject& hand) {
    for (const Ref<Kelvo::Component>& component : hand.GetAllComponents()) {
        if (const Ptr<Interfaces::IHandController> controller = Cast<Interfaces::IHandController>(component)) {
            return controller;
        }
    }
    return nullptr;
}

} // namespace

// The player's view is normally the parent. Failing that, it is looked up through the view model's
// player. It may still be null here, but it has to be known before Show, which dereferences it.
void HandView::Init(ViewModels::Hand& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    _playerView = Cast<PlayerView>(parent);
    if (!_playerView) {
        const Ptr<ViewModels::Player> player = viewModel.GetParent<ViewModels::Player>();
        _playerView = player ? Cast<PlayerView>(player->GetView()) : nullptr;
    }
    // Minus one means that no skin colour has been drawn yet. ChooseSkinColor draws once and keeps
    // the index, so a hand hidden and shown again has the same colour until the next Init.
    _skinColorIndex = -1;
}

ViewModels::Hand& HandView::GetHand() const {
    return CastOrThrow<ViewModels::Hand>(GetViewable());
}

HandView& HandView::GetOppositeHandView() const {
    const HandType opposite = GetHand().GetHandType() == HandType::Secondary ? HandType::Primary : HandType::Secondary;
    return _playerView->GetHandView(opposite);
}

// Searches the whole tree below the player's object by the hand's object id. A missing player
// object throws, whereas a missing hand gives null. ConnectController makes its own search with
// the same id, but only below the hands' root, and throws if it finds nothing.
Ptr<GameObject> HandView::DoFindGameObject() {
    const Ptr<PlayerView> playerView = GetParent<PlayerView>();
    const Ptr<GameObject> player = playerView ? playerView->GetGameObject() : nullptr;
    if (!player) {
        throw PlatformException("Cannot find parent PlayerView for HandView '{0}'", GetHand().GetId());
    }
    const Ptr<Transform> found = KelvoExtensions::FindDescendant(player->GetTransform(), GetHand().GetGameObjectId());
    return found ? Ptr<GameObject>(found->GetGameObject()) : nullptr;
}

// Null for an empty hand, for an element that has no view yet, and for a view without an object.
// Callers treat all three alike, as nothing to act on.
Ptr<GameObject> HandView::GetHeldObject() const {
    const Ptr<ViewModels::Element> held = GetHand().GetCurrentElement();
    const Ptr<ElementView> view = held ? Cast<ElementView>(held->GetView()) : nullptr;
    return view ? view->GetGameObject() : nullptr;
}

// Requests

void HandView::PickupObject(Ptr<GameObject> target, const Callback& onPickup, const Callback& onPickupDone) {
    _handController->PickupObject(target, onPickup, onPickupDone);
}

// The controller is given wrappers in place of the caller's callbacks, so it can call both even if
// the caller left one empty. The lambdas copy the callbacks, because the references may no longer
// be valid when the animation gets to them.
void HandView::DropCurrentObject(Ptr<GameObject> toGameObject, bool isTrashing, const Callback& onDropped,
                                 const Callback& onDropDone) {
    _handController->DropObject(toGameObject, isTrashing,
                                {this,
                                 [onDropped] {
                                     if (onDropped) {
                                         onDropped();
                                     }
                                 }},
                                {this, [onDropDone] {
                                     if (onDropDone) {
                                         onDropDone();
                                     }
                                 }});
}

// The hand poured into is optional: without a view for it, the controller receives null and only
// the target object.
void HandView::PourContent(Ptr<GameObject> targetObject, Ptr<HandView> targetHandView, const Callback& onPour,
                           const Callback& onPourDone) {
    const Ptr<Interfaces::IHandController> targetHand = targetHandView ? targetHandView->GetHandController() : nullptr;
    _handController->PourContent(targetObject, targetHand, onPour, onPourDone);
}

void HandView::PrepareToPourContent(Ptr<GameObject> targetObject, const Callback& onReadyToPour,
                                    const Callback& onPourDone) {
    _handController->PrepareToPourContent(targetObject, onReadyToPour, onPourDone);
}

void HandView::MoveToObject(Ptr<GameObject> target, const std::string& stateName, float repeatCount,
                            const Callback& onMoveDone) {
    _handController->MoveToObject(target, stateName, repeatCount, onMoveDone);
}

void HandView::ReverseHand(const Callback& onReversed) {
    _handController->ReverseHand(onReversed);
}

void HandView::ReturnFrom(const std::string& from, const Callback& onReturned) {
    _handController->ReturnFrom(from, onReturned);
}

// Unlike the other requests, this may be asked before Show has connected a controller, and then
// gives an empty string.
std::string HandView::DescribeWayBackFromHere() const {
    return _handController ? _handController->DescribeWayBackFromHere() : std::string();
}

void HandView::CancelHandAnimation(const Callback& onFinish) {
    _handController->CancelHandAnimation(onFinish);
}

void HandView::StartFollowingMouse(Ptr<GameObject> currentElement, Vector3 mousePosition) {
    _handController->AnimateHandStreaking(currentElement, mousePosition);
}

// Showing

void HandView::Show() {
    PlaceholderView::Show();
    ViewModels::Hand& hand = GetHand();
    PlayerView& playerView = *_playerView;
    // Has to come before the rest, which uses the hand object and the controller that are found
    // here.
    ConnectController();

    hand.GestureAnimationPlayback += {this, &HandView::PlayGesture};
    // A gesture already set before this moment raises no playback event for the new subscription,
    // so it is played once from here, a frame later.
    GetEngine().StartCoroutine(PlayGestureSoon());
    playerView.GetOnCameraAnimating() += {this, &HandView::OnCameraAnimating};
    hand.AddHandler(ViewModels::Hand::IsKivtabEnlargedProperty, {this, &HandView::MoveKivtab});
    GetEngine().ScreenSizeUpdate += {this, &HandView::OnScreenSizeChanged};

    const Interfaces::ISetup& setup = *GetEngine().GetSetup();
    if (hand.IsHoldingKivtab()) {
        if (setup.IsOVRMode()) {
            if (const Ptr<Components::FollowTransform> follower = ContainerFollowerOf(*_handObject)) {
                // UpdateVrKivtabPosition sets the container's scale itself while the tablet moves,
                // so the follower must not write to it as well.
                follower->IsFollowingScale = false;
            }
            if (const Ptr<ViewModels::MediaCenter> media =
                    Cast<ViewModels::MediaCenter>(GetEngine().GetMediaCenter())) {
                media->AddHandler(ViewModels::MediaCenter::FullScreenImageURLProperty,
                                  {this, &HandView::OnFullScreenImageChanged});
            }
        }
        // Brings the tablet to the pose that the view model asks for now, since the handler added
        // above hears only of later changes.
        MoveKivtab();
    } else {
        playerView.GetCameraSetting().AdjustRestingHandTransform(_handObject->GetTransform());
        if (setup.IsOVRMode()) {
            SetUpControllerFollower();
        }
    }
    if (setup.IsOVRMode()) {
        GetEngine().GetSetup()->HandednessChanged += {this, &HandView::ApplyHandedness};
        // The event tells only of changes, so the handedness in force is applied once by hand.
        ApplyHandedness(setup.GetHandedness());
    }
    hand.AddHandler(ViewModels::Hand::IsKivtabHintActiveProperty, {this, &HandView::UpdateKivtabHint});
    UpdateKivtabHint();
    ChooseSkinColor();
    // Set last: Hide takes back the subscriptions only when this is set, and clears it first, so a
    // second Hide does not take them back twice.
    _isShown = true;
}

void HandView::ConnectController() {
    const Ptr<GameObject> handsRoot = _playerView->GetHandsRoot();
    const Ptr<Transform> handObject =
        handsRoot ? KelvoExtensions::FindDescendant(handsRoot->GetTransform(), GetHand().GetGameObjectId()) : nullptr;
    if (!handObject) {
        throw ElementException(this, "Cannot find the hand '{0}' under the player's hands",
                               GetHand().GetGameObjectId());
    }
    _handObject = handObject->GetGameObject();
    _handController = ControllerOn(*_handObject);
    if (!_handController) {
        throw ElementException(this, "The hand '{0}' has no hand controller", GetHand().GetGameObjectId());
    }
    _handController->SetHandView(this);
    _handController->SetPlayerView(_playerView);

    // The origin is a separate object that marks where the hand stood when it was connected. It is
    // placed at the hand's world position, then hung under the hands' root with that position
    // kept, and only then turned to zero, so that its axes are those of the root and not of the
    // hand.
    GameObject& origin = GameObject::Create(_handObject->GetName() + "Origin");
    origin.GetTransform().SetPosition(_handObject->GetTransform().GetPosition());
    origin.GetTransform().SetParent(handsRoot->GetTransform(), true);
    origin.GetTransform().SetLocalEulerAngles(Vector3::Zero);
    _origin = origin;
    _handController->SetOrigin(origin.GetTransform());
}

void HandView::Hide() {
    if (_isShown) {
        _isShown = false;
        ViewModels::Hand& hand = GetHand();
        if (const Ptr<GameObject> object = GetGameObject()) {
            Kelvo::Tween::StopAll(*object);
        }
        // A tablet hidden halfway through a move still has the colliders switched off that
        // HoldKivtabClicks took. They are given back here, after the tweens are stopped.
        ReleaseKivtabClicks();
        if (const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup()) {
            setup->HandednessChanged -= {this, &HandView::ApplyHandedness};
        }
        hand.RemoveHandler(ViewModels::Hand::IsKivtabHintActiveProperty, {this, &HandView::UpdateKivtabHint});
        if (const Ptr<ViewModels::MediaCenter> media = Cast<ViewModels::MediaCenter>(GetEngine().GetMediaCenter())) {
            media->RemoveHandler(ViewModels::MediaCenter::FullScreenImageURLProperty,
                                 {this, &HandView::OnFullScreenImageChanged});
        }
        hand.RemoveHandler(ViewModels::Hand::IsKivtabEnlargedProperty, {this, &HandView::MoveKivtab});
        // The camera event is reached only while the player's view still has its camera
        // controller, which may have gone first when the scene is taken down.
        if (_playerView && _playerView->GetCameraController()) {
            _playerView->GetOnCameraAnimating() -= {this, &HandView::OnCameraAnimating};
        }
        hand.GestureAnimationPlayback -= {this, &HandView::PlayGesture};
        GetEngine().ScreenSizeUpdate -= {this, &HandView::OnScreenSizeChanged};
    }
    PlaceholderView::Hide();
}

// The handlers behind the controller follower are added once and outlast Hide, so they are taken
// back here and not there. The one on the held element has to be removed from whichever element is
// in the hand now, as OnHeldElementChanged moves it along at each change.
void HandView::Destroy() {
    if (_controllerFollower) {
        GetHand().RemoveHandler(ViewModels::Placeholder::CurrentElementProperty,
                                {this, &HandView::OnHeldElementChanged});
        if (const Ptr<ViewModels::Element> held = GetHand().GetCurrentElement()) {
            held->RemoveHandler(ViewModels::Element::AllowHandRotationProperty,
                                {this, &HandView::RefreshControllerFollower});
        }
    }
    ElementView::Destroy();
}

// The headset's controller turns the primary hand, unless what it holds must keep still.

void HandView::SetUpControllerFollower() {
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    // Only the primary hand is turned by the controller, and only one set of handlers may be
    // added, though each Show in a headset comes through here.
    if (_controllerFollower || !player || player->GetPrimaryHand() != &GetHand() || !GetGameObject()) {
        return;
    }
    const Ptr<Transform> hand = KelvoExtensions::FindChild(GetGameObject()->GetTransform(), "Hand");
    const Ptr<GameObject> playerObject = _playerView ? _playerView->GetGameObject() : nullptr;
    if (!hand || !playerObject) {
        return;
    }
    auto& follower = hand->GetGameObject().GetOrAddComponent<Components::HandFollowGvrController>();
    follower.OvrPlayerController = playerObject->GetTransform();
    const Ptr<Transform> playerParent = playerObject->GetTransform().GetParent();
    follower.FollowForwardDirection =
        playerParent ? KelvoExtensions::FindChild(*playerParent, "FollowForwardDirection") : nullptr;
    _controllerFollower = follower;
    GetHand().AddHandler(ViewModels::Placeholder::CurrentElementProperty, {this, &HandView::OnHeldElementChanged});
    // Called by hand with no old element, so that something already held gets its handler and the
    // follower starts out in the right state.
    OnHeldElementChanged(nullptr, GetHand().GetCurrentElement());
}

void HandView::OnHeldElementChanged(Ptr<ViewModels::Element> oldElement, Ptr<ViewModels::Element> newElement) {
    if (oldElement) {
        oldElement->RemoveHandler(ViewModels::Element::AllowHandRotationProperty,
                                  {this, &HandView::RefreshControllerFollower});
    }
    RefreshControllerFollower();
    if (newElement) {
        newElement->AddHandler(ViewModels::Element::AllowHandRotationProperty,
                               {this, &HandView::RefreshControllerFollower});
    }
}

// An empty hand turns freely. A held element decides for itself, and because its AllowHandRotation
// is watched, a change while it is held takes effect at once.
void HandView::RefreshControllerFollower() {
    if (!_controllerFollower) {
        return;
    }
    const Ptr<ViewModels::Element> held = GetHand().GetCurrentElement();
    _controllerFollower->SetEnabled(!held || held->GetAllowHandRotation());
}

// Gestures

void HandView::PlayGesture() {
    const std::string gesture = GetHand().GetCurrentGesture();
    const Ptr<GameObject> held = GetHeldObject();
    if (gesture.empty() || !held || !_handController) {
        return;
    }
    _handController->SetGestureVariant(gesture, true, held, 0.1f, nullptr);
}

Routine HandView::PlayGestureSoon() {
    co_yield NextFrame;
    PlayGesture();
}

// The tablet

void HandView::MoveKivtab() {
    // Runs at Show and whenever the view model's enlarged flag changes. It starts from the present
    // state and not from an end pose: a tablet told to go back at 0.4 on its way up travels from
    // 0.4 to 0, without a jump.
    ViewModels::Hand& hand = GetHand();
    if (!hand.IsHoldingKivtab()) {
        return;
    }
    const Ptr<Interfaces::IMediaCenter> media = GetEngine().GetMediaCenter();
    _isLookingCloser = media && !media->GetFullScreenImageURL().empty();
    // A tablet on its way down cannot go on showing an image in full screen, so the image is
    // closed first.
    if (_isLookingCloser && !hand.IsKivtabEnlarged()) {
        media->CloseFullScreenImage();
    }
    _kivtabTarget = hand.IsKivtabEnlarged() ? 1.0f : 0.0f;
    GameObject& object = *GetGameObject();
    // Also ends a move aside, which runs as a tween on the same object, so that two tweens never
    // write the pose at once.
    Kelvo::Tween::StopAll(object);
    if (_kivtabTarget >= 1) {
        // Only a tablet that sets out from full rest forgets where it was moved aside to. One
        // turned back up while still on its way keeps that shift.
        if (_kivtabPositionState <= 0) {
            _kivtabAside = {};
        }
        FitBeforeRaising();
    }
    HoldKivtabClicks();
    Kelvo::Tween::ValueTo(object, _kivtabPositionState, _kivtabTarget, {this, &HandView::OnKivtabTweened},
                          {.Time = KivtabTweenDuration,
                           .Ease = Kelvo::EaseType::InOutQuad,
                           .OnComplete = {this, &HandView::OnKivtabTweenDone}});
}

// Where it will stand raised is measured before it sets out, so that it goes there straight rather than moving aside
// once it has come.
void HandView::FitBeforeRaising() {
    // No measure is passed because the visit itself does the work: at state 1 UpdateKivtabPosition
    // ends in FitTheRaisedKivtab, which stores the shift in _kivtabFit. Putting the pose back
    // leaves that shift in place for the tween to aim at.
    InTheRaisedPose(nullptr);
}

// Puts the hand in the fully raised pose, lets the caller measure it there, and restores the local
// pose and the state before returning. What the visit leaves behind is the stored fit and the
// measured area. It does nothing without a camera or in a headset, where the tablet is placed
// around the eye and not in a viewport.
void HandView::InTheRaisedPose(const std::function<void(const Kelvo::Camera&)>& measure) {
    const Ptr<Kelvo::Camera> camera = _playerView->GetCamera();
    if (!camera || GetEngine().GetSetup()->IsOVRMode()) {
        return;
    }
    Transform& hand = GetGameObject()->GetTransform();
    const Vector3 position = hand.GetLocalPosition();
    const Quaternion rotation = hand.GetLocalRotation();
    const Vector3 scale = hand.GetLocalScale();
    const float state = std::exchange(_kivtabPositionState, 1.0f);
    UpdateKivtabPosition(*camera, _isLookingCloser);
    if (measure) {
        measure(*camera);
    }
    _kivtabPositionState = state;
    hand.SetLocalPosition(position);
    hand.SetLocalRotation(rotation);
    hand.SetLocalScale(scale);
}

// Gives the areas that the tablet and the hand would cover when raised, as shares of the view,
// wherever the tablet is now. Empty when the view is not shown, nothing is held, or the raised
// tablet could not be measured, for instance in a headset.
std::optional<HandView::RaisedKivtab> HandView::GetRaisedKivtab() {
    const Ptr<GameObject> kivtab = GetHeldObject();
    if (!_isShown || !kivtab || !_playerView || !GetGameObject()) {
        return std::nullopt;
    }
    // Cleared first so that an area from an earlier measurement is not passed off as this one.
    // FitTheRaisedKivtab fills it again only if it could measure.
    _raisedKivtabArea.reset();
    std::optional<Kelvo::Rect> hand;
    InTheRaisedPose([&](const Kelvo::Camera& camera) { hand = ScreenRectOf(*GetGameObject(), camera, kivtab.Get()); });
    const Ptr<Kelvo::Camera> camera = _playerView->GetCamera();
    if (!_raisedKivtabArea || !camera) {
        return std::nullopt;
    }
    const Kelvo::Rect pixels = camera->GetPixelRect();
    // Pixels become shares of the camera's rectangle: in one that starts at 100 and is 400 wide, a
    // left edge at 200 becomes 0.25. The tablet's own area is already in shares and is returned as
    // it is.
    const auto inShares = [&pixels](const Kelvo::Rect& drawn) {
        return Kelvo::Rect{(drawn.x - pixels.x) / pixels.width, (drawn.y - pixels.y) / pixels.height,
                           drawn.width / pixels.width, drawn.height / pixels.height};
    };
    return RaisedKivtab{*_raisedKivtabArea, hand ? std::optional(inShares(*hand)) : std::nullopt};
}

// The shift is in shares of the view and is added to where the tablet is now, not to where an
// unfinished move was heading. With one stopped at 0.1 on its way to 0.2, a further 0.1 leads to
// 0.2.
void HandView::MoveRaisedKivtabAside(Vector2 by) {
    GameObject& object = *GetGameObject();
    if (const Ptr<Kelvo::Tween> moving = _movingAside.Get()) {
        moving->Stop();
    }
    _kivtabAsideFrom = _kivtabAside;
    _kivtabAsideTo = _kivtabAside + by;
    // As long as the view's own turn, so that the two come to rest together.
    constexpr float MoveTime = 0.5f;
    _movingAside = &Kelvo::Tween::ValueTo(object, 0, 1, {this, &HandView::OnMovedAside},
                                          {.Time = MoveTime, .Ease = Kelvo::EaseType::InOutQuad});
}

bool HandView::IsMovingAside() const {
    return IsAlive(_movingAside.Get());
}

void HandView::OnMovedAside(float share) {
    _kivtabAside = Vector2::Lerp(_kivtabAsideFrom, _kivtabAsideTo, share);
    if (const Ptr<Kelvo::Camera> camera = _playerView->GetCamera()) {
        UpdateKivtabPosition(*camera, _isLookingCloser);
    }
}

std::optional<Kelvo::Rect> HandView::GetDrawnArea() const {
    const Ptr<Kelvo::Camera> camera = _playerView ? _playerView->GetCamera() : nullptr;
    if (!_isShown || !camera || !GetGameObject()) {
        return std::nullopt;
    }
    return ScreenRectOf(*GetGameObject(), *camera);
}

// A tablet on its way between its poses is no thing of the room to click: a learner who clicks beside it, on what it
// passes over, means the room, and a tablet just put away must not rise again under that click. Its screen's widgets
// keep their own colliders, which their bindings switch.
void HandView::HoldKivtabClicks() {
    // Only colliders that are on are switched off and remembered, so one that was off before stays
    // off afterwards. It also makes a second call during a move harmless: those already taken are
    // off, and do not enter the list twice.
    const Ptr<GameObject> kivtab = GetHeldObject();
    if (!kivtab) {
        return;
    }
    for (const Ptr<Kelvo::Collider> collider : kivtab->GetComponentsInChildren<Kelvo::Collider>()) {
        if (collider->IsEnabled() && !Kelvo::UIPanel::Find(collider->GetGameObject())) {
            collider->SetEnabled(false);
            _heldKivtabColliders.emplace_back(collider);
        }
    }
}

void HandView::ReleaseKivtabClicks() {
    // The list is emptied as it is read, so a repeated call finds nothing to do. Colliders
    // destroyed in the meantime are passed over.
    for (const Weak<Kelvo::Collider>& collider : std::exchange(_heldKivtabColliders, {})) {
        if (const Ptr<Kelvo::Collider> alive = collider.Get()) {
            alive->SetEnabled(true);
        }
    }
}

void HandView::OnKivtabTweened(float state) {
    _kivtabPositionState = state;
    if (const Ptr<Kelvo::Camera> camera = _playerView->GetCamera()) {
        UpdateKivtabPosition(*camera, _isLookingCloser);
    }
}

void HandView::OnKivtabTweenDone() {
    // The state is set to the exact target before the last placing, because only a state of 1 or
    // more leads to the fit. Clicks are given back before the end is announced, so that listeners
    // find the tablet ready to be used.
    _kivtabPositionState = _kivtabTarget;
    if (const Ptr<Kelvo::Camera> camera = _playerView->GetCamera()) {
        UpdateKivtabPosition(*camera, _isLookingCloser);
    }
    ReleaseKivtabClicks();
    EnlargingKivtabMovementFinished();
}

// The single way from the state to a pose, used by tweens, camera moves, screen changes and
// measurements alike. It does nothing unless the hand holds the tablet and both have objects. The
// camera matters only on a screen, and the closer look only in a headset.
void HandView::UpdateKivtabPosition(Kelvo::Camera& camera, bool isLookingCloser) {
    if (!GetHand().IsHoldingKivtab()) {
        return;
    }
    const Ptr<GameObject> kivtab = GetHeldObject();
    if (!kivtab || !GetGameObject()) {
        return;
    }
    if (GetEngine().GetSetup()->IsOVRMode()) {
        UpdateVrKivtabPosition(*kivtab, isLookingCloser);
    } else {
        UpdateScreenKivtabPosition(camera, *kivtab);
    }
}

void HandView::UpdateVrKivtabPosition(GameObject& kivtab, bool isLookingCloser) {
    const float t = _kivtabPositionState;
    // Both end poses are worked out before the hand is touched, since each is derived from where
    // the hand and the tablet stand at this moment.
    const PositionAndAngle enlarged = GetActivatedKivtabPositionAndAngle(kivtab, isLookingCloser);
    const PositionAndAngle resting = GetDeactivatedKivtabPositionAndAngle(kivtab);
    Transform& hand = GetGameObject()->GetTransform();
    hand.SetPosition(Vector3::Lerp(resting.Position, enlarged.Position, t));
    hand.SetLocalRotation(Quaternion::Lerp(Quaternion::Euler(resting.Angle), Quaternion::Euler(enlarged.Angle), t));
    if (const Ptr<Transform> container = KelvoExtensions::FindChild(hand, "Container")) {
        // The container grows with the state, from 0.9 at rest through 1.05 halfway to 1.2 when
        // raised.
        container->SetLocalScale(Vector3::One * (0.9f + 0.3f * t));
    }
}

void HandView::UpdateScreenKivtabPosition(Kelvo::Camera& camera, GameObject& kivtab) {
    const Interfaces::ICameraSetting& setting = _playerView->GetCameraSetting();
    const float t = _kivtabPositionState;
    Transform& hand = GetGameObject()->GetTransform();
    const float scale = setting.GetKivtabHandScale();
    // The scale is set first, because the distances between tablet and hand measured below depend
    // on it.
    hand.SetLocalScale({scale, scale, scale});

    const Vector3 raisedAt = setting.GetKivtabActiveViewportCoordinates();
    const Vector2 off = _kivtabFit + _kivtabAside;
    // It is the tablet, not the hand, that has to land on the viewport point, so the offset from
    // hand to tablet is taken off. The fit and the move aside are added in shares of the view,
    // where 0.1 is a tenth of its width or height.
    const Vector3 enlargedPosition = camera.ViewportToWorldPoint(raisedAt + Vector3{off.x, off.y, 0}) -
                                     (kivtab.GetTransform().GetPosition() - hand.GetPosition());

    // The raised angle is found in the camera's space and read back in the hand's own.
    const Ptr<Transform> parent = hand.GetParent();
    const Vector3 localAngles = hand.GetLocalEulerAngles();
    const Ptr<Transform> container = KelvoExtensions::FindChild(hand, "Container");
    const float a = SignedDegrees(container ? container->GetLocalEulerAngles().z : 0);
    const float b = SignedDegrees(kivtab.GetTransform().GetLocalEulerAngles().x);
    // The container's tilt is added and the tablet's own is taken off, so that the two do not
    // change the angle at which the tablet faces the camera. With a container at 350, a base angle
    // of 30 and a tablet at 20, this gives -10 + 30 - 20 = 0.
    const Quaternion raised = Quaternion::Euler({a + setting.GetKivtabActiveBaseAngle() - b, 0, 0});
    Vector3 enlargedAngles;
    // Moving the hand would tell everything below it; where nothing there would care, the pose is worked out.
    if (const std::optional<Kelvo::LocalPose> pose =
            IsVisitUnnoticedByWidgets(hand, camera.GetTransform(), GetPanelsBelow(hand))
                ? hand.GetPoseAfterVisiting(camera.GetTransform(), raised)
                : std::nullopt) {
        hand.SetLocalPosition(pose->Position);
        hand.SetLocalScale(pose->Scale);
        enlargedAngles = pose->Rotation.EulerAngles();
    } else {
        // The same pose reached by really moving the hand: under the camera, turned there, and
        // back under its parent with its place in the world kept. Its local angles then are the
        // raised ones in the parent's space.
        hand.SetParent(camera.GetTransform(), true);
        hand.SetLocalRotation(raised);
        hand.SetParent(parent, true);
        enlargedAngles = hand.GetLocalEulerAngles();
    }
    // The visit was only to learn the raised angles. The hand takes back the turn it came with,
    // and the corner's offset below is measured in that turn.
    hand.SetLocalEulerAngles(localAngles);

    const Ptr<Transform> cornerGuide = KelvoExtensions::FindDescendant(kivtab.GetTransform(), "CornerGuide");
    const Transform& corner = cornerGuide ? *cornerGuide : kivtab.GetTransform();
    const Vector3 restingPosition = camera.ViewportToWorldPoint(setting.GetKivtabInActiveViewportCoordinates()) -
                                    (corner.GetPosition() - hand.GetPosition());
    // At rest only the tilt about x follows from the raised pose. The other two angles are zero.
    const Vector3 restingAngles{enlargedAngles.x + setting.GetKivtabInactiveAngleOffset(), 0, 0};
    // Each raised angle is rewritten as the equal one nearest to the resting angle. Resting at 20
    // and raised at 350 become 20 and -10, which are 30 degrees apart and not 330.
    enlargedAngles = {restingAngles.x + Kelvo::Mathf::DeltaAngle(restingAngles.x, enlargedAngles.x),
                      restingAngles.y + Kelvo::Mathf::DeltaAngle(restingAngles.y, enlargedAngles.y),
                      restingAngles.z + Kelvo::Mathf::DeltaAngle(restingAngles.z, enlargedAngles.z)};

    hand.SetPosition(Vector3::Lerp(restingPosition, enlargedPosition, t));
    hand.SetLocalRotation(Quaternion::Lerp(Quaternion::Euler(restingAngles), Quaternion::Euler(enlargedAngles), t));
    // Only the full pose is measured. On the way there the tablet may well lie partly outside the
    // view, and a fit taken then would be wrong for the raised pose.
    if (t >= 1) {
        FitTheRaisedKivtab(camera, kivtab, raisedAt);
    }
}

// The raised tablet stands where the setting puts it, as wide as the view is high: in a window narrower than it was
// made for, as one of 5:4, it would run off the side. Raised, it is measured where it is drawn, and moved along the
// view as far as it takes to lie whole in it, or centred where it is wider. The move is kept for its next raise.
void HandView::FitTheRaisedKivtab(const Kelvo::Camera& camera, GameObject& kivtab, Vector3 raisedAt) {
    std::vector<Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : kivtab.GetComponentsInChildren<Kelvo::Renderer>()) {
        // What is not drawn must not widen the outline, so renderers that are disabled or on
        // inactive objects are left out.
        if (renderer->IsEnabled() && renderer->GetGameObject().IsActiveInHierarchy()) {
            renderer->AddOutline(outline);
        }
    }
    Vector2 low{Kelvo::Mathf::Infinity, Kelvo::Mathf::Infinity};
    Vector2 high = -low;
    for (const Vector3 point : outline) {
        const Vector3 seen = camera.WorldToViewportPoint(point);
        // A point level with the camera or behind it has no useful place in the view. The
        // measurement is given up, and the earlier fit stays.
        if (seen.z <= 0) {
            return;
        }
        // The shifts already in the pose are taken off, so that the fit is always reckoned from
        // the unshifted place and does not creep. An edge at 1.05 asks for -0.06. On the next call
        // it is drawn at 0.99, counts as 1.05 again, and asks for the same -0.06.
        low = Vector2::Min(low, seen.XY() - _kivtabFit - _kivtabAside);
        high = Vector2::Max(high, seen.XY() - _kivtabFit - _kivtabAside);
    }
    // Moved aside, it is fitted where it was moved to.
    const Vector2 aside = _kivtabAside;
    low += aside;
    high += aside;
    if (outline.empty()) {
        return;
    }
    // A margin of a hundredth of the view keeps its frame off the window's edge.
    constexpr float Margin = 0.01f;
    // Works on one axis and returns the shift needed. From 0.30 to 1.05 gives -0.06, so that the
    // far edge comes to 0.99. From -0.2 to 0.9 is wider than 0.98, so it is centred by 0.15 and
    // runs from -0.05 to 1.05.
    const auto fit = [](float from, float to) {
        if (to - from > 1 - 2 * Margin) {
            return 0.5f - (from + to) / 2;
        }
        return from < Margin ? Margin - from : (to > 1 - Margin ? 1 - Margin - to : 0.0f);
    };
    const Vector2 wanted{fit(low.x, high.x), fit(low.y, high.y)};
    // Stored before the early return below, so that GetRaisedKivtab gets an area even when the
    // tablet already stands right.
    _raisedKivtabArea = Kelvo::Rect::FromMinMax(low + wanted, high + wanted);
    if ((wanted - _kivtabFit).Magnitude() < 1e-4f) {
        return;
    }
    const Vector2 from = aside + _kivtabFit;
    const Vector2 to = aside + wanted;
    Transform& hand = GetGameObject()->GetTransform();
    // The change of shift is turned into a distance in the world by taking two viewport points at
    // the same depth and subtracting them, so the hand moves along the view and neither nearer nor
    // farther.
    hand.SetPosition(hand.GetPosition() + camera.ViewportToWorldPoint(raisedAt + Vector3{to.x, to.y, 0}) -
                     camera.ViewportToWorldPoint(raisedAt + Vector3{from.x, from.y, 0}));
    _kivtabFit = wanted;
}

const std::vector<Weak<Kelvo::UIPanel>>& HandView::GetPanelsBelow(const Transform& hand) {
    // The tree's version grows with every component added or taken away, every parent changed and every object
    // switched on or off, which is all that the search below reads.
    const std::uint64_t version = GameObject::GetHierarchyVersion();
    // The placing asks for this at each step of a tween, so the tree is searched again only for
    // another hand or a changed tree. The returned reference is to the stored list, which such a
    // search overwrites.
    if (_panelsBelowOf != &hand || _panelsBelowVersion != version) {
        const std::vector<Ptr<Kelvo::UIPanel>> panels = hand.GetComponentsInChildren<Kelvo::UIPanel>();
        _panelsBelow.assign(panels.begin(), panels.end());
        _panelsBelowOf = &hand;
        _panelsBelowVersion = version;
    }
    return _panelsBelow;
}

HandView::PositionAndAngle HandView::GetActivatedKivtabPositionAndAngle(GameObject& kivtab, bool isLookingCloser) {
    return OrbitKivtabAroundEye(kivtab, isLookingCloser ? 0.35f : 0.5f, 15, 0);
}

HandView::PositionAndAngle HandView::GetDeactivatedKivtabPositionAndAngle(GameObject& kivtab) {
    const bool isLeftHanded = GetEngine().GetSetup()->GetHandedness() == HandednessEnum::Left;
    // The tablet rests on the side away from the main hand: with an angle of -60 it lies to the
    // left for a right-handed learner, and with 60 to the right for a left-handed one.
    return OrbitKivtabAroundEye(kivtab, 0.55f, 60, isLeftHanded ? 60.0f : -60.0f);
}

// Finds where the hand has to be for the tablet to lie at a given distance and direction from the
// eye, in the space of the hands' parent. For a distance of 0.5 and angles of 15 and 0, the offset
// from the eye is about 0.13 down and 0.48 forward. The position returned is in the world, and the
// angles are local to the hand.
HandView::PositionAndAngle HandView::OrbitKivtabAroundEye(GameObject& kivtab, float distanceFromEye, float angleX,
                                                          float angleY) {
    const float theta = (angleX + 90) * Kelvo::Mathf::Deg2Rad;
    const float phi = angleY * Kelvo::Mathf::Deg2Rad;
    const Ptr<GameObject> rootParent = _playerView->GetCameraSetting().GetPlayerHandsRootParent();
    if (!rootParent) {
        throw ElementException(this, "The camera setting gives no parent for the hands");
    }
    const Transform& space = rootParent->GetTransform();
    const Vector3 eye = space.InverseTransformPoint(GetCenterEyeGuide().GetPosition());
    // The eye's depth is subtracted, unlike its other coordinates; tablets are placed against that.
    const Vector3 local{distanceFromEye * std::sin(phi) * std::sin(theta) + eye.x,
                        distanceFromEye * std::cos(theta) + eye.y,
                        distanceFromEye * std::cos(phi) * std::sin(theta) - eye.z};
    const Vector3 target = space.TransformPoint(local);
    const Transform& hand = GetGameObject()->GetTransform();
    const Vector3 shift =
        hand.InverseTransformPoint(target) - hand.InverseTransformPoint(kivtab.GetTransform().GetPosition());
    // This comes to the hand's position plus the way from the tablet to the target. A hand at
    // height 1.0 whose tablet is at 1.2 goes to 1.3 to bring the tablet to 1.5. It holds for the
    // hand's present turn only.
    return {hand.TransformPoint(shift), {angleX - 61, angleY, 0}};
}

// The guide is looked for beside the camera, then one level higher, and kept once found. Without
// it no headset pose can be worked out, hence the exception, which OnScreenSizeChanged catches.
Transform& HandView::GetCenterEyeGuide() {
    if (_centerEyeGuide) {
        return *_centerEyeGuide;
    }
    const Ptr<Kelvo::Camera> camera = _playerView->GetCamera();
    const Ptr<Transform> parent = camera ? camera->GetTransform().GetParent() : nullptr;
    Ptr<Transform> guide = parent ? KelvoExtensions::FindChild(*parent, "CenterEyeGuide") : nullptr;
    if (!guide && parent && parent->GetParent()) {
        guide = KelvoExtensions::FindChild(*parent->GetParent(), "CenterEyeGuide");
    }
    if (!guide) {
        throw PlatformException("Cannot find CenterEyeGuide, which is needed for calculation in VR");
    }
    _centerEyeGuide = guide;
    return *guide;
}

void HandView::OnFullScreenImageChanged() {
    ViewModels::Hand& hand = GetHand();
    const Ptr<GameObject> kivtab = GetHeldObject();
    if (!hand.IsHoldingKivtab() || !kivtab) {
        return;
    }
    const Ptr<Interfaces::IMediaCenter> media = GetEngine().GetMediaCenter();
    _isLookingCloser = media && !media->GetFullScreenImageURL().empty();
    // A resting tablet only remembers the closer look, and MoveKivtab reads it afresh at the next
    // raise.
    if (!hand.IsKivtabEnlarged()) {
        return;
    }
    const PositionAndAngle pose = GetActivatedKivtabPositionAndAngle(*kivtab, _isLookingCloser);
    GameObject& object = *GetGameObject();
    Kelvo::Tween::StopAll(object);
    // The tweens just stopped may include a raise that had taken the colliders, and the moves
    // started below do not give them back.
    ReleaseKivtabClicks();
    Kelvo::Tween::MoveTo(object, pose.Position, {.Time = 0.5f, .Ease = Kelvo::EaseType::InOutQuad});
    // The turn is local and the move is not, matching the spaces in which the pose is returned.
    Kelvo::Tween::RotateTo(object, pose.Angle, {.Time = 0.5f, .Ease = Kelvo::EaseType::InOutQuad, .IsLocal = true});
}

void HandView::OnCameraAnimating(Kelvo::Camera& camera) {
    if (GetHand().IsHoldingKivtab()) {
        UpdateKivtabPosition(camera, false);
    }
}

void HandView::OnScreenSizeChanged() {
    const Ptr<Kelvo::Camera> camera = _playerView->GetCamera();
    if (!camera) {
        return;
    }
    try {
        UpdateKivtabPosition(*camera, false);
    } catch (const PlatformException&) {
        // The hand keeps its place until the next change.
    }
}

void HandView::ApplyHandedness(HandednessEnum handedness) {
    const bool isPrimary = GetHand().GetHandType() == HandType::Primary;
    // The primary hand is on the side of the learner's handedness and the secondary hand on the
    // other. For a left-handed learner the primary is left, and the secondary comes out right
    // because both comparisons are false.
    const bool isRight = (handedness == HandednessEnum::Right) == isPrimary;
    if (_handController) {
        _handController->SetHandAs(isRight ? HandSide::Right : HandSide::Left, GetHand().GetHandType());
    }
    if (GetHand().IsHoldingKivtab() && GetGameObject()) {
        GetGameObject()->GetTransform().StartRoutine(SettleKivtab());
    }
}

Routine HandView::SettleKivtab() {
    co_yield NextFrame;
    if (const Ptr<Kelvo::Camera> camera = _playerView ? _playerView->GetCamera() : nullptr) {
        UpdateKivtabPosition(*camera, _isLookingCloser);
        // The first pass reckons the hand's place from the tablet's offset under the old turn, and
        // then turns the hand, which swings the tablet off its mark. The second pass starts from
        // the new turn and corrects this.
        if (!GetHand().IsKivtabEnlarged()) {
            UpdateKivtabPosition(*camera, _isLookingCloser);
        }
    }
    // Listeners are told here too, since the tablet has come to a new place without a tween to
    // announce it.
    EnlargingKivtabMovementFinished();
}

// The follower of this hand's container is nudged first, whether or not a pointer can be shown.
// The pointer itself is shared, so whichever hand's hint goes inactive hides it for all.
void HandView::UpdateKivtabHint() {
    const bool isActive = GetHand().IsKivtabHintActive();
    if (_handObject) {
        if (const Ptr<Components::FollowTransform> follower = ContainerFollowerOf(*_handObject)) {
            if (isActive) {
                follower->NudgeUp();
            } else {
                follower->NudgeDown();
            }
        }
    }
    KivtabHint& hint = Global<KivtabHint>();
    if (!isActive) {
        if (hint.Pointer) {
            hint.Pointer->SetActive(false);
        }
        return;
    }
    if (!hint.Pointer) {
        const Ptr<GameObject> held = GetHeldObject();
        const Ptr<GameObject> original = Kelvo::Resources::Load<GameObject>("PointerUI");
        if (!original || !held) {
            return;
        }
        // Hung under the held tablet, so that it moves with it. Later calls reuse this object and
        // only start its animation again.
        hint.Pointer = original->Instantiate(held->GetTransform());
    } else if (const Ptr<Kelvo::Animation> animation = hint.Pointer->GetComponent<Kelvo::Animation>()) {
        animation->PlayDefault();
    }
    hint.Pointer->SetActive(true);
}

void HandView::ChooseSkinColor() {
    if (!GetHand().GetParent<ViewModels::Player>() ||
        !GetHand().GetParent<ViewModels::Player>()->GetRandomizeSkinColor() || !_handObject) {
        return;
    }
    Ptr<Shared::Components::SkinColorConfig> config =
        _handObject->GetComponentInChildren<Shared::Components::SkinColorConfig>(true);
    // A palette on the hand or below it wins over one higher up that several hands may share.
    if (!config) {
        config = _handObject->GetComponentInParent<Shared::Components::SkinColorConfig>(true);
    }
    if (!config || config->SkinColors.empty()) {
        return;
    }
    if (_skinColorIndex < 0) {
        // Seeded with the frame number, so hands that draw in the same frame from palettes of
        // equal length get the same index and match in colour.
        Helpers::Random random(Kelvo::Time::GetFrameCount());
        _skinColorIndex = random.Range(0, static_cast<int>(config->SkinColors.size()));
    }
    config->ChangeSkinColor(_skinColorIndex);
}

} // namespace Zemra::Zarar::Views
