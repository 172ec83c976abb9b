/*
 * Moves one of the player's hands by coroutines and tweens: it goes to a target, takes, drops or
 * pours what it holds, and comes back home. Each request starts a routine kept in its own handle,
 * and the larger routines build on `Move` and `Reverse`, waiting on flags that their callbacks
 * set. Home is the rest pose under the view or a placement in the room; between requests
 * `OnLateUpdate` fits hand, forearm and sleeve to the picture. Poses are written as text to the
 * view models, and `OnStart` and `ReturnFrom` put a hand back from such text.
 */
#include "views/player/hands/SixenseHandController.h"

#include <bit>
#include <cmath>

#include "addons/highlights/HighlightableObject.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/KelvoExtensions.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlConvert.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/core/PanelRenderer.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/player/hands/HandControllerHelper.h"
#include "views/player/hands/HandRigComponents.h"
#include "views/player/hands/HeldInView.h"
#include "views/player/relative/FollowTransform.h"
#include "views/scene/base/FocusableView.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/PlayerView.h"

namespace {

using Kelvo::GameObject;
using Kelvo::Quaternion;
using Kelvo::Vector3;
using Zemra::Zarar::PlatformException;
using Zemra::Zarar::Helpers::Logging::LogCategory;
namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
namespace Extensions = Zemra::Zarar::Helpers::Extensions::KelvoExtensions;
namespace Grips = Zemra::Zarar::Helpers::HandControllerHelper;
namespace HeldInView = Zemra::Zarar::Helpers::HeldInView;
namespace Names = Zemra::Zarar::Helpers::HandObjectNames;

constexpr const char* BlendValueParameter = "BlendValue";
constexpr const char* StateSpeedParameter = "StateSpeed";
constexpr const char* PointParameter = "Point";
constexpr const char* IdleState = "Idle";
constexpr const char* FistState = "Fist";
constexpr const char* TabletGripState = "tabletgrip";

// Degrees of roll about the hand's forward axis. `SinglePourRoll` is the whole roll of a single
// pour, while `PouringModeRoll` is the roll that a tilt of 1 gives in pouring mode, so a tilt of
// 0.5 gives 80 degrees. Both are negated for the left hand.
constexpr float SinglePourRoll = 90;
constexpr float PouringModeRoll = 160;
constexpr float SolidExtraRoll = 30;
// The height left between the held closure and the target's when a pour is lined up, measured
// along the world's up axis.
constexpr float ClosureGap = 0.03f;
/// How far above the target a container whose opening faces down is held, and how deep it dips.
constexpr float DipDepth = 0.1f;
// In pouring mode the hand has moved all the way to its pouring position at this roll, and in
// proportion before it: at 22.5 degrees it is half way there.
constexpr float FullPourRoll = 45;
constexpr float TiltSmoothingSeconds = 0.1f;
constexpr float TiltSmoothingThreshold = 0.01f;
// The share of the way to the target at which the target's "Throw" clip starts, so that the clip
// is already under way when the hand arrives and lets go.
constexpr float ThrowProgress = 0.8f;
constexpr float PointReleaseDelay = 0.5f;

/// The last word of a way back's start for a hand that targets itself, which waits rather than moves.
constexpr std::string_view TargetingSelfWord = "self";
/// The word after the numbers of a way back's start for a hand that goes home to a place in the room, as a focused
/// element's hand placement: its place and turn, and where it rests, are the room's, for it goes back through the room
/// whatever turns the view meanwhile.
constexpr std::string_view InTheRoomWord = "room";

/// Numbers as a save keeps them, to the last bit.
std::string TextOf(std::initializer_list<float> values) {
    // The values are joined by single spaces in the order given. `PlaceAt`, `RestWhereItRested`
    // and `RestAtThePlacement` split at spaces and go by the number of words, so a value added or
    // moved on the writing side must be matched there.
    std::string text;
    for (const float value : values) {
        text += (text.empty() ? "" : " ") + Kit::XmlConvert::ToString(value);
    }
    return text;
}

/// The first `count` words of a text as finite numbers, or none.
std::optional<std::vector<float>> NumbersOf(const std::vector<std::string>& words, std::size_t count) {
    // Words beyond `count` are left unread and are no failure here; a caller that needs an exact
    // number of words checks it itself.
    if (words.size() < count) {
        return std::nullopt;
    }
    std::vector<float> values;
    // The text comes from a save, so a word that is no number, or one too large, gives none
    // instead of an exception that would end the caller. The check below also turns away
    // infinities and NaN, which can be read as floats but would leave the hand with no usable
    // place.
    try {
        for (std::size_t index = 0; index < count; ++index) {
            values.push_back(Kit::XmlConvert::ToFloat(words.at(index)));
        }
    } catch (const FormatException&) {
        return std::nullopt;
    } catch (const OverflowException&) {
        return std::nullopt;
    }
    if (!std::ranges::all_of(values, [](float value) { return std::isfinite(value); })) {
        return std::nullopt;
    }
    return values;
}

struct HandTiming {
    float PickupAnimationTime = 0.5f;
};

// One timing shared by all hands. `TiltPour` halves it for a moment while it starts each half of a
// dip, and puts it back at once.
HandTiming& Timing() {
    return Global<HandTiming>();
}

Ptr<GameObject> DirectChild(GameObject& parent, std::string_view name) {
    return Zemra::Zarar::Helpers::Extensions::KelvoExtensions::FindChild(&parent, name);
}

std::string Lowered(std::string text) {
    // The letters are taken as unsigned char because `std::tolower` is undefined for negative
    // values, which a plain char can have.
    std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return text;
}

std::string Joined(std::string_view state, std::string_view variant) {
    return Format("{0}_{1}", state, variant);
}

/// A flag that a callback sets and a routine waits on; it outlives either.
using Flag = std::shared_ptr<bool>;

// Every copy of the pointer shares the one bool, so a callback that captured it by value and the
// routine that waits see the same flag, whichever of them ends first.
Flag NewFlag() {
    return std::make_shared<bool>(false);
}

/// A motion of the hand is over when it arrives, or when something else stops its tween, as a change of room stops
/// every tween. A routine finishes a motion that did not arrive at once, so that it goes on and calls back.
bool IsMotionOver(const Weak<Kelvo::Tween>& motion, const Flag& arrived) {
    // The flag is asked first, because an instant motion has no tween at all and only the flag
    // tells that it arrived. A true result covers both arriving and being stopped, so a caller
    // must still look at `arrived` afterwards and put the hand in its final pose if it is false.
    return *arrived || !IsAlive(motion.Get());
}

std::string NotHoldingMessage(Zemra::Zarar::Views::HandSide side) {
    return Format("Trying to drop object from {0} hand, but it is not holding anything. Please check code - this "
                  "should not happen.",
                  side);
}

void Call(const Callback& callback) {
    if (callback) {
        callback();
    }
}

} // namespace

void SixenseHandController::Describe(TypeBuilder<SixenseHandController>& type) {
    type.Implements<Zemra::Zarar::Interfaces::IHandController>().Field("_handSide", &SixenseHandController::_handSide);
}

// The time is static and so holds for both hands. A tween is given it as it starts: a new value
// counts for later motions and leaves one already under way as it is.
float SixenseHandController::GetPickupAnimationTime() {
    return Timing().PickupAnimationTime;
}

void SixenseHandController::SetPickupAnimationTime(float seconds) {
    Timing().PickupAnimationTime = seconds;
}

// The interface's fields

Ptr<Zemra::Zarar::Views::HandView> SixenseHandController::GetHandView() const {
    return _handView;
}

void SixenseHandController::SetHandView(Ptr<Zemra::Zarar::Views::HandView> view) {
    _handView = view;
}

Ptr<Zemra::Zarar::Views::PlayerView> SixenseHandController::GetPlayerView() const {
    return _playerView;
}

void SixenseHandController::SetPlayerView(Ptr<Zemra::Zarar::Views::PlayerView> view) {
    _playerView = view;
}

Ptr<Kelvo::Collider> SixenseHandController::GetPointerFingerCollider() const {
    return _pointerFingerCollider;
}

Ptr<Kelvo::BoxCollider> SixenseHandController::GetGrabbingAreaCollider() const {
    return _grabbingAreaCollider;
}

void SixenseHandController::SetGrabbingAreaCollider(Ptr<Kelvo::BoxCollider> collider) {
    _grabbingAreaCollider = collider;
}

Ptr<Kelvo::Animator> SixenseHandController::GetAnimator() const {
    return _animator;
}

Ptr<Zemra::Zarar::Views::PlaceholderView> SixenseHandController::GetPlaceholderView() const {
    const Ptr<Zemra::Zarar::ViewModels::Placeholder> placeholder = _placeholder;
    return placeholder ? Cast<Zemra::Zarar::Views::PlaceholderView>(placeholder->GetView()) : nullptr;
}

Ptr<SixenseHandController> SixenseHandController::GetOppositeHand() const {
    // Null when this hand has no view yet, or when the other side is driven by another kind of
    // controller. Callers take null to mean that there is no other hand to consider.
    const Ptr<Zemra::Zarar::Views::HandView> view = _handView;
    if (!view) {
        return nullptr;
    }
    return Cast<SixenseHandController>(view->GetOppositeHandView().GetHandController());
}

Ptr<GameObject> SixenseHandController::GetHoldingContainer() const {
    // A hand that began empty gets its container from its placeholder with the first thing that it is given.
    if (!_holdingContainer) {
        _holdingContainer = Extensions::FindChildRecursively(GetGameObject(), Names::Container);
    }
    return _holdingContainer;
}

void SixenseHandController::SetIsHandEnabled(bool isEnabled) {
    // The new state is stored and compared in one step, so a repeated call leaves the renderer as
    // it is, even if something else has switched it in the meantime.
    if (std::exchange(_isEnabled, isEnabled) == isEnabled) {
        return;
    }
    if (const Ptr<Kelvo::Renderer> renderer = GetComponent<Kelvo::Renderer>()) {
        renderer->SetEnabled(isEnabled);
    }
}

// Start and end

void SixenseHandController::OnStart() {
    GameObject& hand = GetGameObject();
    _animator = GetComponent<Kelvo::Animator>();
    if (!_animator) {
        _animator = GetComponentInChildren<Kelvo::Animator>(true);
    }
    if (const Ptr<GameObject> area = Extensions::FindChildRecursively(hand, "PickupCollider")) {
        _grabbingAreaCollider = area->GetComponent<Kelvo::BoxCollider>();
    }
    if (const Ptr<GameObject> tip = Extensions::FindChildRecursively(hand, "JNT_PointerTip")) {
        _pointerFingerCollider = tip->GetComponent<Kelvo::Collider>();
    }
    _holdingContainer = Extensions::FindChildRecursively(hand, Names::Container);
    EnsureInitialPositionAndRotationAreSet();
    (void)StartRepeating({this, &SixenseHandController::UpdateHandFocusedObject}, 0, HoverFocusInterval);

    const Ptr<Zemra::Zarar::Helpers::Ploma::WexaRootContext> context =
        GetComponent<Zemra::Zarar::Helpers::Ploma::WexaRootContext>();
    _placeholder = context ? Cast<Zemra::Zarar::ViewModels::Placeholder>(context->GetDataContext()) : nullptr;
    if (!_placeholder) {
        throw PlatformException("Cannot find UIPlaceholder for hand game object '{0}'. This should not happen!",
                                hand.GetName());
    }
    // The view is remembered apart from the placeholder, so that `OnDestroy` unsubscribes from the
    // very view that was subscribed to, even if the placeholder has another one by then.
    if (const Ptr<Zemra::Zarar::Views::PlaceholderView> view = GetPlaceholderView()) {
        view->CurrentElementChanged += {this, &SixenseHandController::OnHandUpdateCurrentElementPosition};
        _subscribedPlaceholderView = view;
    }
    const Ptr<Zemra::Zarar::Views::HandView> handView = _handView;
    if (handView && Zemra::Zarar::ViewModels::Engine::HasDefault()) {
        Zemra::Zarar::ViewModels::Engine& engine = Zemra::Zarar::ViewModels::Engine::GetDefault();
        const Ptr<Zemra::Zarar::ViewModels::Player> player = engine.GetPlayer();
        engine.SaveStarting += {this, &SixenseHandController::WriteRestAfterThePour};
        _savingEngine = engine;
        // Only the primary hand listens for the end of a focus change, and so goes by itself to a
        // focused element's hand placement. For the other hand `_focusManager` stays empty, and
        // the later uses of it are skipped.
        if (player && player->GetPrimaryHand() == &handView->GetHand()) {
            _focusManager = engine.GetFocusManager();
            if (_focusManager) {
                _focusManager->FocusedElementChangingFinished +=
                    {this, &SixenseHandController::OnFocusedElementChangingFinished};
            }
        }
    }
    // Called once directly, because an element that the placeholder held before the subscription
    // above raises no event for this hand.
    OnHandUpdateCurrentElementPosition();
    RestWhereItRested();
    // A hand at a placement is held there by its stay routine. With `_restingAt` left empty,
    // `KeepAtRest` does not treat it as a hand resting under the view.
    if (!_isUsingCustomPosition) {
        _restingAt = GetTransform().GetLocalPosition();
    }
}

void SixenseHandController::OnDestroy() {
    if (const Ptr<Zemra::Zarar::Interfaces::IEngine> engine = _savingEngine) {
        engine->SaveStarting -= {this, &SixenseHandController::WriteRestAfterThePour};
    }
    if (const Ptr<Zemra::Zarar::Interfaces::IFocusManager> focusManager = _focusManager) {
        focusManager->FocusedElementChangingFinished -=
            {this, &SixenseHandController::OnFocusedElementChangingFinished};
        focusManager->RemoveTransitionWatcher({this, &SixenseHandController::OnFocusedElementChanged});
    }
    if (const Ptr<Zemra::Zarar::Views::PlaceholderView> view = _subscribedPlaceholderView) {
        view->CurrentElementChanged -= {this, &SixenseHandController::OnHandUpdateCurrentElementPosition};
    }
    // The mocks are created as objects of their own and not below the hand, so they would remain
    // in the scene after it. Either may be missing, since they are made only by the first pour
    // from a container whose closure faces down.
    for (const Ptr<Kelvo::Transform> mock :
         {Ptr<Kelvo::Transform>(_heldObjectMock), Ptr<Kelvo::Transform>(_handMock)}) {
        if (mock) {
            mock->GetGameObject().Destroy();
        }
    }
}

void SixenseHandController::StartHandRoutine(Routine& handle, Routine routine) {
    // The handle is set before the start, so that whatever the routine runs as it starts already
    // finds itself in it. A routine that ends early can then clear its handle without having it
    // filled again afterwards.
    handle = routine;
    (void)StartRoutine(routine);
}

bool SixenseHandController::IsRunning(const Routine& handle) const {
    // An empty handle counts as not running, and so does one whose routine has finished but was
    // not cleared.
    return handle && !handle.IsFinished();
}

// The rest pose and the side

void SixenseHandController::EnsureInitialPositionAndRotationAreSet() {
    // `SetHandAs` may come before `OnStart`, and both call this. Whichever is first notes the
    // pose; the later one must not, since the hand may have been moved by then and its rest would
    // follow it.
    if (!_isInitialPositionAndRotationSet) {
        ResetInitialPosition();
    }
}

void SixenseHandController::ResetInitialPosition() {
    // Takes the present local pose as the authored rest. It belongs to a moment when the hand
    // stands at rest, for every later way home under the view is worked out from these two values.
    _initialControllerPosition = GetTransform().GetLocalPosition();
    _initialControllerRotation = GetTransform().GetLocalRotation();
    _isInitialPositionAndRotationSet = true;
}

Ptr<GameObject> SixenseHandController::GetHandModel() {
    // The search is made once and a miss is remembered too, so a model that is added later under
    // the name "Hand" is not found.
    if (!_isHandModelLookedUp) {
        _isHandModelLookedUp = true;
        _handModel = DirectChild(GetGameObject(), "Hand");
    }
    return _handModel;
}

void SixenseHandController::OnLateUpdate() {
    // The hand is settled first, because the forearm is aimed from its wrist, and what to hide is
    // judged last, from where the elbow then stands. In another order the sleeve would be shown or
    // hidden by the pose of the frame before.
    KeepAtRest();
    BendTheForearm();
    ShowAsAnArm();
}

bool SixenseHandController::IsAnyRoutineRunning() const {
    // A new kind of hand routine has to join this list. Otherwise `KeepAtRest` would take the hand
    // to be idle while that routine runs.
    return std::ranges::any_of(std::array{&_moveRoutine, &_pickupRoutine, &_reverseRoutine, &_dropRoutine,
                                          &_pourRoutine, &_stayRoutine, &_pouringModeRoutine, &_returnRoutine},
                               [this](const Routine* handle) { return IsRunning(*handle); });
}

Ptr<GameObject> SixenseHandController::FindRaisedTablet() const {
    if (!Zemra::Zarar::ViewModels::Engine::HasDefault()) {
        return nullptr;
    }
    const Ptr<Zemra::Zarar::ViewModels::Player> player = Zemra::Zarar::ViewModels::Engine::GetDefault().GetPlayer();
    const auto hands = player ? player->GetHands() : nullptr;
    // All of the player's hands are looked through, this one included, and the first enlarged
    // tablet whose view has an object is taken. One without such an object is passed over, and the
    // search goes on.
    for (int index = 0; hands && index < hands->GetCount(); ++index) {
        const Ptr<Zemra::Zarar::ViewModels::Hand> hand = hands->GetItem(index);
        if (!hand || !hand->IsHoldingKivtab() || !hand->IsKivtabEnlarged()) {
            continue;
        }
        const Ptr<Zemra::Zarar::ViewModels::Element> tablet = hand->GetCurrentElement();
        const Ptr<Zemra::Zarar::Views::ViewableView> view =
            tablet ? Cast<Zemra::Zarar::Views::ViewableView>(tablet->GetView()) : nullptr;
        if (view && view->GetGameObject()) {
            return view->GetGameObject();
        }
    }
    return nullptr;
}

SixenseHandController::PictureShape SixenseHandController::ShapeOfThePicture() {
    const Ptr<Kelvo::Camera> eye = Kelvo::Camera::GetMain();
    if (!eye) {
        return {};
    }
    // Bit patterns make the comparison exact, with no tolerance to choose. A perspective eye gives
    // 0 as its orthographic size, so a size that it stores without using it does not count as a
    // change of shape.
    return {std::bit_cast<std::uint32_t>(eye->GetAspect()), std::bit_cast<std::uint32_t>(eye->GetDrawnFieldOfView()),
            std::bit_cast<std::uint32_t>(eye->IsOrthographic ? eye->OrthographicSize : 0.0f)};
}

void SixenseHandController::KeepAtRest() {
    // Acts only on a hand that is known to rest under the view with nothing moving it. Every other
    // hand is placed by its own routine or by the stay at a placement, and a second writer here
    // would pull it away.
    if (!_restingAt || _isUsingCustomPosition || _isAnimatingMovement || IsAnyRoutineRunning()) {
        return;
    }
    Kelvo::Transform& transform = GetTransform();
    // Moved from its rest by anything else, it is no longer at rest until it goes home again.
    if (transform.GetLocalPosition() != *_restingAt || transform.GetLocalRotation() != _initialControllerRotation) {
        _restingAt.reset();
        return;
    }
    // A rest found again with the hand elsewhere differs in the last bits only; a rest for another picture is
    // elsewhere.
    constexpr float SamePlace = 1e-4f;
    const Vector3 rest = GetRestPosition();
    // Noted before the early return below, so that a new window shape that leaves the rest where
    // it was is used up now. Otherwise a tablet raised later would look like a new picture and the
    // hand would jump instead of glide.
    const PictureShape shape = ShapeOfThePicture();
    const bool isNewPicture = !_restingPicture || *_restingPicture != shape;
    _restingPicture = shape;
    if (Vector3::Distance(rest, *_restingAt) <= SamePlace) {
        return;
    }
    // In a picture of another shape the hand is where its rest is from the first frame; as a tablet rises or is put
    // away, it makes way or comes back in a few frames, as a hand would.
    constexpr float GlideTime = 0.08f;
    Vector3 next = rest;
    if (!isNewPicture) {
        // The share covered depends on the time that passed and not on the number of frames: after
        // 0.016 seconds it is 1 - exp(-0.2), about 0.18 of what is left. Such steps never quite
        // arrive, so within `SamePlace` the rest itself is taken.
        next = Vector3::Lerp(*_restingAt, rest, 1 - std::exp(-Kelvo::Time::GetDeltaTime() / GlideTime));
        if (Vector3::Distance(next, rest) <= SamePlace) {
            next = rest;
        }
    }
    transform.SetLocalPosition(next);
    // Kept equal to what was just set, since the next frame compares the two exactly to tell
    // whether something else has moved the hand.
    _restingAt = next;
}

void SixenseHandController::BendTheForearm() {
    if (!_isForearmLookedUp) {
        _isForearmLookedUp = true;
        const Ptr<GameObject> model = GetHandModel();
        const Ptr<GameObject> forearm = model ? DirectChild(*model, "Forearm") : nullptr;
        const Ptr<GameObject> elbow = forearm ? DirectChild(*forearm, "Elbow") : nullptr;
        // Both parts are kept or neither is, so that the checks further down see a complete
        // forearm or none. Its authored turn is noted here, before it is bent for the first time.
        if (forearm && elbow) {
            _forearm = forearm->GetTransform();
            _elbow = elbow->GetTransform();
            _forearmRotation = forearm->GetTransform().GetLocalRotation();
        }
    }
    const Ptr<Kelvo::Transform> forearm = _forearm;
    const Ptr<Kelvo::Transform> elbow = _elbow;
    Kelvo::Transform& hand = GetTransform();
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    if (!forearm || !elbow || !parent || !_isInitialPositionAndRotationSet) {
        return;
    }
    // The forearm goes back to its authored turn before anything is measured. Without this each
    // frame would add its bend to that of the frame before, and the elbow's place at home would be
    // taken from a bent arm.
    forearm->SetLocalRotation(_forearmRotation);
    // The elbow is held where it stands with the hand at home, as the model is now drawn (mirrored or turned with a
    // controller): it goes with the player, not with the hand, and at home the forearm is drawn as it is made. At a
    // focused element's hand placement, home is there.
    const Vector3 inHand = Vector3::Scale(hand.GetLocalScale(), hand.InverseTransformPoint(elbow->GetPosition()));
    // `inHand` is the elbow's offset in units of the hand's parent, without the hand's turn: an
    // elbow at 0.1 in a hand scaled by 2 lies 0.2 away. The turn and place of home can therefore
    // be applied to it while the hand is somewhere else.
    const Vector3 atRest = _isUsingCustomPosition
                               ? GetCustomPosition() + _customControllerRotation * inHand
                               : parent->TransformPoint(GetRestPosition() + _initialControllerRotation * inHand);
    const Vector3 wrist = forearm->GetPosition();
    const Vector3 drawn = elbow->GetPosition() - wrist;
    Vector3 wanted = atRest - wrist;
    // Held further out than the sleeve reaches, it would end before the eye: it turns toward the picture's lower edge
    // as far as it takes to run out of it, or is left out (`ShowAsAnArm`).
    if (const Ptr<Kelvo::Camera> eye = Kelvo::Camera::GetMain()) {
        wanted = Zemra::Zarar::Helpers::ShownAsAnArm::AimOutOfThePicture(*eye, wrist, wanted, drawn.Magnitude(),
                                                                         SleeveEndRadius(*forearm))
                     .value_or(wanted);
    }
    // Only the direction changes; the forearm is not stretched to reach the elbow's place at home.
    // A zero vector has no direction, and in that case the forearm keeps its authored turn.
    if (drawn.SqrMagnitude() > 0 && wanted.SqrMagnitude() > 0) {
        forearm->SetRotation(Quaternion::FromToRotation(drawn, wanted) * forearm->GetRotation());
    }
}

std::vector<Ptr<Kelvo::Renderer>> SixenseHandController::WhatItHoldsUpBeforeItself() {
    const Ptr<GameObject> container = GetHoldingContainer();
    if (!container) {
        return {};
    }
    // The tablet's own case and glass: its screen's panels lie within them. Searched again only as the tree changes.
    const std::uint64_t version = GameObject::GetHierarchyVersion();
    // The pair holds the tree's version and what was found at it. A part that has been destroyed
    // forces a new search as well.
    if (_heldFound.first != version || std::ranges::any_of(_heldFound.second, [](const auto& part) { return !part; })) {
        _heldFound.first = version;
        _heldFound.second.clear();
        for (const Ptr<Kelvo::Renderer>& renderer : container->GetComponentsInChildren<Kelvo::Renderer>()) {
            if (!Cast<Kelvo::PanelRenderer>(renderer) && renderer->GetGameObject().GetName() != "Shadow") {
                _heldFound.second.emplace_back(renderer.Get());
            }
        }
    }
    std::vector<Ptr<Kelvo::Renderer>> held;
    for (const Weak<Kelvo::Renderer>& part : _heldFound.second) {
        const Ptr<Kelvo::Renderer> renderer = part;
        // Whether a part is drawn is asked at every call and is not kept with the list, so a
        // renderer switched off since the search is left out at once.
        if (renderer && renderer->IsEnabled() && renderer->GetGameObject().IsActiveInHierarchy()) {
            held.push_back(renderer);
        }
    }
    return held;
}

float SixenseHandController::SleeveEndRadius(const Kelvo::Transform& forearm) {
    // As wide as the sleeve is at the elbow, with a tenth more.
    constexpr float Radius = 0.055f;
    const Vector3 scale = forearm.GetLossyScale();
    // The largest axis is taken, and by its size, because a mirrored hand has a negative x scale:
    // a scale of (-2, 1, 1) gives 0.11. Taking the largest errs toward a wider end, and so toward
    // hiding the sleeve.
    return Radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

void SixenseHandController::ShowAsAnArm() {
    const Ptr<Kelvo::Transform> forearm = _forearm;
    const Ptr<Kelvo::Transform> elbow = _elbow;
    const Ptr<GameObject> model = GetHandModel();
    if (!forearm || !elbow || !model) {
        return;
    }
    // The glove is what the model draws outside the forearm. The list is kept once something was
    // found, and an empty result is searched for again in the next frame.
    if (_glove.empty()) {
        for (const Ptr<Kelvo::Renderer>& renderer : model->GetComponentsInChildren<Kelvo::Renderer>(true)) {
            if (!renderer->GetTransform().IsChildOf(*forearm)) {
                _glove.emplace_back(renderer.Get());
            }
        }
    }
    std::vector<Ptr<Kelvo::Renderer>> glove;
    for (const Weak<Kelvo::Renderer>& part : _glove) {
        if (const Ptr<Kelvo::Renderer> renderer = part) {
            glove.push_back(renderer);
        }
    }
    const Ptr<Kelvo::Renderer> sleeve = forearm->GetGameObject().GetComponent<Kelvo::Renderer>();
    const std::vector<Ptr<Kelvo::Renderer>> sleeves =
        sleeve ? std::vector{sleeve} : std::vector<Ptr<Kelvo::Renderer>>{};
    const Ptr<Kelvo::Camera> eye = Kelvo::Camera::GetMain();
    const Ptr<Zemra::Zarar::ViewModels::Placeholder> placeholder = _placeholder;
    const Ptr<Zemra::Zarar::ViewModels::Hand> hand = Cast<Zemra::Zarar::ViewModels::Hand>(placeholder);
    bool isGloveLeftOut = false;
    // A free hand rests where it shows whole (`KeepAtRest`); the one that holds the tablet goes where the tablet goes.
    if (eye && hand && hand->IsHoldingKivtab()) {
        if (const Ptr<GameObject> container = GetHoldingContainer()) {
            isGloveLeftOut = _sliver.ShowsAsASliver(*eye, container->GetTransform(), glove,
                                                    [this] { return WhatItHoldsUpBeforeItself(); });
        }
    }
    // Both switches are set in every frame, as passing false is what brings the parts back. The
    // sleeve goes whenever the glove goes, for it would end at nothing, and also by itself when
    // its far end would show. Without a main camera both are shown.
    _gloveLeftOut.Set(glove, isGloveLeftOut);
    _sleeveLeftOut.Set(sleeves, isGloveLeftOut || (eye && Zemra::Zarar::Helpers::ShownAsAnArm::EndsInThePicture(
                                                              *eye, elbow->GetPosition(), SleeveEndRadius(*forearm))));
}

Ptr<Zemra::Zarar::Components::HandFollowGvrController> SixenseHandController::FindFollower() const {
    // Saves a search of the tree below the hand as long as no follower has been made, which
    // matters because the rest position asks for one in every frame.
    if (!Zemra::Zarar::Components::HandFollowGvrController::IsAnyMade()) {
        return nullptr;
    }
    return GetComponentInChildren<Zemra::Zarar::Components::HandFollowGvrController>(true);
}

void SixenseHandController::SetHandAs(HandSide hand, HandType handType) {
    _handSide = hand;
    EnsureInitialPositionAndRotationAreSet();
    if (hand == HandSide::Left || hand == HandSide::Right) {
        // Left is the mirror image of right, made by the sign of x. Taking the absolute value
        // first lets the call be repeated: a scale of 1 becomes -1 for the left hand and stays -1
        // the next time, where a plain negation would flip it back. The rest position's x is
        // treated in the same way.
        const float sign = hand == HandSide::Left ? -1.0f : 1.0f;
        if (const Ptr<GameObject> model = GetHandModel()) {
            Vector3 scale = model->GetTransform().GetLocalScale();
            scale.x = sign * std::abs(scale.x);
            model->GetTransform().SetLocalScale(scale);
        }
        _initialControllerPosition.x = sign * std::abs(_initialControllerPosition.x);
    }
    if (handType != HandType::Primary) {
        return;
    }
    // The primary hand goes home at once, without a tween, unless a motion is already taking it
    // somewhere. What it holds is then put into its grip again, because the object's turn and
    // offset in the hand depend on the side.
    if (!_isAnimatingMovement) {
        AnimateHandToController(true, nullptr);
    }
    if (const Ptr<GameObject> held = _holdingObject) {
        SetAsCurrentElement(*held);
    }
}

// What the placeholder holds

void SixenseHandController::OnHandUpdateCurrentElementPosition() {
    const Ptr<Zemra::Zarar::ViewModels::Placeholder> placeholder = _placeholder;
    const Ptr<Zemra::Zarar::ViewModels::Element> element = placeholder ? placeholder->GetCurrentElement() : nullptr;
    const Ptr<Zemra::Zarar::Views::ViewableView> view =
        element ? Cast<Zemra::Zarar::Views::ViewableView>(element->GetView()) : nullptr;
    const Ptr<GameObject> object = view ? view->GetGameObject() : nullptr;
    // A repeated call for the same object does nothing. `Pickup` and `Drop` set `_holdingObject`
    // before they call back, so when the placeholder reports the change that such a callback
    // makes, the two already agree and the grip is left alone.
    if (object == _holdingObject) {
        return;
    }
    _holdingObject = object;
    if (object) {
        SetAsCurrentElement(*object);
    } else {
        HandReleaseGrip(false);
    }
}

bool SixenseHandController::IsMirrored(const GameObject& object) const {
    if (_handSide != HandSide::Left) {
        return false;
    }
    const Ptr<QuintorElement> element = object.GetComponent<QuintorElement>();
    // What a left hand holds is mirrored, including an object without a `QuintorElement`. The
    // tablet grip is the exception, recognised without regard to upper or lower case.
    return !element || Lowered(element->AnimatorState) != TabletGripState;
}

// Puts the object under the container, turns it, and then shifts it until its grip lies at the
// container's origin. The shift has to come after the turn, since it is worked out from the object
// as turned. The gesture is set with no fade, so hand and object match in the same frame.
void SixenseHandController::SetAsCurrentElement(GameObject& object) {
    const Ptr<GameObject> container = GetHoldingContainer();
    GameObject& grip = Grips::GetObjectGrip(object);
    if (container) {
        Extensions::SetParentAndResetTransform(object, *container);
    }
    const bool isMirrored = IsMirrored(object);
    if (const Ptr<QuintorElement> element = object.GetComponent<QuintorElement>()) {
        Vector3 angles = element->RotationInHand;
        if (isMirrored) {
            // Mirroring across x keeps the turn about x and reverses those about y and z: (10, 20,
            // 30) becomes (10, -20, -30).
            angles = {angles.x, -angles.y, -angles.z};
        }
        object.GetTransform().SetLocalEulerAngles(angles);
    }
    // Where the grip is the object itself, or lies outside it, there is no offset to take out, and
    // the object stays at the container's origin where the reset put it.
    if (container && &grip != &object && grip.GetTransform().IsChildOf(object.GetTransform())) {
        // Worked out in the container's own space, so that the object sits the same in the hand wherever the view
        // holds the hands as it is put there: a resumed lab puts it there in another frame than the lab that went on.
        Vector3 gripPoint = grip.GetTransform().GetLocalPosition();
        if (isMirrored) {
            gripPoint.x = -gripPoint.x;
        }
        // Climbs from the grip's parent to the object, carrying the point from each node's space
        // into the one above. At the object its turn and scale count but not its position, which
        // is what is being worked out. A grip 0.1 up in an unturned object of scale 2 gives 0.2,
        // so the object is placed 0.2 down.
        for (Ptr<const Kelvo::Transform> node = grip.GetTransform().GetParent(); node;
             node = node == &object.GetTransform() ? nullptr : node->GetParent()) {
            gripPoint = node->GetLocalRotation() * Vector3::Scale(node->GetLocalScale(), gripPoint) +
                        (node == &object.GetTransform() ? Vector3::Zero : node->GetLocalPosition());
        }
        object.GetTransform().SetLocalPosition(-gripPoint);
    }
    SetDefaultGesture(object, 0, nullptr);
}

// Gestures

float SixenseHandController::GetDuration(bool instant) const {
    if (instant) {
        return 0;
    }
    // A hand that targets itself does not travel, so its change of gesture is given the whole time
    // that a motion would take. Otherwise the shorter cross fade is enough.
    return _isTargetingSelf ? GetPickupAnimationTime() : CrossFadeTime;
}

Routine SixenseHandController::WaitSeconds(float seconds, Callback then) {
    co_yield WaitForSeconds{seconds};
    Call(then);
}

void SixenseHandController::SetGesture(const std::string& state, float blend, float duration,
                                       const Callback& onComplete) {
    if (const Ptr<Kelvo::Animator> animator = _animator) {
        animator->CrossFadeInFixedTime(state, std::max(duration, 0.0f), 0);
        animator->SetFloat(BlendValueParameter, blend);
    }
    if (!onComplete) {
        return;
    }
    // The callback waits for the length of the fade and not for the animator, so it comes even
    // where there is no animator. With no duration it is called before this method returns, so
    // whatever it touches must be ready before the call.
    if (duration > 0) {
        (void)StartRoutine(WaitSeconds(duration, onComplete));
    } else {
        onComplete();
    }
}

void SixenseHandController::SetGestureVariant(const std::string& variant, bool setAsActiveVariant,
                                              Ptr<GameObject> targetObject, float duration,
                                              const Callback& onComplete) {
    // Picks the animator state by falling back step by step: base state and variant joined by an
    // underscore, then for a pickup from the top the fist with that variant, then the base state
    // alone. An object with an element supplies its own state, its blend and, if no variant was
    // asked for, its active one; anything else is held in a fist at a blend of 0.5.
    const Ptr<QuintorElement> element = targetObject ? targetObject->GetComponent<QuintorElement>() : nullptr;
    std::string baseState = FistState;
    float blend = 0.5f;
    std::string chosenVariant = variant;
    if (element) {
        baseState = element->AnimatorState;
        blend = element->BlendValue;
        if (chosenVariant.empty()) {
            chosenVariant = element->ActiveVariant;
        }
    }
    const Ptr<Kelvo::Animator> animator = _animator;
    // Without an animator no state is found, so the choice falls to the base state, and
    // `SetGesture` then only keeps time for the callback.
    const auto hasState = [&](const std::string& name) { return animator && animator->HasState(0, name); };
    std::string candidate;
    bool isCandidateFound = false;
    if (!chosenVariant.empty()) {
        candidate = Joined(baseState, chosenVariant);
        isCandidateFound = hasState(candidate);
        if (!isCandidateFound && chosenVariant == HandGestureVariant::PickUpFromTop) {
            candidate = Joined(FistState, chosenVariant);
            isCandidateFound = hasState(candidate);
        }
    }
    std::string state = isCandidateFound ? candidate : baseState;
    // The element remembers a variant only if it lists the joined state among its `VariantStates`.
    // If no state was found the remembered variant is cleared, and if one was found but is not
    // listed, the earlier one stays.
    if (setAsActiveVariant && element) {
        if (!isCandidateFound) {
            element->ActiveVariant.clear();
        } else if (std::ranges::find(element->VariantStates, candidate) != element->VariantStates.end()) {
            element->ActiveVariant = chosenVariant;
        }
    }
    SetGesture(state, blend, duration, onComplete);
}

void SixenseHandController::SetDefaultGesture(Ptr<GameObject> target, float duration, const Callback& onComplete) {
    // With an empty variant the element's active one is used if it has any. Without a target this
    // gives the plain fist.
    SetGestureVariant("", false, target, duration, onComplete);
}

void SixenseHandController::HandReleaseGrip(bool instant) {
    // Changes the gesture and nothing else. `_holdingObject` is cleared by the callers, and the
    // object's place in the tree is left to whoever takes it over.
    SetGesture(IdleState, 0, GetDuration(instant), nullptr);
}

// Tweens of the hand

float SixenseHandController::MultiplierEasing(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // The cube keeps the value small for most of the way and raises it near the end: 0.5 gives
    // 0.125. Input outside 0 to 1 is clamped first.
    return clamped * clamped * clamped;
}

Ptr<Kelvo::Tween> SixenseHandController::AnimateHand(bool instant, const Delegate<void(float)>& onUpdate,
                                                     const Callback& onComplete) {
    // An instant motion makes its single update at 1 and calls back before it returns, with null
    // in place of a tween. Callers that wait therefore need their flag set up beforehand, and
    // `IsMotionOver` then ends their wait without a frame passing.
    if (instant) {
        if (onUpdate) {
            onUpdate(1);
        }
        Call(onComplete);
        return nullptr;
    }
    return Kelvo::Tween::ValueTo(GetGameObject(), 0, 1, onUpdate,
                                 {.Time = GetPickupAnimationTime(),
                                  .Ease = Kelvo::EaseType::InOutQuad,
                                  .OnComplete = onComplete ? onComplete : Callback{}});
}

// Start and end are both poses in the world. The start is put on the hand and also handed on as
// given, so that the steps of a pour join exactly.
Ptr<Kelvo::Tween> SixenseHandController::AnimateHandBetween(std::pair<Vector3, Quaternion> from, Vector3 position,
                                                            Quaternion rotation, const Callback& onComplete) {
    // Set and read back, the start would carry the rounding of wherever the view holds the hands at that moment.
    GetTransform().SetPositionAndRotation(from.first, from.second);
    return AnimateHandTo(from, position, rotation, true, false, onComplete);
}

Ptr<Kelvo::Tween> SixenseHandController::AnimateHandTo(Vector3 position, Quaternion rotation, bool useGlobalRotation,
                                                       bool instant, const Callback& onComplete) {
    // Sets out from where the hand stands now. Positions are in the world in either case;
    // `useGlobalRotation` says whether both turns are too, or are local to the hand's parent, and
    // the caller's `rotation` has to be in the same space.
    const Kelvo::Transform& transform = GetTransform();
    return AnimateHandTo(
        {transform.GetPosition(), useGlobalRotation ? transform.GetRotation() : transform.GetLocalRotation()}, position,
        rotation, useGlobalRotation, instant, onComplete);
}

Ptr<Kelvo::Tween> SixenseHandController::AnimateHandTo(std::pair<Vector3, Quaternion> from, Vector3 position,
                                                       Quaternion rotation, bool useGlobalRotation, bool instant,
                                                       const Callback& onComplete) {
    const Vector3 startPosition = from.first;
    const Quaternion startRotation = from.second;
    const Weak<Zemra::Zarar::Components::HandFollowGvrController> follower = FindFollower();
    // On the way out the follower's multiplier is eased down from the value that it has now:
    // starting at 1 it is 0.125 half way and 0 on arrival. `AnimateHandToController` eases it back
    // up to 1. Without a follower the 1 here is not used.
    const float startMultiplier = follower ? follower.Get()->Multiplier : 1;
    return AnimateHand(instant,
                       {this,
                        [this, startPosition, startRotation, position, rotation, useGlobalRotation, follower,
                         startMultiplier](float t) {
                            if (!IsIntact()) {
                                return;
                            }
                            GetTransform().SetPosition(Vector3::Slerp(startPosition, position, t));
                            const Quaternion turned = Quaternion::Slerp(startRotation, rotation, t);
                            if (useGlobalRotation) {
                                GetTransform().SetRotation(turned);
                            } else {
                                GetTransform().SetLocalRotation(turned);
                            }
                            if (const Ptr<Zemra::Zarar::Components::HandFollowGvrController> live = follower) {
                                live->Multiplier = MultiplierEasing((1 - t) * startMultiplier);
                            }
                        }},
                       onComplete);
}

Ptr<Kelvo::Tween> SixenseHandController::AnimateHandToController(bool instant, const Callback& onComplete,
                                                                 std::optional<Vector3> home) {
    const bool isCustom = _isUsingCustomPosition;
    Kelvo::Transform& transform = GetTransform();
    // Taken and cleared in one step, also where home lies under the view and the value is not
    // used. A start kept for one resumed way back can then not slip into a later one.
    const auto resumedFrom = std::exchange(_wayBackThroughTheRoomFrom, std::nullopt);
    const Vector3 startPosition =
        isCustom ? (resumedFrom ? resumedFrom->first : transform.GetPosition()) : transform.GetLocalPosition();
    const Quaternion startRotation =
        isCustom ? (resumedFrom ? resumedFrom->second : transform.GetRotation()) : transform.GetLocalRotation();
    // End pose and space are fixed before the tween starts, so a change of placement on the way
    // does not bend the path. At a placement the motion runs in world space, otherwise in the
    // parent's, where the moving view carries the hand along.
    const Vector3 endPosition = home ? *home : GetHome();
    const Quaternion endRotation = isCustom ? _customControllerRotation : _initialControllerRotation;
    const Weak<Zemra::Zarar::Components::HandFollowGvrController> follower = FindFollower();
    return AnimateHand(instant,
                       {this,
                        [this, isCustom, startPosition, startRotation, endPosition, endRotation, follower](float t) {
                            if (!IsIntact()) {
                                return;
                            }
                            // Home is where the hand ends, to the last bit: a hand that a resumed lab puts there
                            // stands where this one stands.
                            const bool isHome = t >= 1;
                            const Vector3 position =
                                isHome ? endPosition : Vector3::Slerp(startPosition, endPosition, t);
                            // The square root lets the turn run ahead of the movement: a quarter
                            // of the way along, half of the turn is made.
                            const Quaternion rotation =
                                isHome ? endRotation : Quaternion::Slerp(startRotation, endRotation, std::sqrt(t));
                            if (isCustom) {
                                GetTransform().SetPositionAndRotation(position, rotation);
                            } else {
                                GetTransform().SetLocalPosition(position);
                                GetTransform().SetLocalRotation(rotation);
                            }
                            if (const Ptr<Zemra::Zarar::Components::HandFollowGvrController> live = follower) {
                                live->Multiplier = MultiplierEasing(t);
                            }
                        }},
                       onComplete);
}

Vector3 SixenseHandController::GetRestPosition() const {
    // Local to the hand's parent. The authored pose is never overwritten by the result, so the
    // shift is worked out from the same start each time and cannot build up.
    return ShowingWhatItHolds(_initialControllerPosition, _initialControllerRotation);
}

Vector3 SixenseHandController::GetCustomPosition() const {
    const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
    if (!parent) {
        return _customControllerPosition;
    }
    // The search for a place in the picture works in the space of the hand's parent, so the
    // placement is taken there and back. Its turn is converted in the same way: under a parent
    // turned by 90 degrees, a placement turned by 90 degrees has no turn of its own.
    const Vector3 local = parent->InverseTransformPoint(_customControllerPosition);
    const Vector3 shown = ShowingWhatItHolds(local, parent->GetRotation().Inverse() * _customControllerRotation);
    // Unmoved, it is the placement itself, to the last bit.
    return shown == local ? _customControllerPosition : parent->TransformPoint(shown);
}

Vector3 SixenseHandController::GetHome() const {
    // The two answers lie in different spaces: a placement's home is in the world and a rest is
    // local to the parent. Whoever uses the result has to go by `_isUsingCustomPosition` as well.
    return _isUsingCustomPosition ? GetCustomPosition() : GetRestPosition();
}

Vector3 SixenseHandController::ShowingWhatItHolds(Vector3 position, Quaternion rotation) const {
    const Ptr<GameObject> held = _holdingObject;
    const Ptr<Kelvo::Camera> eye = Kelvo::Camera::GetMain();
    const Ptr<Zemra::Zarar::ViewModels::Placeholder> placeholder = _placeholder;
    const Ptr<Zemra::Zarar::ViewModels::Hand> hand = Cast<Zemra::Zarar::ViewModels::Hand>(placeholder);
    // A hand that follows a controller rests nowhere of its own; the tablet has its own places, lowered at the edge
    // of the view and raised before the eye.
    if (!eye || FindFollower() || (hand && hand->IsHoldingKivtab())) {
        return position;
    }
    if (!held) {
        // The sleeve runs out of the picture towards the elbow, and is no part of what shows of the hand.
        const Ptr<GameObject> model = DirectChild(GetGameObject(), "Hand");
        const Ptr<GameObject> forearm = model ? DirectChild(*model, "Forearm") : nullptr;
        const Ptr<GameObject> container = GetHoldingContainer();
        const std::array<Ptr<Kelvo::Transform>, 2> leftOut{forearm ? &forearm->GetTransform() : nullptr,
                                                           container ? &container->GetTransform() : nullptr};
        // A tablet raised before the eyes is read there, and what the learner reads beside it: the free hand rests
        // low, with no more than a little over half of it above the picture's lower edge, as a hand that waits, and
        // keeps out of the tablet's way, beside it, rather than come over it, or where its rest pose has it, where it
        // finds no room beside it.
        constexpr float MostShownBesideARaisedTablet = 0.55f;
        const Ptr<GameObject> raised = FindRaisedTablet();
        const float mostShown = raised ? MostShownBesideARaisedTablet : 1.0f;
        const Vector3 shown =
            _restShowing.FindShowingItself(*eye, GetTransform(), leftOut, position, rotation, mostShown);
        // A rest pose that needed no shift is kept as it is. Only a shifted one is tested against
        // the tablet, and only if it covers it is a place beside the tablet looked for.
        const Ptr<GameObject> tablet = shown == position ? nullptr : raised;
        if (tablet && Zemra::Zarar::Helpers::HeldInView::CoversInThePicture(*eye, GetTransform(), leftOut, shown,
                                                                            rotation, *tablet)) {
            return Zemra::Zarar::Helpers::HeldInView::RestPositionShowingItselfBeside(
                       *eye, GetTransform(), leftOut, position, rotation, *tablet, mostShown)
                .value_or(position);
        }
        return shown;
    }
    return _restShowing.Find(*eye, GetTransform(), *held, position, rotation);
}

bool SixenseHandController::IsTooFar(const GameObject& target) const {
    return IsTooFar(target.GetTransform().GetPosition());
}

bool SixenseHandController::IsTooFar(Vector3 point) const {
    // Beyond this distance `Move` places the hand at its target at once, without a tween.
    return Vector3::Distance(GetTransform().GetPosition(), point) > FarAwayDistance;
}

bool SixenseHandController::IsHandTooFarFromController() const {
    const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
    const Vector3 origin = parent ? parent->GetPosition() : Vector3::Zero;
    const Vector3 rest = origin + _initialControllerRotation * _initialControllerPosition;
    return Vector3::Distance(GetTransform().GetPosition(), rest) > FarAwayDistance;
}

Vector3 SixenseHandController::CalculateHoldingContainerAdjustment(Quaternion rotation, bool useGlobalRotation) const {
    Quaternion turn = rotation;
    if (!useGlobalRotation) {
        const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
        turn = (parent ? parent->GetRotation() : Quaternion::Identity) * rotation;
    }
    const Ptr<GameObject> container = GetHoldingContainer();
    const Vector3 local = container ? container->GetTransform().GetLocalPosition() : Vector3::Zero;
    // Added to a target position, this brings the container to the target in place of the hand's
    // root. With the container at (0, 0, 0.1) and no turn the result is (0, 0, -0.1). The turn
    // must be the one that the hand will have on arrival, which need not be its present one.
    return -(turn * local);
}

float SixenseHandController::GetAnimationLength() const {
    const Ptr<Kelvo::Animator> animator = _animator;
    // Gives 0 without an animator, which lets `WaitForAnimation` end at once.
    return animator ? animator->GetCurrentStateInfo(0).Length : 0;
}

Routine SixenseHandController::WaitForAnimation(float repeatCount) {
    float elapsed = 0;
    // The length is asked for again in every frame, so a state that the animator enters during the
    // wait counts with its own length. With a `repeatCount` of 0 there is no wait at all.
    while (elapsed < GetAnimationLength() * repeatCount) {
        co_yield WaitForEndOfFrame{};
        elapsed += Kelvo::Time::GetDeltaTime();
    }
}

// Staying on a target

void SixenseHandController::StayOnTarget(std::function<bool()> condition, Vector3 targetPosition,
                                         Quaternion targetRotation) {
    // There is one stay at a time, so an earlier one is stopped first; two would write different
    // poses in the same frame. The pose and the condition are also kept outside the routine, so
    // that `HoldInTheRoom` can apply them between two of its frames.
    StopStayingOnTarget();
    _stayingAt = {targetPosition, targetRotation};
    // Copied here before the next line moves `condition` into the routine and leaves it empty.
    _stayingWhile = condition;
    StartHandRoutine(_stayRoutine, Stay(std::move(condition), targetPosition, targetRotation));
}

void SixenseHandController::StopStayingOnTarget() {
    _stayRoutine.Stop();
    _stayRoutine = nullptr;
    _stayingAt.reset();
    _stayingWhile = nullptr;
}

bool SixenseHandController::HoldInTheRoom() {
    // A stay that ended by its own condition clears its handle but leaves its pose behind, so the
    // pose alone does not tell that the hand is held. The condition is asked as well, because it
    // may have failed since the routine last ran.
    if (!_stayingAt || !IsRunning(_stayRoutine) || !_stayingWhile || !_stayingWhile()) {
        return false;
    }
    GetTransform().SetPositionAndRotation(_stayingAt->first, _stayingAt->second);
    return true;
}

Routine SixenseHandController::Stay(std::function<bool()> condition, Vector3 position, Quaternion rotation) {
    // The pose is written again in every frame because the hand hangs below a parent that may
    // move: a pose set once in the world would be carried along with it. The condition is checked
    // before each write, so a motion that has just begun is not overwritten.
    while (condition()) {
        GetTransform().SetPositionAndRotation(position, rotation);
        co_yield NextFrame;
    }
    _stayRoutine = nullptr;
}

// Moving to an object and back

void SixenseHandController::MoveToObject(Ptr<GameObject> target, const std::string& stateName, float repeatCount,
                                         const Callback& onMoveDone) {
    StartHandRoutine(_moveRoutine, Move(target, stateName, repeatCount, nullptr, onMoveDone));
}

void SixenseHandController::MoveToObject(Ptr<GameObject> target, const Callback& onMoveDone) {
    StartHandRoutine(_moveRoutine, Move(target, "", 0, nullptr, onMoveDone));
}

void SixenseHandController::MoveToObject(Ptr<GameObject> target, const Delegate<void(float)>& onMoveUpdate,
                                         const Callback& onMoveDone) {
    StartHandRoutine(_moveRoutine, Move(target, "", 0, onMoveUpdate, onMoveDone));
}

Routine SixenseHandController::Move(Weak<GameObject> target, std::string stateName, float repeatCount,
                                    Delegate<void(float)> onMoveUpdate, Callback onMoveDone) {
    // Set first, because the stay of an earlier move or way home has this flag in its condition
    // and ends by itself at its next check. `KeepAtRest` and the choice of a hovered object stand
    // back for as long as it is set.
    _isAnimatingMovement = true;
    const bool hasState = !stateName.empty();
    const Ptr<GameObject> targetObject = target;
    if (!targetObject) {
        _isAnimatingMovement = false;
        Call(onMoveDone);
        _moveRoutine = nullptr;
        co_return;
    }
    Kelvo::Transform& hand = GetTransform();
    const Vector3 startPosition = hand.GetPosition();
    const Quaternion startRotation = hand.GetRotation();
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    const Vector3 restPoint = parent ? parent->TransformPoint(_initialControllerPosition) : _initialControllerPosition;
    const Vector3 toTarget = targetObject->GetTransform().GetPosition() - restPoint;
    // The hand turns about the vertical only, toward the target as seen from its rest and not from
    // where it happens to be. An offset of (1, 5, 1) gives 45 degrees whatever the height, and a
    // second move to the same target ends in the same turn.
    const Quaternion targetRotation =
        Quaternion::Euler(0, std::atan2(toTarget.x, toTarget.z) * Kelvo::Mathf::Rad2Deg, 0);
    const Ptr<GameObject> directContainer = DirectChild(*targetObject, Names::Container);
    // Something that has a container directly below it is aimed at there, so that a held object
    // lands in it and not at the root.
    const Weak<GameObject> containerTarget = directContainer ? directContainer : targetObject;
    _isTargetingSelf = targetObject == &GetGameObject();
    Weak<GameObject> itemPosition;
    if (hasState) {
        const Ptr<GameObject> found = Extensions::FindChildRecursively(*targetObject, Names::ItemPos);
        itemPosition = found ? found : targetObject;
        // The state fades in while its speed is held at 0, set just below, and the callback
        // releases it once the fade is over. Its clip therefore plays at the target and not on the
        // way there.
        SetGesture(stateName, 0, GetPickupAnimationTime(), {this, [this] {
                                                                if (const Ptr<Kelvo::Animator> animator = _animator) {
                                                                    animator->SetFloat(StateSpeedParameter, 1);
                                                                }
                                                            }});
        if (const Ptr<Kelvo::Animator> animator = _animator) {
            animator->SetFloat(StateSpeedParameter, 0);
        }
    }
    const Weak<Zemra::Zarar::Components::HandFollowGvrController> follower = FindFollower();
    const float startMultiplier = follower ? follower.Get()->Multiplier : 1;
    // The tween's updates outlive a stopped move, so what they find is kept apart from the routine.
    const auto lastTarget = std::make_shared<Vector3>(targetObject->GetTransform().GetPosition());
    const Flag arrived = NewFlag();
    const Delegate<void(float)> update{
        this, [this, target, hasState, itemPosition, containerTarget, targetRotation, startPosition, startRotation,
               follower, startMultiplier, lastTarget, onMoveUpdate](float t) {
            if (!IsIntact()) {
                return;
            }
            Kelvo::Transform& transform = GetTransform();
            const Ptr<GameObject> goal = target;
            const Ptr<GameObject> held = _holdingObject;
            // The goal is found again at each update, as the target may move. With a state to play
            // it is the item position. With something in the hand it is where that object's grip
            // meets the container, and with an empty hand it is the target's grip, less the
            // container's offset. If the target is gone, the last point found is kept.
            if (hasState && itemPosition) {
                *lastTarget = itemPosition.Get()->GetTransform().GetPosition();
            } else if (goal && held && containerTarget) {
                // The hand takes its final turn for a moment, so that the offset from hand to grip
                // is measured as it will be on arrival, and is then turned back. Measured in the
                // present turn, the object would land beside the container while the hand still
                // turns.
                const Quaternion saved = transform.GetRotation();
                transform.SetRotation(targetRotation);
                const Kelvo::Transform& grip = Grips::GetObjectGrip(*held).GetTransform();
                const Kelvo::Transform& landing = containerTarget.Get()->GetTransform();
                *lastTarget = (landing.GetPosition() + landing.GetRotation() * grip.GetLocalPosition()) -
                              (grip.GetPosition() - transform.GetPosition());
                transform.SetRotation(saved);
            } else if (goal) {
                *lastTarget = Grips::TryGetObjectGrip(*goal).GetTransform().GetPosition() +
                              CalculateHoldingContainerAdjustment(targetRotation, true);
            }
            // A hand that targets itself stays in place; the tween then only keeps time and
            // reports progress.
            if (!_isTargetingSelf) {
                transform.SetPosition(Vector3::Slerp(startPosition, *lastTarget, t));
                transform.SetRotation(Quaternion::Slerp(startRotation, targetRotation, std::sqrt(t)));
            }
            if (const Ptr<Zemra::Zarar::Components::HandFollowGvrController> live = follower) {
                live->Multiplier = MultiplierEasing((1 - t) * startMultiplier);
            }
            if (onMoveUpdate) {
                onMoveUpdate(t);
            }
        }};
    // Run once by hand, because it fills in `lastTarget`, from which the next line decides whether
    // the hand is too far away for a tween. At 0 it leaves the hand where it stands.
    update(0);
    const Weak<Kelvo::Tween> motion =
        AnimateHand(IsTooFar(*lastTarget), update, {this, [arrived] { *arrived = true; }});
    _moveTween = motion;
    while (!IsMotionOver(motion, arrived)) {
        co_yield NextFrame;
    }
    // Something else stopped the tween. The last update is made here, so that the stay and the
    // callback find the hand at its target all the same.
    if (!*arrived) {
        update(1);
    }
    _moveTween = nullptr;
    Extensions::RemoveComponent<Zemra::Zarar::Components::AdjustHandJointRootPosition>(GetGameObject());
    _isAnimatingMovement = false;
    // The hand holds its place in the room until another motion begins. The flag has to be cleared
    // on the line before, as the condition reads it and the stay would otherwise end at its first
    // check.
    StayOnTarget([this] { return !_isTargetingSelf && !_isAnimatingMovement; }, *lastTarget, targetRotation);
    if (hasState) {
        // The callback comes after the clip has played `repeatCount` times, while the stay above
        // already holds the hand in place.
        co_yield WaitForAnimation(repeatCount);
    }
    Call(onMoveDone);
    _moveRoutine = nullptr;
}

void SixenseHandController::ReverseHand(const Callback& onReversed) {
    StartHandRoutine(_reverseRoutine, Reverse(onReversed, std::nullopt));
}

Routine SixenseHandController::Reverse(Callback onReversed, std::optional<Vector3> home) {
    // Where the hand is going is worked out from what shows of the held object now, which a hand placed anew does not
    // show yet.
    if (!home) {
        home = GetHome();
    }
    // Written before anything else changes, because the text describes the pose and the space from
    // which the hand sets out now.
    TellOfWayBack(*home);
    StopStayingOnTarget();
    _isAnimatingMovement = true;
    // From too far away the hand is put home at once, and the gesture below then changes without a
    // fade as well.
    const bool instant = IsHandTooFarFromController();
    if (const Ptr<GameObject> held = _holdingObject) {
        SetDefaultGesture(held, GetDuration(instant), nullptr);
    } else {
        HandReleaseGrip(instant);
    }
    // There is no way to travel, but the callback still comes after the usual time. The kept start
    // is cleared here because this branch does not call `AnimateHandToController`, which would
    // otherwise use it up.
    if (_isTargetingSelf) {
        _wayBackThroughTheRoomFrom.reset();
        co_yield WaitForSeconds{GetPickupAnimationTime()};
    } else {
        const Flag arrived = NewFlag();
        const Weak<Kelvo::Tween> motion =
            AnimateHandToController(instant, {this, [arrived] { *arrived = true; }}, home);
        while (!IsMotionOver(motion, arrived)) {
            co_yield NextFrame;
        }
        // If the tween was stopped, the hand is put at the same `home` that was written down
        // above, not at one worked out afresh.
        if (!*arrived) {
            AnimateHandToController(true, nullptr, home);
        }
    }
    _isAnimatingMovement = false;
    // From here on one of two mechanisms keeps the hand in place: at a placement a stay in the
    // room, under the view `KeepAtRest` by way of `_restingAt`. A hand under the view that
    // targeted itself did not go home, so nothing is noted for it.
    if (_isUsingCustomPosition) {
        StayOnTarget([this] { return !_isAnimatingMovement; }, *home, _customControllerRotation);
    } else if (!_isTargetingSelf) {
        _restingAt = *home;
    }
    Call(onReversed);
    _reverseRoutine = nullptr;
}

std::string SixenseHandController::DescribeWayBack(Vector3 home) const {
    return DescribeWayBackFrom({home.x, home.y, home.z});
}

// Where it goes home to is left out: what the hand took hold of takes its place in it only as the hand sets out.
std::string SixenseHandController::DescribeWayBackFromHere() const {
    return DescribeWayBackFrom({});
}

// A hand goes home to a place in the room through the room, and to its rest under the view in the view's hands.
std::string SixenseHandController::DescribeWayBackFrom(std::initializer_list<float> home) const {
    const Kelvo::Transform& transform = GetTransform();
    const bool isInTheRoom = _isUsingCustomPosition;
    const Vector3 position = isInTheRoom ? transform.GetPosition() : transform.GetLocalPosition();
    const Quaternion rotation = isInTheRoom ? transform.GetRotation() : transform.GetLocalRotation();
    // The text is seven numbers for place and turn, then three for home if it is given, then
    // "room" if the numbers are in the world, then "self" if the hand targets itself. `PlaceAt`
    // takes the words off from the end, so their order is part of the format.
    std::string text = TextOf({position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w});
    if (home.size() > 0) {
        text += " " + TextOf(home);
    }
    if (isInTheRoom) {
        text += " " + std::string(InTheRoomWord);
    }
    return _isTargetingSelf ? text + " " + std::string(TargetingSelfWord) : text;
}

void SixenseHandController::TellOfWayBack(Vector3 home) const {
    const Ptr<Zemra::Zarar::ViewModels::Hand> hand = Cast<Zemra::Zarar::ViewModels::Hand>(_placeholder.Get());
    // Nothing is written for a placeholder that is not a hand, or without an engine; the way back
    // itself goes on regardless.
    if (!hand || !Zemra::Zarar::ViewModels::Engine::HasDefault()) {
        return;
    }
    // A home taken from a focused element's hand placement lies in the world, and is kept with the placement.
    if (_isUsingCustomPosition) {
        TellOfPlacement(home);
    } else {
        hand->SetRestPlace(TextOf({home.x, home.y, home.z}));
    }
    if (const Ptr<Zemra::Zarar::ViewModels::Player> player =
            Zemra::Zarar::ViewModels::Engine::GetDefault().GetPlayer()) {
        player->SetOutBack(hand->GetHandType(), DescribeWayBack(home));
    }
}

void SixenseHandController::TellOfPlacement(Vector3 home) const {
    const Ptr<Zemra::Zarar::ViewModels::Hand> hand = Cast<Zemra::Zarar::ViewModels::Hand>(_placeholder.Get());
    if (!hand) {
        return;
    }
    // An empty text stands for no placement: `RestAtThePlacement` finds no words in it and leaves
    // the hand to its saved rest place.
    if (!_isUsingCustomPosition) {
        hand->SetRestPlacement("");
        return;
    }
    const Vector3 at = _customControllerPosition;
    const Quaternion turn = _customControllerRotation;
    // Ten numbers: the placement's place and turn as they were applied, then the home that was
    // worked out from them. The two are kept apart because home may be shifted to show what the
    // hand holds, and because `ApplyCustomPosition` later compares the placement itself.
    hand->SetRestPlacement(TextOf({at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w, home.x, home.y, home.z}));
}

std::optional<Kelvo::Vector3> SixenseHandController::PlaceAt(const std::string& from) {
    constexpr std::size_t PoseCount = 7;
    std::vector<std::string> words = Text::Split(from, ' ', Text::SplitOptions::RemoveEmpty);
    // The marker words are taken off in the reverse of the order in which they were written, so
    // "self" is looked for before "room". What is left has to be numbers.
    const bool isSelf = !words.empty() && words.back() == TargetingSelfWord;
    if (isSelf) {
        words.pop_back();
    }
    const bool isInTheRoom = !words.empty() && words.back() == InTheRoomWord;
    if (isInTheRoom) {
        words.pop_back();
    }
    const std::size_t Count = words.size();
    // Seven numbers are a pose without a home, ten a pose followed by one. Any other count is
    // refused whole, so that numbers are not read into the wrong places.
    const std::optional<std::vector<float>> values =
        Count == PoseCount || Count == PoseCount + 3 ? NumbersOf(words, Count) : std::nullopt;
    if (!values) {
        return std::nullopt;
    }
    const std::vector<float>& v = *values;
    const Quaternion rotation{v[3], v[4], v[5], v[6]};
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // A turn has to have a length of 1 within a thousandth: (0, 0, 0, 1) passes and (0, 0, 0, 0)
    // does not. All refusals come before the first change, so a text that cannot be read leaves
    // the hand and its stay as they were.
    if (std::abs(length - 1) > 1e-3f) {
        return std::nullopt;
    }
    // A stay left running would write its own pose over the one set here in the next frame.
    StopStayingOnTarget();
    if (isInTheRoom) {
        GetTransform().SetPositionAndRotation({v[0], v[1], v[2]}, rotation);
        // Set and read back, the start would carry the rounding of wherever the view holds the hands now.
        _wayBackThroughTheRoomFrom = {Vector3{v[0], v[1], v[2]}, rotation};
    } else {
        GetTransform().SetLocalPosition({v[0], v[1], v[2]});
        GetTransform().SetLocalRotation(rotation);
    }
    // Restored before `GetHome` and the way back, since `Reverse` goes by it to decide between
    // waiting and moving.
    _isTargetingSelf = isSelf;
    // A hand saved before it set out works out where it rests as the live one does as it sets out.
    if (Count == PoseCount) {
        return GetHome();
    }
    return Vector3{v[7], v[8], v[9]};
}

void SixenseHandController::RestWhereItRested() {
    // A saved placement comes first, because it also switches the hand to a home in the room. The
    // plain rest place is read only where there is none.
    if (RestAtThePlacement()) {
        return;
    }
    const Ptr<Zemra::Zarar::ViewModels::Hand> hand = Cast<Zemra::Zarar::ViewModels::Hand>(_placeholder.Get());
    const std::string place = hand ? hand->GetRestPlace() : "";
    const std::vector<std::string> words = Text::Split(place, ' ', Text::SplitOptions::RemoveEmpty);
    const std::optional<std::vector<float>> values = NumbersOf(words, 3);
    // The tablet has places of its own, which its hand's view tweens it to.
    if (!values || words.size() != 3 || _isAnimatingMovement || hand->IsHoldingKivtab()) {
        return;
    }
    GetTransform().SetLocalPosition({(*values)[0], (*values)[1], (*values)[2]});
    // The saved text holds a place only. The turn at rest is the authored one, which `KeepAtRest`
    // compares exactly, so it is set here along with the place.
    GetTransform().SetLocalRotation(_initialControllerRotation);
}

bool SixenseHandController::RestAtThePlacement() {
    const Ptr<Zemra::Zarar::ViewModels::Hand> hand = Cast<Zemra::Zarar::ViewModels::Hand>(_placeholder.Get());
    const std::vector<std::string> words =
        Text::Split(hand ? hand->GetRestPlacement() : "", ' ', Text::SplitOptions::RemoveEmpty);
    constexpr std::size_t Count = 10;
    // The text has to have exactly the ten words that `TellOfPlacement` writes. Any other number
    // of them counts as no placement, and so does a turn that is not of unit length, and the
    // caller goes on to the plain rest place.
    const std::optional<std::vector<float>> values = words.size() == Count ? NumbersOf(words, Count) : std::nullopt;
    if (!values) {
        return false;
    }
    const std::vector<float>& v = *values;
    const Quaternion turn{v[3], v[4], v[5], v[6]};
    if (std::abs(std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z + turn.w * turn.w) - 1) > 1e-3f) {
        return false;
    }
    _customControllerPosition = {v[0], v[1], v[2]};
    _customControllerRotation = turn;
    _isUsingCustomPosition = true;
    // Tells `ApplyCustomPosition` that the first placement to come may be this very one, so that
    // it does not send the hand there a second time.
    _isPlacementResumed = true;
    // Without the watcher a resumed hand would not hear that the focus moves on, and would stay
    // held at the placement. `_focusManager` is found earlier in `OnStart` for this reason.
    if (const Ptr<Zemra::Zarar::Interfaces::IFocusManager> focusManager = _focusManager) {
        focusManager->AddTransitionWatcher({this, &SixenseHandController::OnFocusedElementChanged});
    }
    // The tablet has places of its own, which its hand's view tweens it to.
    if (!_isAnimatingMovement && !hand->IsHoldingKivtab()) {
        const Vector3 home{v[7], v[8], v[9]};
        GetTransform().SetPositionAndRotation(home, turn);
        StayOnTarget([this] { return !_isAnimatingMovement; }, home, turn);
    }
    return true;
}

void SixenseHandController::WriteRestAfterThePour() {
    // Runs as a save begins. In pouring mode the hand stands at the target and has not yet written
    // where it goes home to, as it does that only when it sets out. Home is therefore worked out
    // and written now, so that the save has the rest that the hand will go to.
    const Ptr<Zemra::Zarar::ViewModels::Hand> hand = Cast<Zemra::Zarar::ViewModels::Hand>(_placeholder.Get());
    const Ptr<Zemra::Zarar::Interfaces::IEngine> engine = _savingEngine;
    const Ptr<Zemra::Zarar::Interfaces::IPouringManager> pouring = engine ? engine->GetPouringManager() : nullptr;
    // Once the mode has ended the hand is on its way back, which the save keeps with where it goes home to.
    if (!hand || !pouring || !pouring->IsPouringModeActive() || !IsRunning(_pouringModeRoutine)) {
        return;
    }
    // The same split as in `TellOfWayBack`: a home in the room is kept with its placement, and one
    // under the view as a rest place.
    if (_isUsingCustomPosition) {
        TellOfPlacement(GetCustomPosition());
        return;
    }
    const Vector3 home = GetRestPosition();
    hand->SetRestPlace(TextOf({home.x, home.y, home.z}));
}

void SixenseHandController::ReturnFrom(const std::string& from, const Callback& onReturned) {
    StartHandRoutine(_returnRoutine, Return(from, onReturned));
}

// As the routine that went there waits for its way back, so that the hand rests at the same frame.
Routine SixenseHandController::Return(std::string from, Callback onReturned) {
    // Puts the hand at its saved start before the way back begins, because `Reverse` sets out from
    // the pose that it finds. If the text cannot be read there is no home either, and `Reverse`
    // works one out for itself.
    const std::optional<Vector3> home = PlaceAt(from);
    if (!home) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("The hand '{0}' cannot go back from '{1}'; it goes back from where it is.",
                                       GetGameObject().GetName(), from));
    }
    const Flag reversed = NewFlag();
    // Runs `Reverse` directly and not through `ReverseHand`, since only this way can the saved
    // home be passed on.
    StartHandRoutine(_reverseRoutine, Reverse({this, [reversed] { *reversed = true; }}, home));
    while (!*reversed) {
        co_yield NextFrame;
    }
    Call(onReturned);
    _returnRoutine = nullptr;
}

void SixenseHandController::CancelHandAnimation(const Callback& onFinish) {
    const bool isOtherRunning = IsRunning(_pickupRoutine) || IsRunning(_reverseRoutine) || IsRunning(_dropRoutine) ||
                                IsRunning(_pourRoutine) || IsRunning(_pouringModeRoutine) || IsRunning(_returnRoutine);
    // A move that is part of a larger action is not cancelled. `Drop`, for one, waits for the
    // callback of its move, which a stopped move no longer gives, and would wait without end.
    if (!IsRunning(_moveRoutine) || isOtherRunning) {
        Call(onFinish);
        return;
    }
    _moveRoutine.Stop();
    _moveRoutine = nullptr;
    // Stopping the routine does not stop its tween, whose updates would go on setting the hand
    // toward the target against the way back.
    if (const Ptr<Kelvo::Tween> tween = _moveTween) {
        tween->Stop();
    }
    _moveTween = nullptr;
    // The stopped move can no longer clear this flag itself. Its own callback is dropped too; only
    // `onFinish` is called, once the hand is home.
    _isAnimatingMovement = false;
    ReverseHand(onFinish);
}

// Picking up and dropping

void SixenseHandController::PickupObject(Ptr<GameObject> target, const Callback& onPickup,
                                         const Callback& onObjectPickupDone) {
    StartHandRoutine(_pickupRoutine, Pickup(target, onPickup, onObjectPickupDone));
}

Routine SixenseHandController::Pickup(Weak<GameObject> target, Callback onPickup, Callback onObjectPickupDone) {
    if (const Ptr<GameObject> held = _holdingObject) {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              "Cannot hold any more objects. Already holding '" + held->GetName() +
                                  "'. Please check if an object is being held and clear it before setting a new "
                                  "object.");
        _pickupRoutine = nullptr;
        // The model keeps the hand busy until it hears of the end.
        Call(onObjectPickupDone);
        co_return;
    }
    const Ptr<GameObject> first = target;
    // A target that is already gone ends the pickup at once, with the last callback only, as
    // nothing was taken.
    if (!first) {
        _pickupRoutine = nullptr;
        Call(onObjectPickupDone);
        co_return;
    }
    _isTargetingSelf = first == &GetGameObject();
    // An object without a parent stands in no place that the hand would have to reach. It goes
    // straight into the container with its grip at the origin, and both callbacks come in the same
    // call with no motion in between.
    if (!first->GetTransform().GetParent()) {
        SetDefaultGesture(first, CrossFadeTime, nullptr);
        if (const Ptr<GameObject> container = GetHoldingContainer()) {
            first->GetTransform().SetParent(container->GetTransform(), true);
        }
        first->GetTransform().SetLocalPosition(-Grips::GetObjectGrip(*first).GetTransform().GetLocalPosition());
        first->GetTransform().SetLocalEulerAngles(Vector3::Zero);
        _holdingObject = first;
        Call(onPickup);
        Call(onObjectPickupDone);
        UpdateHandFocusedObject();
        _pickupRoutine = nullptr;
        co_return;
    }
    const bool isTooFar = IsTooFar(*first);
    // The move is started but not waited for, so that the fingers can close while the hand is
    // still on its way. The routine meets it again further down, where it waits for
    // `_moveRoutine`.
    MoveToObject(first, nullptr);
    const Ptr<Kelvo::Transform> parent = first->GetTransform().GetParent();
    const Ptr<Kelvo::Transform> grandparent = parent ? parent->GetParent() : nullptr;
    // The element two levels above the object is taken as what it stands in, and that element
    // decides whether the object is lifted from the top. Where there is none, the usual pickup
    // gesture is used.
    const Ptr<QuintorElement> holder = grandparent ? grandparent->GetComponent<QuintorElement>() : nullptr;
    const bool isFromTop = holder && holder->IsPickUpFromTop;
    // The fade is started so late that it ends as the approach does: with a pickup time of 0.5 it
    // begins after 0.5 less the cross fade. From the top it fills the whole approach. Where the
    // hand jumped to a distant target, the grip closes without a fade once the pickup time has
    // passed.
    const float gripTime = isTooFar ? 0 : (isFromTop ? GetPickupAnimationTime() : CrossFadeTime);
    const float noted = Kelvo::Time::GetTime();
    while (Kelvo::Time::GetTime() - noted < GetPickupAnimationTime() - gripTime) {
        co_yield NextFrame;
    }
    const Flag gripped = NewFlag();
    SetGestureVariant(isFromTop ? HandGestureVariant::PickUpFromTop : HandGestureVariant::PickUp, false, target.Get(),
                      gripTime, {this, [gripped] { *gripped = true; }});
    while (!*gripped) {
        co_yield NextFrame;
    }
    // The target may have been destroyed while the hand travelled. In that case nothing is taken,
    // `onPickup` does not come, and the hand still goes home and reports the end.
    if (const Ptr<GameObject> taken = target) {
        if (const Ptr<GameObject> container = GetHoldingContainer()) {
            taken->GetTransform().SetParent(container->GetTransform(), true);
        }
        // Set before the callback, so that a change of the placeholder made in it finds the object
        // already in the hand and does not start on it again.
        _holdingObject = taken;
        Call(onPickup);
        // Asked for once more, because the callback runs other code that may have destroyed the
        // object.
        if (const Ptr<GameObject> stillThere = target) {
            SetAsCurrentElement(*stillThere);
        }
    }
    // The move has to be over before the way back begins. Otherwise it would go on to clear the
    // movement flag and start its stay at the target while the hand is already going home.
    while (IsRunning(_moveRoutine)) {
        co_yield NextFrame;
    }
    const Flag reversed = NewFlag();
    ReverseHand({this, [reversed] { *reversed = true; }});
    while (!*reversed) {
        co_yield NextFrame;
    }
    Call(onObjectPickupDone);
    UpdateHandFocusedObject();
    _pickupRoutine = nullptr;
}

void SixenseHandController::DropObject(Ptr<GameObject> toTarget, bool isTrashing, const Callback& onObjectDropped,
                                       const Callback& onObjectDropDone) {
    StartHandRoutine(_dropRoutine, Drop(toTarget, isTrashing, onObjectDropped, onObjectDropDone));
}

Routine SixenseHandController::Drop(Weak<GameObject> toTarget, bool isTrashing, Callback onObjectDropped,
                                    Callback onObjectDropDone) {
    if (!IsHoldingObject()) {
        _dropRoutine = nullptr;
        // The model keeps the hand busy until it hears of the end.
        Call(onObjectDropDone);
        throw PlatformException(NotHoldingMessage(_handSide));
    }
    const Ptr<GameObject> target = toTarget;
    // Without a target the hand opens where it is. Both callbacks come at once, and there is no
    // motion to wait for.
    if (!target) {
        HandReleaseGrip(false);
        _holdingObject = nullptr;
        Call(onObjectDropped);
        Call(onObjectDropDone);
        _dropRoutine = nullptr;
        co_return;
    }
    const auto progress = std::make_shared<float>(0.0f);
    const Flag arrived = NewFlag();
    // The move reports its progress from 0 to 1 into a shared value, which outlives this routine
    // if it is stopped. The wait for the throw below reads it.
    MoveToObject(target, {this, [progress](float t) { *progress = t; }}, {this, [arrived] { *arrived = true; }});
    const Ptr<QuintorElement> element = target->GetComponent<QuintorElement>();
    SetGestureVariant(
        element && element->IsPickUpFromTop ? HandGestureVariant::PickUpFromTop : HandGestureVariant::PickUp, false,
        _holdingObject.Get(), GetPickupAnimationTime(), nullptr);
    if (isTrashing) {
        Weak<Kelvo::Animation> thrower;
        // The first animation below the target that has a clip named "Throw" is used. A target
        // without one is trashed like any other drop, with no wait for it.
        for (const Ptr<Kelvo::Animation> animation : target->GetComponentsInChildren<Kelvo::Animation>(true)) {
            if (animation->GetClip("Throw")) {
                thrower = animation;
                break;
            }
        }
        if (thrower) {
            // `arrived` ends this wait as well, so that a move that finished without passing the
            // threshold in small steps does not hold it up.
            while (*progress < ThrowProgress && !*arrived) {
                co_yield NextFrame;
            }
            if (const Ptr<Kelvo::Animation> animation = thrower) {
                animation->Play("Throw");
            }
        }
    }
    while (!*arrived) {
        co_yield NextFrame;
    }
    HandReleaseGrip(false);
    // Cleared before the callback, so that when the placeholder then reports that it is empty,
    // `OnHandUpdateCurrentElementPosition` finds no difference and does not release the grip
    // again.
    _holdingObject = nullptr;
    Call(onObjectDropped);
    const Flag reversed = NewFlag();
    ReverseHand({this, [reversed] { *reversed = true; }});
    while (!*reversed) {
        co_yield NextFrame;
    }
    Call(onObjectDropDone);
    _dropRoutine = nullptr;
}

// Pouring

void SixenseHandController::PourContent(Ptr<GameObject> toTarget, Ptr<IHandController> targetHand,
                                        const Callback& onObjectPoured, const Callback& onObjectPouredDone) {
    const Ptr<GameObject> held = _holdingObject;
    const Ptr<QuintorElement> element = held ? held->GetComponent<QuintorElement>() : nullptr;
    _isTargetingSelf = toTarget == &GetGameObject();
    const Ptr<SixenseHandController> otherHand = targetHand ? Cast<SixenseHandController>(targetHand) : nullptr;
    const Ptr<Kelvo::Animator> animator = _animator;
    // The held object chooses the kind of pour: an `AnimatorState` of "Fist" is poured by
    // animation if the hand's animator has a state "Fist_Pour". Everything else is poured by
    // tilting the hand.
    if (element && animator && animator->HasState(0, element->AnimatorState + "_Pour")) {
        StartHandRoutine(_pourRoutine, AnimatedPour(toTarget, otherHand, onObjectPoured, onObjectPouredDone));
        return;
    }
    _doPouring = true;
    StartHandRoutine(_pourRoutine, TiltPour(toTarget, otherHand, onObjectPoured, onObjectPouredDone));
}

Routine SixenseHandController::AnimatedPour(Weak<GameObject> toTarget, Weak<SixenseHandController> targetHand,
                                            Callback onObjectPoured, Callback onObjectPouredDone) {
    if (!IsHoldingObject()) {
        _pourRoutine = nullptr;
        Call(onObjectPouredDone);
        throw PlatformException(NotHoldingMessage(_handSide));
    }
    if (!toTarget) {
        _pourRoutine = nullptr;
        Call(onObjectPouredDone);
        throw PlatformException("Trying to drop object '" + _holdingObject.Get()->GetName() +
                                "' but to drop target specified");
    }
    // The hand pours where it got to, whatever the view does meanwhile, until it comes back.
    const Vector3 pourPosition = Grips::GetObjectClosure(*toTarget.Get()).GetTransform().GetPosition();
    const Quaternion pourRotation = GetTransform().GetRotation();
    // Once the hand has arrived, a stay holds it in the room. Its condition lasts as long as this
    // pour, but the `ReverseHand` at the end stops it earlier, before the way back begins.
    AnimateHandTo(pourPosition, pourRotation, true, false, {this, [this, pourPosition, pourRotation] {
                                                                StayOnTarget([this] { return IsRunning(_pourRoutine); },
                                                                             pourPosition, pourRotation);
                                                            }});
    if (const Ptr<Kelvo::Animator> animator = _animator) {
        // The state stands still while it fades in and is released after the fade, so that its
        // motion is not partly used up on the way.
        animator->SetFloat(StateSpeedParameter, 0);
    }
    const Flag faded = NewFlag();
    SetGestureVariant(HandGestureVariant::Pour, false, _holdingObject.Get(), GetPickupAnimationTime(),
                      {this, [faded] { *faded = true; }});
    while (!*faded) {
        co_yield NextFrame;
    }
    if (const Ptr<Kelvo::Animator> animator = _animator) {
        animator->SetFloat(StateSpeedParameter, 1);
    }
    if (const Ptr<GameObject> held = _holdingObject) {
        // The held object may have a "Pour" clip of its own, which starts together with the
        // hand's. Only the first animation that has one is played.
        for (const Ptr<Kelvo::Animation> animation : held->GetComponentsInChildren<Kelvo::Animation>(true)) {
            if (animation->GetClip("Pour")) {
                animation->Play("Pour");
                break;
            }
        }
    }
    co_yield NextFrame;
    co_yield WaitForAnimation(1);
    Call(onObjectPoured);
    const Flag reversed = NewFlag();
    ReverseHand({this, [reversed] { *reversed = true; }});
    // The other hand goes back at the same time. It is not waited for: the last callback depends
    // on this hand alone.
    if (const Ptr<SixenseHandController> other = targetHand) {
        other->ReverseHand(nullptr);
    }
    SetDefaultGesture(_holdingObject.Get(), GetPickupAnimationTime(), nullptr);
    while (!*reversed) {
        co_yield NextFrame;
    }
    _isAnimatingMovement = false;
    Call(onObjectPouredDone);
    _pourRoutine = nullptr;
}

// What this hand holds is poured into where it stands: it turns there to meet the pour, and holds that place and turn
// in the lab until it is sent back, as the pouring hand holds its own, so that a turn of the view meanwhile parts
// neither from the other.
void SixenseHandController::TurnToMeetAPour(Quaternion rotation, SixenseHandController& pouring) {
    const Vector3 position = GetTransform().GetPosition();
    AnimateHandTo(position, rotation, true, false,
                  {this, [this, position, rotation, pouring = Weak<SixenseHandController>(&pouring)] {
                       // The pouring hand is captured weakly, so that if it is destroyed the
                       // condition fails and this hand is let go. The stay also ends with the
                       // pour, should nothing send the hand back before.
                       StayOnTarget(
                           [pouring] {
                               const Ptr<SixenseHandController> live = pouring;
                               return live && live->IsRunning(live->_pourRoutine);
                           },
                           position, rotation);
                   }});
}

Routine SixenseHandController::TiltPour(Weak<GameObject> toTarget, Weak<SixenseHandController> targetHand,
                                        Callback onObjectPoured, Callback onObjectPouredDone) {
    // The pour has three parts: going to a place worked out from the two closures, the marker, and
    // then either a dip or a roll followed by the way back. `PouringMode` runs the first part
    // alone, so whatever a tilted hand in that mode relies on has to come before the marker.
    if (!IsHoldingObject()) {
        _pourRoutine = nullptr;
        Call(onObjectPouredDone);
        throw PlatformException(NotHoldingMessage(_handSide));
    }
    if (!toTarget) {
        _pourRoutine = nullptr;
        Call(onObjectPouredDone);
        co_return;
    }
    const float roll = _handSide == HandSide::Left ? -SinglePourRoll : SinglePourRoll;
    _isAnimatingMovement = true;
    Kelvo::Transform& hand = GetTransform();
    // The other hand turns to this hand's yaw with the same roll, and keeps its place while this
    // one comes to it.
    if (const Ptr<SixenseHandController> other = targetHand) {
        other->TurnToMeetAPour(Quaternion::Euler(0, hand.GetEulerAngles().y, roll), *this);
    }
    const Weak<Kelvo::Collider> targetClosure = Grips::GetObjectClosure(*toTarget.Get());
    const Weak<Kelvo::Collider> heldClosure = Grips::GetObjectClosure(*_holdingObject.Get());

    const Ptr<GameObject> model = GetHandModel();
    const Vector3 modelAngles = model ? model->GetTransform().GetLocalEulerAngles() : Vector3::Zero;
    // The model's own turn is taken out while the closures are measured, and given back once the
    // pour's pose is known. Nothing yields in between, so no frame is drawn with the model turned
    // back.
    if (model) {
        model->GetTransform().SetLocalEulerAngles(Vector3::Zero);
    }
    if (const Ptr<GameObject> container = GetHoldingContainer()) {
        if (const Ptr<Zemra::Zarar::Components::FollowTransform> follow =
                container->GetComponent<Zemra::Zarar::Components::FollowTransform>()) {
            follow->Refresh();
        }
    }
    Vector3 pourPosition;
    Quaternion pourRotation;
    const bool isFacingDown = Grips::IsClosureFacingDown(*heldClosure.Get());
    if (isFacingDown) {
        CreateAndPrepareMockHand(heldClosure.Get()->GetTransform(), hand);
        Kelvo::Transform& handMock = *_handMock.Get();
        Kelvo::Transform& heldMock = *_heldObjectMock.Get();
        const Ptr<Kelvo::Transform> origin = _origin;
        const Vector3 looking =
            CalculateHandLookingAtOrigin(targetClosure.Get()->GetTransform().GetPosition(), origin ? *origin : hand);
        handMock.SetEulerAngles(looking);
        heldMock.SetParent(nullptr, true);
        handMock.SetParent(heldMock, true);
        heldMock.SetPosition(targetClosure.Get()->GetTransform().GetPosition());
        // Raised by the dip's depth, so that the container first arrives above the target and the
        // two steps below can lower and lift it.
        pourPosition = handMock.GetPosition() + Vector3::Up * DipDepth;
        pourRotation = Quaternion::Euler(looking.x, handMock.GetEulerAngles().y, looking.z);
    } else {
        std::tie(pourPosition, pourRotation) =
            CalculateHandTransformWhenPouring(roll, *heldClosure.Get(), *targetClosure.Get());
    }
    if (model) {
        model->GetTransform().SetLocalEulerAngles(modelAngles);
    }
    Flag arrived = NewFlag();
    Weak<Kelvo::Tween> motion =
        AnimateHandTo(pourPosition, pourRotation, true, false, {this, [arrived] { *arrived = true; }});
    while (!IsMotionOver(motion, arrived)) {
        co_yield NextFrame;
    }
    // The tween was stopped on the way, so the hand is put at the end of it before the pour goes
    // on from there.
    if (!*arrived) {
        AnimateHandTo(pourPosition, pourRotation, true, true, nullptr);
    }
    // In a pour of its own this is only a pause. `PouringMode` compares what is yielded with this
    // value and stops there, so that the steps after it do not run in that mode.
    co_yield PourContentPart1Done;

    // Each step of the pour sets out from where the one before it ended, not from where a turn of the view has carried
    // the hand since: a lab resumed from a save made meanwhile, whose view stood still as it made the pour again,
    // pours where this one pours.
    if (isFacingDown) {
        Vector3 dipFrom = pourPosition;
        // Down by the depth and up again, each in half the usual time so that the two together
        // take one pickup time: from a height of 1.1 to 1.0 and back, in 0.25 seconds each at the
        // default of 0.5.
        for (const float step : {-DipDepth, DipDepth}) {
            const float time = GetPickupAnimationTime();
            // The time is shared by all hands, so it is put back right after the tween is made and
            // before the routine yields. No other motion can start with the halved time.
            SetPickupAnimationTime(time / 2);
            arrived = NewFlag();
            const Vector3 dipped = dipFrom + Vector3::Up * step;
            motion = AnimateHandBetween({dipFrom, pourRotation}, dipped, pourRotation,
                                        {this, [arrived] { *arrived = true; }});
            SetPickupAnimationTime(time);
            while (!IsMotionOver(motion, arrived)) {
                co_yield NextFrame;
            }
            if (!*arrived) {
                AnimateHandTo(dipped, pourRotation, true, true, nullptr);
            }
            dipFrom = dipped;
        }
    } else {
        arrived = NewFlag();
        // The roll is multiplied on the right and so turns about the hand's own forward axis,
        // whichever way the hand faces. The position stays the same.
        const Quaternion rolled = pourRotation * Quaternion::AngleAxis(roll, Vector3::Forward);
        motion = AnimateHandBetween({pourPosition, pourRotation}, pourPosition, rolled,
                                    {this, [arrived] { *arrived = true; }});
        while (!IsMotionOver(motion, arrived)) {
            co_yield NextFrame;
        }
        if (!*arrived) {
            AnimateHandTo(pourPosition, rolled, true, true, nullptr);
        }
    }
    // Reported once the roll or the dip is complete, and before either hand sets out for home.
    Call(onObjectPoured);
    const Flag reversed = NewFlag();
    ReverseHand({this, [reversed] { *reversed = true; }});
    if (const Ptr<SixenseHandController> other = targetHand) {
        other->ReverseHand(nullptr);
    }
    while (!*reversed) {
        co_yield NextFrame;
    }
    _isAnimatingMovement = false;
    Call(onObjectPouredDone);
    _pourRoutine = nullptr;
}

std::pair<Vector3, Quaternion> SixenseHandController::CalculateHandTransformWhenPouring(
    float tiltAngle, Kelvo::Collider& heldClosure, Kelvo::Collider& targetClosure) {
    // Turns the real hand for a moment to look at the target and rolls it fully, so that the held
    // closure is measured where it will be at the end of the pour. The call in the last line puts
    // the old turn back. What is returned is the turn without the roll, which the caller adds
    // later as a motion of its own.
    Kelvo::Transform& hand = GetTransform();
    const Vector3 previous = hand.GetEulerAngles();
    hand.LookAt(targetClosure.GetTransform().GetPosition());
    const Quaternion rotation = hand.GetRotation();
    hand.SetRotation(rotation * Quaternion::AngleAxis(tiltAngle, Vector3::Forward));
    return {AdjustHandPositionWhenPouring(heldClosure, targetClosure, previous), rotation};
}

Vector3 SixenseHandController::AdjustHandPositionWhenPouring(Kelvo::Collider& heldClosure,
                                                             Kelvo::Collider& targetClosure,
                                                             std::optional<Vector3> previousEulerAngles) {
    Kelvo::Transform& hand = GetTransform();
    // Works from the hand's present turn: the offset from hand to held closure is taken away from
    // the target's place, and the gap is added. With an offset of (0, 0.2, 0.1) and a target at
    // (1, 1, 1) the hand goes to (1, 0.83, 0.9).
    const Vector3 offset = heldClosure.GetTransform().GetPosition() - hand.GetPosition();
    // The offset is already measured here, so the turn that was only set for measuring can be
    // undone. `PouringMode` passes none, since it measures in the turn that the hand is to keep.
    if (previousEulerAngles) {
        hand.SetEulerAngles(*previousEulerAngles);
    }
    return targetClosure.GetTransform().GetPosition() - offset + Vector3::Up * ClosureGap;
}

Vector3 SixenseHandController::CalculateHandLookingAtOrigin(Vector3 target, Kelvo::Transform& origin) {
    const Ptr<Kelvo::Transform> parent = origin.GetParent();
    const float parentPitch = parent ? std::fmod(parent->GetEulerAngles().x, 360.0f) : 0;
    const float pitch = std::min(360 - parentPitch, -parentPitch);
    const Vector3 local = origin.GetLocalEulerAngles();
    const Vector3 turned =
        Extensions::TransformRotation(origin, Quaternion::Euler(pitch, local.y, local.z)).EulerAngles();
    Vector3 flat = target - origin.GetPosition();
    flat.y = 0;
    // Only the horizontal offset counts for the yaw. A target straight above or below the origin
    // gives no direction to look in, and the yaw is then 0.
    const float yaw = flat == Vector3::Zero ? 0 : Quaternion::LookRotation(flat).EulerAngles().y;
    return {turned.x, yaw, turned.z};
}

void SixenseHandController::CreateAndPrepareMockHand(Kelvo::Transform& holdingObject, Kelvo::Transform& hand) {
    if (!_heldObjectMock) {
        _heldObjectMock = GameObject::Create("HeldObjectMock").GetTransform();
    }
    if (!_handMock) {
        _handMock = GameObject::Create("HandMock").GetTransform();
    }
    Kelvo::Transform& heldMock = *_heldObjectMock.Get();
    Kelvo::Transform& handMock = *_handMock.Get();
    heldMock.SetParent(nullptr, true);
    handMock.SetParent(nullptr, true);
    heldMock.SetPositionAndRotation(holdingObject.GetPosition(), holdingObject.GetRotation());
    handMock.SetPositionAndRotation(hand.GetPosition(), hand.GetRotation());
    heldMock.SetParent(handMock, true);
}

void SixenseHandController::PrepareToPourContent(Ptr<GameObject> toTarget, const Callback& onReadyToPour,
                                                 const Callback& onPourDone) {
    StartHandRoutine(_pouringModeRoutine, PouringMode(toTarget, onReadyToPour, onPourDone));
}

Routine SixenseHandController::PouringMode(Weak<GameObject> toTarget, Callback onReadyToPour, Callback onPourDone) {
    const Weak<Zemra::Zarar::Interfaces::IPouringManager> manager =
        Zemra::Zarar::ViewModels::Engine::HasDefault()
            ? Zemra::Zarar::ViewModels::Engine::GetDefault().GetPouringManager()
            : nullptr;
    // A manager that no longer exists counts as a mode that is over, so the routine cannot go on
    // waiting for it.
    const auto isModeOver = [manager] {
        const Ptr<Zemra::Zarar::Interfaces::IPouringManager> pouring = manager;
        return !pouring || !pouring->IsPouringModeActive();
    };
    // Only the approach of a tilt pour is run, by hand, up to its marker. A pour that ends on the way, as the room
    // that it is poured in closes, has sent the hand back already: the hand is neither ready nor free until it is home.
    const Routine approach = TiltPour(toTarget, nullptr, nullptr, nullptr);
    // The approach is stepped once a frame from here and is never started as a routine of its own,
    // so `_pourRoutine` stays empty in this mode. Whatever it yields before the marker is answered
    // with one frame's wait, which is all that its approach asks for.
    while (approach.MoveNext()) {
        if (isModeOver()) {
            Call(onPourDone);
            _pouringModeRoutine = nullptr;
            co_return;
        }
        const Kit::Yield& step = approach.GetCurrent();
        if (step.Kind == Kit::YieldKind::Value && step.Payload == Kit::Value(PourContentPart1Done)) {
            break;
        }
        co_yield NextFrame;
    }
    // Asked again after the loop, which may have ended at the marker or because the approach had
    // nothing more to do.
    if (isModeOver()) {
        Call(onPourDone);
        _pouringModeRoutine = nullptr;
        co_return;
    }
    Call(onReadyToPour);
    co_yield NextFrame;

    // The approach has ended, so this pose, lined up with the target but not yet tilted, is what
    // each frame below starts from.
    Kelvo::Transform& hand = GetTransform();
    const Vector3 startPosition = hand.GetPosition();
    const Quaternion startRotation = hand.GetRotation();
    Vector3 pourPosition = startPosition;
    Quaternion fullTilt = startRotation;
    const float roll = _handSide == HandSide::Left ? -PouringModeRoll : PouringModeRoll;
    // Contents treated as solid use a tilt toward one fixed turn, worked out once here. Other
    // contents have their roll worked out from the tilt in every frame.
    const bool isSolid = manager && manager.Get()->GetTreatAsSolid();
    if (isSolid) {
        fullTilt = Extensions::TransformRotation(
            hand, Quaternion::Euler(hand.GetLocalEulerAngles() + Vector3{0, 0, SolidExtraRoll}));
    }
    float tilt = 0;
    float velocity = 0;
    // If the manager already has a tilt of more than 0.01 as the mode begins, the hand eases
    // toward it from 0 and does not jump. Decided once: after it has caught up, the hand follows
    // the tilt directly for the rest of the mode.
    bool isSmoothing = manager && std::abs(manager.Get()->GetTilt()) > TiltSmoothingThreshold;
    const Ptr<GameObject> target = toTarget;
    const Ptr<GameObject> held = _holdingObject;
    const Weak<Kelvo::Collider> targetClosure = target ? &Grips::GetObjectClosure(*target) : nullptr;
    const Weak<Kelvo::Collider> heldClosure = held ? &Grips::GetObjectClosure(*held) : nullptr;
    while (true) {
        const Ptr<Zemra::Zarar::Interfaces::IPouringManager> pouring = manager;
        // The routine ends without moving the hand, so it stays as it was last tilted until
        // someone sends it back.
        if (!pouring || !pouring->IsPouringModeActive()) {
            Call(onPourDone);
            _pouringModeRoutine = nullptr;
            co_return;
        }
        if (isSolid) {
            hand.SetRotation(Quaternion::Slerp(startRotation, fullTilt, tilt));
        } else {
            // Each frame begins from the untilted turn and sets the roll outright, so nothing adds
            // up from frame to frame. The pouring position is then measured again, because the
            // held closure swings round the hand as it rolls and would drift away from the target.
            hand.SetRotation(startRotation);
            Vector3 angles = hand.GetLocalEulerAngles();
            angles.z = tilt * roll;
            hand.SetLocalEulerAngles(angles);
            if (heldClosure && targetClosure) {
                pourPosition = AdjustHandPositionWhenPouring(*heldClosure.Get(), *targetClosure.Get(), std::nullopt);
            }
        }
        // Euler angles come back between 0 and 360, so a small roll to the other side reads as a
        // large one: 350 becomes -10. Without this a slight roll of the left hand would count as a
        // full one in the movement below.
        float z = hand.GetLocalEulerAngles().z;
        if (z > 180) {
            z -= 360;
        }
        // The left hand rolls the other way; it moves by the size of its roll just as the right one does.
        hand.SetPosition(
            Vector3::Slerp(startPosition, pourPosition, std::clamp(std::abs(z) / FullPourRoll, 0.0f, 1.0f)));
        const float wanted = pouring->GetTilt();
        // The new tilt takes effect at the next frame, as the hand was already placed above. The
        // first frame is thus always drawn with a tilt of 0.
        if (isSmoothing) {
            tilt = Kelvo::Mathf::SmoothDamp(tilt, wanted, velocity, TiltSmoothingSeconds, Kelvo::Mathf::Infinity,
                                            Kelvo::Time::GetDeltaTime());
            isSmoothing = std::abs(tilt - wanted) > std::numeric_limits<float>::denorm_min();
        } else {
            tilt = wanted;
        }
        co_yield NextFrame;
    }
}

// Streaking

void SixenseHandController::AnimateHandStreaking(Ptr<GameObject> currentElement, Vector3 mousePosition) {
    if (!currentElement) {
        return;
    }
    Kelvo::Collider& surface = Grips::GetSurfaceCollider(*currentElement);
    surface.SetEnabled(true);
    const float roll = surface.GetTransform().GetLocalEulerAngles().z;
    const Kelvo::Bounds bounds = surface.GetBounds();
    // Half the height of the tool's bounds as it is held now: a centre at 0.5 over a lowest point
    // at 0.4 gives 0.1. It is used at the end to lift the tool onto the point.
    const float halfHeight = bounds.Center.y - bounds.Min().y;
    Kelvo::Transform& hand = GetTransform();
    // The offset from the tool to the hand is measured before the hand is turned, as are the roll
    // and the parent's yaw, since the reset below changes what they would give.
    const Vector3 offset = hand.GetPosition() - surface.GetTransform().GetPosition();
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    const float yaw = parent ? parent->GetEulerAngles().y : 0;
    hand.SetRotation(Quaternion::Identity);
    hand.SetPosition(mousePosition + offset);
    // Read after the hand has been placed, so that the three turns go about the tool where it now
    // is. Each of them uses the hand's axes as the turn before has left them, so their order
    // counts.
    const Vector3 pivot = surface.GetTransform().GetPosition();
    hand.RotateAround(pivot, hand.GetUp(), _handSide == HandSide::Left ? yaw : -yaw);
    hand.RotateAround(pivot, hand.GetRight(), 180);
    hand.RotateAround(pivot, hand.GetForward(), -roll);
    // Turning about the pivot has carried the hand off, so its position is set once more, now
    // raised by half the tool's height.
    hand.SetPosition(mousePosition + offset + Vector3{0, halfHeight, 0});
}

// The hand at a focused element's placement

void SixenseHandController::OnFocusedElementChangingFinished() {
    const Ptr<Zemra::Zarar::Interfaces::IFocusManager> focusManager = _focusManager;
    // A change begun before the hand hears of this end, as the moves that a resumed lab makes again once its view has
    // come back to the saved focus, leaves this focus already, and its own end places the hand: taken up here, the
    // placement would hold the hand at a bench that the view has left.
    if (focusManager && focusManager->IsFocusInProgress()) {
        return;
    }
    const Ptr<Zemra::Zarar::ViewModels::Focusable> focused = focusManager ? focusManager->GetFocusedObject() : nullptr;
    const Ptr<Zemra::Zarar::Views::FocusableView> view =
        focused ? Cast<Zemra::Zarar::Views::FocusableView>(focused->GetView()) : nullptr;
    // An element without a placement changes nothing here. Leaving an earlier placement is the
    // work of `OnFocusedElementChanged`, which the hand registers once it has one.
    if (const Ptr<GameObject> placement = view ? view->GetHandPlacement() : nullptr) {
        ApplyCustomPosition(placement->GetTransform().GetPosition(), placement->GetTransform().GetRotation());
    }
}

void SixenseHandController::ApplyCustomPosition(Vector3 position, Quaternion rotation) {
    // A resumed hand whose home the save kept at this placement rests there, or is on the way back there that the save
    // kept, as the focus that the lab comes back to sent it there already.
    const bool isResumedHere = std::exchange(_isPlacementResumed, false) && _isUsingCustomPosition &&
                               _customControllerPosition == position && _customControllerRotation == rotation;
    _customControllerPosition = position;
    _customControllerRotation = rotation;
    _isUsingCustomPosition = true;
    // The mark of a resumed placement was used up above even if the two differ, so only the first
    // placement after a resume can spare the hand this way back. The exact comparison works
    // because the save keeps its numbers to the last bit.
    if (!isResumedHere) {
        ReverseHand(nullptr);
    }
    if (const Ptr<Zemra::Zarar::Interfaces::IFocusManager> focusManager = _focusManager) {
        focusManager->AddTransitionWatcher({this, &SixenseHandController::OnFocusedElementChanged});
    }
}

void SixenseHandController::RemoveCustomPosition() {
    // Both flags are cleared before the calls that read them: `TellOfPlacement` then writes an
    // empty text, and `ReverseHand` works out a home under the view and not at the placement being
    // left.
    _isUsingCustomPosition = false;
    _isPlacementResumed = false;
    TellOfPlacement({});
    ReverseHand(nullptr);
    if (const Ptr<Zemra::Zarar::Interfaces::IFocusManager> focusManager = _focusManager) {
        focusManager->RemoveTransitionWatcher({this, &SixenseHandController::OnFocusedElementChanged});
    }
}

void SixenseHandController::OnFocusedElementChanged(Ptr<Zemra::Zarar::ViewModels::Focusable> focused,
                                                    Ptr<Zemra::Zarar::ViewModels::Focusable> /*prevFocused*/,
                                                    bool /*isZoomingOut*/, bool /*instantTransition*/,
                                                    Callback /*onTransitionComplete*/) {
    if (!_isUsingCustomPosition) {
        return;
    }
    const Ptr<Zemra::Zarar::Views::FocusableView> view =
        focused ? Cast<Zemra::Zarar::Views::FocusableView>(focused->GetView()) : nullptr;
    // Only a focus without a hand placement sends the hand back to its rest. Where the next
    // element has one, the hand stays until that change of focus has finished, and then goes
    // straight from one placement to the other.
    if (!view || !view->GetHandPlacement()) {
        RemoveCustomPosition();
    }
}

// What the grabbing area touches

void SixenseHandController::OnTriggerUpdate(Kelvo::Collider& collider, bool isHovering) {
    GameObject& object = collider.GetGameObject();
    const auto listed = std::ranges::find_if(
        _collidingObjects, [&](const Weak<GameObject>& candidate) { return candidate.Get() == &object; });
    const bool isListed = listed != _collidingObjects.end();
    // An object that enters while listed, or leaves while not listed, changes nothing. So each
    // object is listed once at most, and the hover is worked out again only after a real change.
    if (isHovering == isListed) {
        return;
    }
    if (isHovering) {
        _collidingObjects.emplace_back(object);
    } else {
        _collidingObjects.erase(listed);
    }
    UpdateHandFocusedObject();
}

bool SixenseHandController::IsScreenTarget(const GameObject& object) {
    const Ptr<QuintorElement> element = object.GetComponent<QuintorElement>();
    return element && element->Type == QuintorElement::ElementTypes::Screen;
}

// Screens can be chosen whatever the other hand does. Anything else needs an enabled highlight,
// and the other hand can then rule it out.
bool SixenseHandController::IsValidTarget(GameObject& object) const {
    if (IsScreenTarget(object)) {
        return true;
    }
    const Ptr<BaseHighlightableObject> highlight = object.GetComponent<BaseHighlightableObject>();
    if (!highlight || !highlight->IsEnabled()) {
        return false;
    }
    const Ptr<SixenseHandController> other = GetOppositeHand();
    if (!other) {
        return true;
    }
    // An empty hand does not choose what the other hand holds, while a hand that holds something
    // may, as it can pour into it.
    if (!IsHoldingObject() && other->GetHoldingObject() == &object) {
        return false;
    }
    // The other hand has passed over this object in favour of one inside it or around which it
    // lies, so this hand leaves it alone as well.
    return other->GetBanHighlight() != &object;
}

void SixenseHandController::UpdateHandFocusedObject() {
    // Cleared before each choice, so that an object ruled out earlier does not stay so for the
    // other hand. While the hand moves nothing is chosen, and an object hovered before is let go.
    _banHighlight = nullptr;
    const Ptr<GameObject> chosen = _isAnimatingMovement ? nullptr : ChooseHandFocusedObject();
    if (chosen == _currentTargetObject) {
        return;
    }
    // Whatever is no longer chosen, the hand lets go of, also when nothing takes its place.
    if (const Ptr<GameObject> current = _currentTargetObject) {
        LeaveTarget(*current);
    }
    _currentTargetObject = chosen;
    if (chosen) {
        EnterTarget(*chosen);
    }
}

Ptr<GameObject> SixenseHandController::ChooseHandFocusedObject() {
    const Ptr<Kelvo::BoxCollider> area = _grabbingAreaCollider;
    const Vector3 centre = area ? area->GetTransform().TransformPoint(area->GetCenter()) : GetTransform().GetPosition();
    Ptr<GameObject> best;
    float bestDistance = std::numeric_limits<float>::max();
    // Runs from the last entry to the first, because entries that are gone or no longer valid are
    // erased on the way, and that shifts only those already visited.
    for (int index = static_cast<int>(_collidingObjects.size()) - 1; index >= 0; --index) {
        const Ptr<GameObject> candidate = _collidingObjects[index];
        if (!IsAlive(candidate) || !IsValidTarget(*candidate)) {
            _collidingObjects.erase(_collidingObjects.begin() + index);
            continue;
        }
        // For an empty hand a screen wins over everything else, and the search ends with it. A
        // hand that holds something passes screens over but keeps them listed, so they count again
        // once it is empty.
        if (IsScreenTarget(*candidate)) {
            if (!IsHoldingObject()) {
                best = candidate;
                break;
            }
            continue;
        }
        if (candidate == _holdingObject) {
            continue;
        }
        const Ptr<Kelvo::Collider> collider = candidate->GetComponent<Kelvo::Collider>();
        if (!collider) {
            continue;
        }
        float distance =
            Vector3::Distance(centre, candidate->GetTransform().TransformPoint(collider->GetBounds().Center));
        if (best) {
            const Ptr<Kelvo::Collider> bestCollider = best->GetComponent<Kelvo::Collider>();
            // Of two nested objects distance does not decide. If this candidate is the one to give
            // way, it is marked and its distance set to the maximum, so the comparison below
            // cannot choose it. If the best so far has to give way, it is marked and its distance
            // raised, so that this candidate replaces it even from farther off.
            if (bestCollider && Extensions::IsEncapsulating(*collider, *bestCollider)) {
                _banHighlight = candidate;
                distance = std::numeric_limits<float>::max();
            } else if (bestCollider && Extensions::IsEncapsulating(*bestCollider, *collider)) {
                bestDistance = std::numeric_limits<float>::max();
                _banHighlight = best;
            }
        }
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

void SixenseHandController::LeaveTarget(GameObject& target) {
    if (IsScreenTarget(target)) {
        HandReleaseScreen(target);
        return;
    }
    if (const Ptr<BaseHighlightableObject> highlight = target.GetComponent<BaseHighlightableObject>()) {
        highlight->OnHandExit(Ptr<Kelvo::Collider>(_grabbingAreaCollider));
    }
    // Takes back the tooltip message of `EnterTarget`. The two are kept as a pair by
    // `UpdateHandFocusedObject`, which leaves the old target before it enters the new one.
    target.SendMessage("OnTooltip", false);
}

void SixenseHandController::EnterTarget(GameObject& target) {
    if (IsScreenTarget(target)) {
        HandFocusScreen(target);
        return;
    }
    if (const Ptr<BaseHighlightableObject> highlight = target.GetComponent<BaseHighlightableObject>()) {
        highlight->OnHandEnter(Ptr<Kelvo::Collider>(_grabbingAreaCollider));
    }
    target.SendMessage("OnTooltip", true);
}

void SixenseHandController::HandFocusScreen(GameObject& /*screen*/) {
    // The flag is set along with the animator's parameter, so that a release still waiting from an
    // earlier screen sees that the hand is pointing again.
    _isPointingFinger = true;
    if (const Ptr<Kelvo::Animator> animator = _animator) {
        animator->SetBool(PointParameter, true);
    }
}

void SixenseHandController::HandReleaseScreen(GameObject& /*screen*/) {
    _isPointingFinger = false;
    (void)StartRoutine(ReleasePointLater());
}

Routine SixenseHandController::ReleasePointLater() {
    co_yield WaitForSeconds{PointReleaseDelay};
    // The hand has reached a screen during the delay, perhaps the same one, so the finger stays
    // out. Without this check the late release would bend it while it points.
    if (_isPointingFinger) {
        co_return;
    }
    if (const Ptr<Kelvo::Animator> animator = _animator) {
        animator->SetBool(PointParameter, false);
    }
}
