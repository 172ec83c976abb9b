/*
 * Puts the player into the scene and passes on to the hands and the camera what its view model
 * asks for. Init subscribes to those requests and picks four settings, for camera, navigation,
 * hands and input, to which many of the queries simply delegate. Show makes the player object, the
 * camera and the hands root in that order, because later steps use what earlier ones made; Hide
 * parks the object far away for the next Show, and Destroy removes it. Requests to the hands pass
 * through a small queue, so that one raised in a fixed step begins in the frame's update.
 */
#include "views/scene/player/PlayerView.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlConvert.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/player/cameras/BaseCameraController.h"
#include "views/player/hands/IHandController.h"
#include "views/player/input/Crosshair.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/player/input/PouringModeController.h"
#include "views/player/settings/CameraSettings.h"
#include "views/player/settings/NavigationSettings.h"
#include "views/player/vr/IOVRCameraRig.h"
#include "views/player/vr/PlayerControllers.h"
#include "views/scene/elements/ElementExaminer.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/player/HandView.h"
#include "views/scene/scenes/SceneView.h"

namespace Zemra::Zarar::Views {

namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Model::HandType;
using ViewModels::Player;

namespace {

// Gives null as soon as one link is absent: no view model, no view, a view that is no
// ViewableView, or a view without an object. The hand requests pass that null on instead of
// failing here.
Ptr<GameObject> ObjectOfView(Ptr<ViewModels::Viewable> viewModel) {
    const Ptr<ViewableView> view = viewModel ? Cast<ViewableView>(viewModel->GetView()) : nullptr;
    return view ? view->GetGameObject() : nullptr;
}

/// The active object of that name in the loaded scenes.
Ptr<GameObject> FindActive(std::string_view name) {
    // An inactive object counts as not found, so the player does not take its start from a spawn
    // point that is switched off.
    const Ptr<GameObject> found = GameObject::Find(name);
    return found && found->IsActiveInHierarchy() ? found : nullptr;
}

} // namespace

// Null both without a player and while the player has no view of this class, so callers need one
// check for the two cases.
Ptr<PlayerView> PlayerView::Of(IEngine& engine) {
    const Ptr<Player> player = engine.GetPlayer();
    return player ? Cast<PlayerView>(player->GetView()) : nullptr;
}

// The handlers attached here reach the settings through _navigationSetting, which ChooseSettings
// makes last. That works because they look it up when a request comes and not when they are
// attached; a request must not come before Init has ended.
void PlayerView::Init(ViewModels::Player& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    ForwardHandRequests();
    ForwardCameraRequests();
    ChooseSettings();
}

ViewModels::Player& PlayerView::GetPlayerViewModel() const {
    return CastOrThrow<Player>(GetViewable());
}

// Turns the view model's events into calls on the HandView of the hand they name. The actions go
// through TakeUpInTheFrame and report their end through the callbacks handed along, while the one
// query is answered directly.
void PlayerView::ForwardHandRequests() {
    Player& player = GetPlayerViewModel();
    player.OnDropObject +=
        {this, [this](HandType hand, Ptr<ViewModels::Placeholder> target, bool isTrashing, Callback onDropped,
                      Callback onDone) {
             // Captured by value, since the request may run later in the frame, when the
             // parameters of this handler are gone. The hand's view is likewise looked up when the
             // request runs.
             TakeUpInTheFrame([=, this] {
                 // Stricter than ObjectOfView: a target whose view is no ElementView is passed on
                 // as null, as if there were no target.
                 const Ptr<ElementView> targetView = target ? Cast<ElementView>(target->GetView()) : nullptr;
                 GetHandView(hand).DropCurrentObject(targetView ? targetView->GetGameObject() : nullptr, isTrashing,
                                                     onDropped, onDone);
             });
         }};
    player.OnPickUpObject +=
        {this, [this](HandType hand, Ptr<ViewModels::Element> element, Callback onPickup, Callback onDone) {
             TakeUpInTheFrame([=, this] { GetHandView(hand).PickupObject(ObjectOfView(element), onPickup, onDone); });
         }};
    player.OnMoveToObject +=
        {this, [this](HandType hand, Ptr<ViewModels::Element> element, std::string stateName, float repeatCount,
                      Callback onDone) {
             TakeUpInTheFrame(
                 [=, this] { GetHandView(hand).MoveToObject(ObjectOfView(element), stateName, repeatCount, onDone); });
         }};
    player.OnReverseHand += {this, [this](HandType hand, Callback onReversed) {
                                 TakeUpInTheFrame([=, this] { GetHandView(hand).ReverseHand(onReversed); });
                             }};
    player.OnPourContent +=
        {this, [this](HandType hand, Ptr<ViewModels::Container> target, HandType targetHand, Callback onPour,
                      Callback onDone) {
             TakeUpInTheFrame([=, this] {
                 // Unknown means that no second hand takes part in the pour. It is sorted out
                 // before the lookup, because GetHandView throws for a hand that the player does
                 // not have.
                 const Ptr<HandView> targetHandView =
                     targetHand == HandType::Unknown ? nullptr : Ptr<HandView>(GetHandView(targetHand));
                 GetHandView(hand).PourContent(ObjectOfView(target), targetHandView, onPour, onDone);
             });
         }};
    player.OnPrepareToPourContent +=
        {this, [this](HandType hand, Ptr<ViewModels::Container> target, Callback onReady, Callback onDone) {
             TakeUpInTheFrame(
                 [=, this] { GetHandView(hand).PrepareToPourContent(ObjectOfView(target), onReady, onDone); });
         }};
    player.OnStreaking +=
        {this, [this](HandType hand, Ptr<ViewModels::Element> element, Vector3 pointer) {
             TakeUpInTheFrame([=, this] { GetHandView(hand).StartFollowingMouse(ObjectOfView(element), pointer); });
         }};
    player.OnCancelHandAnimation +=
        {this, [this](HandType hand, Callback onFinish) {
             TakeUpInTheFrame([=, this] { GetHandView(hand).CancelHandAnimation(onFinish); });
         }};
    player.OnReturnHand += {this, [this](HandType hand, std::string from, Callback onReturned) {
                                TakeUpInTheFrame([=, this] { GetHandView(hand).ReturnFrom(from, onReturned); });
                            }};
    // Not put through the queue, because the caller needs the text as the return value of this
    // very call.
    player.DescribeWayBackFromHere +=
        {this, [this](HandType hand) { return GetHandView(hand).DescribeWayBackFromHere(); }};
    // Undone in Destroy and not in Hide, so requests that wait when the player hides are still
    // taken up by the next update.
    Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::Update, {this, &PlayerView::TakeUpTheStepsRequests});
}

// A fixed step runs before the frame's update, so a tween that a request began there would take its first stretch in
// this frame, where the same request made by the learner's click takes it in the next; and the lab counts a move's
// time in its steps, from the step after the request either way.
void PlayerView::TakeUpInTheFrame(std::function<void()> request) {
    // Outside a fixed step a request normally runs at once. While older ones wait it joins the
    // queue too, to keep the order: a drop queued in a step and a pick-up asked for just after it,
    // before the update, still run as drop, then pick-up.
    if (!Kelvo::Time::IsInFixedStep() && _requestsOfTheStep.empty()) {
        request();
        return;
    }
    _requestsOfTheStep.push_back(std::move(request));
}

void PlayerView::TakeUpTheStepsRequests() {
    // A request may ask for another, which comes in its turn.
    for (std::size_t index = 0; index < _requestsOfTheStep.size(); ++index) {
        // A copy, because the request may append to the vector, which can move its elements while
        // the function is still running. The loop goes by index and reads the size anew for the
        // same reason.
        const std::function<void()> request = _requestsOfTheStep[index];
        request();
    }
    // Cleared after the loop and not along the way: as long as the queue is not empty,
    // TakeUpInTheFrame appends a request made by another request instead of running it in the
    // middle of that one.
    _requestsOfTheStep.clear();
}

// The camera controller is looked up anew in each handler that uses it, since it comes into being
// with PreparePlayer, after these handlers are attached. Until then the actions do nothing, and
// the queries answer false or no value.
void PlayerView::ForwardCameraRequests() {
    Player& player = GetPlayerViewModel();
    player.OnResetCamera +=
        {this, [this] {
             if (const Ptr<Helpers::OVR::CameraControl::BaseCameraController> controller = GetCameraController()) {
                 controller->ResetCameraAngles();
             }
         }};
    player.OnRotateCamera += {this, &PlayerView::OnRotateCamera};
    player.IsViewTurningBack += {this, [this] {
                                     const Ptr<Helpers::OVR::CameraControl::BaseCameraController> controller =
                                         GetCameraController();
                                     return controller && controller->IsRotatingCamera();
                                 }};
    // The position goes straight to the object as a place in the world; the view model's current
    // position is not written here but in RefreshPositionAndLookingAngle.
    player.OnPlayerMove += {this, [this](Vector3 position) {
                                if (const Ptr<GameObject> object = GetGameObject()) {
                                    object->GetTransform().SetPosition(position);
                                }
                            }};
    player.OnPlayerRotated += {this, &PlayerView::OnPlayerRotated};
    player.DescribeHandsFrame += {this, &PlayerView::DescribeHandsFrame};
    player.OnRemakeInHandsFrame += {this, &PlayerView::RemakeInHandsFrame};
    player.LookBeingDragged +=
        {this, [this]() -> std::optional<Kelvo::Vector2> {
             const Ptr<Helpers::OVR::CameraControl::BaseCameraController> controller = GetCameraController();
             const std::optional<Vector3> look = controller ? controller->GetLookBeingDragged() : std::nullopt;
             // The controller's look has three angles, of which the view model gets the first two;
             // the third is left out.
             return look ? std::optional(Kelvo::Vector2{look->x, look->y}) : std::nullopt;
         }};
    player.FieldOfViewZoomed += {this, [this]() -> std::optional<float> {
                                     const Ptr<Helpers::OVR::CameraControl::BaseCameraController> controller =
                                         GetCameraController();
                                     return controller ? controller->GetFieldOfViewZoomed() : std::nullopt;
                                 }};
    player.OnRestoreFieldOfView +=
        {this, [this](float fieldOfView) {
             if (const Ptr<Helpers::OVR::CameraControl::BaseCameraController> controller = GetCameraController()) {
                 controller->RestoreFieldOfView(fieldOfView);
             }
         }};
    using CameraTurn = Helpers::OVR::CameraControl::BaseCameraController::Turn;
    player.TurnUnderWay +=
        {this, [this]() -> std::optional<ViewModels::Player::ViewTurn> {
             const Ptr<Helpers::OVR::CameraControl::BaseCameraController> controller = GetCameraController();
             const std::optional<CameraTurn> turn = controller ? controller->GetTurnUnderWay() : std::nullopt;
             if (!turn) {
                 return std::nullopt;
             }
             // Copied field by field between two types of the same shape, so that the view model
             // need not know the camera controller's. OnTakeUpTurn below makes the same copy the
             // other way round, so a field added to one type has to be added in both places.
             return ViewModels::Player::ViewTurn{
                 .From = turn->From, .To = turn->To, .Duration = turn->Duration, .Seconds = turn->Seconds};
         }};
    player.OnTakeUpFlight +=
        {this, [this](const ViewModels::Player::ViewFlight& flight) {
             // The flight names its element by id, so it has to be looked up first. If there is no
             // such element, or it has no ElementView, the flight is dropped without a message.
             const Ptr<ViewModels::Element> element =
                 Cast<ViewModels::Element>(GetEngineRoot().GetLookup()->Find(flight.ElementId));
             const Ptr<ElementView> view = element ? Cast<ElementView>(element->GetView()) : nullptr;
             if (view) {
                 view->GetExaminer().TakeUpFlight(
                     {.IsHome = flight.IsHome, .Seconds = flight.Seconds, .From = {flight.From, flight.FromAngles}});
             }
         }};
    player.OnTakeUpTurn +=
        {this, [this](const ViewModels::Player::ViewTurn& turn) {
             if (const Ptr<Helpers::OVR::CameraControl::BaseCameraController> controller = GetCameraController()) {
                 controller->TakeUpTurn(
                     {.From = turn.From, .To = turn.To, .Duration = turn.Duration, .Seconds = turn.Seconds});
             }
         }};
}

// The hands' frame: where the view holds the hands under the learner, which follows the look.

std::string PlayerView::DescribeHandsFrame() const {
    // The text is seven numbers with single spaces between them: the local position x, y, z and
    // the local rotation x, y, z, w. A frame one unit up and not turned gives "0 1 0 0 0 0 1".
    // PoseOf reads them back in this order, so the two must change together. Without hands the
    // text is empty.
    const Ptr<GameObject> hands = _handsRoot;
    if (!hands) {
        return {};
    }
    const Kelvo::Transform& frame = hands->GetTransform();
    const Vector3 position = frame.GetLocalPosition();
    const Kelvo::Quaternion rotation = frame.GetLocalRotation();
    std::string text;
    for (const float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w}) {
        text += (text.empty() ? "" : " ") + Kit::XmlConvert::ToString(value);
    }
    return text;
}

// Runs `remake` once in either case: with the frame put back to the saved pose where that can be
// done, otherwise from the frame as it is. The move must be set going within the call, because the
// frame returns to its present pose right after it.
void PlayerView::RemakeInHandsFrame(const std::string& frameText, const Callback& remake) {
    const Ptr<GameObject> hands = _handsRoot;
    const std::optional<std::pair<Vector3, Kelvo::Quaternion>> pose = PoseOf(frameText);
    if (!hands || !pose) {
        // The warning is for a text that cannot be read, which includes an empty one. Without a
        // hands root there is no frame to put back, and the move is made again without a word.
        if (hands) {
            DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                    Format("The hands' frame '{0}' of a saved move is no place and turn; the move is "
                                           "made again from where the view holds the hands now.",
                                           frameText));
        }
        remake();
        return;
    }
    // A move works out where it goes as it begins, and from then on goes on its own; the frame is put back at once.
    // A hand held where it stands in the room, as at a focused element's hand placement, stood there as the move set
    // out too, wherever the frame was: it is held there again in the frame as it was, or the move would set out from
    // where the frame carried it.
    Kelvo::Transform& frame = hands->GetTransform();
    // Kept before the frame is touched, so that the learner's present view of the hands can be
    // restored exactly.
    const Vector3 position = frame.GetLocalPosition();
    const Kelvo::Quaternion rotation = frame.GetLocalRotation();
    frame.SetLocalPosition(pose->first);
    frame.SetLocalRotation(pose->second);
    std::vector<Ptr<Interfaces::IHandController>> held;
    // Asked after the frame has been moved, so that a hand held in the room takes its place there
    // relative to the saved frame. Those that answer true are noted, because moving the frame back
    // would carry them along and they have to be held once more.
    for (const Weak<HandView>& view : GetHandViews()) {
        if (const Ptr<Interfaces::IHandController> controller = view ? view->GetHandController() : nullptr;
            controller && controller->HoldInTheRoom()) {
            held.push_back(controller);
        }
    }
    remake();
    frame.SetLocalPosition(position);
    frame.SetLocalRotation(rotation);
    // One that set out in `remake` has left its place, and goes where its move has it.
    for (const Ptr<Interfaces::IHandController> controller : held) {
        controller->HoldInTheRoom();
    }
}

// Reads what DescribeHandsFrame wrote and gives no value for anything that is not a whole pose, so
// that the caller has one check for a wrong count, a word that is no number, a number out of range
// and a rotation that is none.
std::optional<std::pair<Vector3, Kelvo::Quaternion>> PlayerView::PoseOf(const std::string& text) {
    // Empty words are left out, so doubled or trailing spaces do not spoil the count of seven.
    const std::vector<std::string> words = Text::Split(text, ' ', Text::SplitOptions::RemoveEmpty);
    if (words.size() != 7) {
        return std::nullopt;
    }
    std::array<float, 7> v{};
    try {
        for (std::size_t index = 0; index < v.size(); ++index) {
            v.at(index) = Kit::XmlConvert::ToFloat(words[index]);
        }
    } catch (const FormatException&) {
        return std::nullopt;
    } catch (const OverflowException&) {
        return std::nullopt;
    }
    const Kelvo::Quaternion rotation{v[3], v[4], v[5], v[6]};
    // A quaternion is a rotation when its length is 1. The tolerance of 0.001 lets rounded numbers
    // through: 0 0.7071 0 0.7071 has a length of about 0.99999 and passes, while 0 0 0 2 is off by
    // 1 and is refused.
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // The check for finite numbers is needed beside the length: with a NaN in the rotation the
    // length is NaN too, and a comparison with NaN is false, so the second condition alone would
    // let it pass. It also covers the position, which the length does not look at.
    if (!std::ranges::all_of(v, [](float value) { return std::isfinite(value); }) || std::abs(length - 1) > 1e-3f) {
        return std::nullopt;
    }
    return std::pair{Vector3{v[0], v[1], v[2]}, rotation};
}

// The methods below use the four settings without a null check, so each branch has to leave one in
// place, and this has to run before they are called.
void PlayerView::ChooseSettings() {
    const Interfaces::ISetup& setup = *GetEngine().GetSetup();
    using Model::Enums::CameraModes;
    using Model::Enums::NavigationModes;
    // Only screens have a camera setting of their own; headsets and stereo displays share one.
    if (setup.GetCameraMode() == CameraModes::Standard) {
        _cameraSetting = Make<PlayerSetting::StandardCameraSetting>(*this);
    } else {
        _cameraSetting = Make<PlayerSetting::HeadsetCameraSetting>(*this);
    }
    switch (setup.GetNavigationMode()) {
    case NavigationModes::Walking:
        _navigationSetting = Make<PlayerSetting::WalkingNavigationSetting>(*this);
        break;
    case NavigationModes::Pointing:
        _navigationSetting = Make<PlayerSetting::PointingNavigationSetting>(*this);
        break;
    case NavigationModes::Classic:
    // A mode without a case of its own falls back to classic navigation, so _navigationSetting is
    // set whatever the setup says.
    default:
        _navigationSetting = Make<PlayerSetting::ClassicNavigationSetting>(*this);
        break;
    }
    _handSetting = Make<PlayerSetting::HandSetting>(*this);
    _inputSetting = Make<PlayerSetting::MouseInputSetting>(*this);
}

// Queries

Ptr<Kelvo::Camera> PlayerView::GetCamera() const {
    // Null until the camera setting has its main camera, so callers have to check. That lets
    // PlayerView be asked for its camera before it is shown.
    return _cameraSetting->IsMainCameraInitialized() ? _cameraSetting->GetCamera() : nullptr;
}

Interfaces::ICameraSetting& PlayerView::GetCameraSetting() const {
    return *_cameraSetting;
}

Ptr<Helpers::OVR::CameraControl::BaseCameraController> PlayerView::GetCameraController() const {
    return _navigationSetting->GetCameraController();
}

// Falls back to zero angles while there is no controller, unlike GetOnCameraAnimating, which has
// no event to hand out then.
Vector3 PlayerView::GetDefaultCameraAngle() const {
    const auto controller = GetCameraController();
    return controller ? controller->DefaultCameraAngles : Vector3::Zero;
}

Event<Kelvo::Camera&>& PlayerView::GetOnCameraAnimating() const {
    const auto controller = GetCameraController();
    if (!controller) {
        // The event is returned by reference and belongs to the controller, so without one there
        // is nothing to return. Callers subscribe after the player has been shown.
        throw ElementException(this, "The player has no camera controller before it is shown");
    }
    return controller->OnCameraAnimating;
}

// Gives the camera object of the scene's own view, not the player's, and throws when no scene is
// current or the scene has no SceneView.
GameObject& PlayerView::GetSceneMainCamera() const {
    const auto scenes = GetEngine().GetScenes();
    const Ptr<ViewModels::Scene> scene = scenes ? scenes->GetCurrentScene() : nullptr;
    const Ptr<SceneView> view = scene ? Cast<SceneView>(scene->GetView()) : nullptr;
    if (!view) {
        throw ElementException(this, "There is no current scene to take a camera from");
    }
    return view->GetMainCamera();
}

Vector3 PlayerView::GetPlayerEyeWorldPosition() const {
    return _cameraSetting->GetPlayerEyeWorldPosition();
}

// Several conditions have to hold together: the player allows free look, the tablet is not
// enlarged, nothing is being dragged, and the focused element allows free look in its hierarchy.
bool PlayerView::IsFreeLookAllowed() const {
    const Player& player = GetPlayerViewModel();
    if (!player.IsFreeLook()) {
        return false;
    }
    const Ptr<ViewModels::Hand> kivtabHand = player.GetHandHoldingKivtab();
    if (kivtabHand && kivtabHand->IsKivtabEnlarged()) {
        return false;
    }
    const auto focusManager = GetEngine().GetFocusManager();
    const Ptr<ViewModels::Element> focused =
        focusManager ? Cast<ViewModels::Element>(focusManager->GetFocusedObject()) : nullptr;
    // Having nothing focused, or something that is no Element, also means no: the permission comes
    // from the focused element.
    if (!focused || !focused->IsFreeLookInHierarchy()) {
        return false;
    }
    return !player.GetDraggingItem();
}

void PlayerView::AttachToCamera(Kelvo::Camera& camera) {
    _cameraSetting->AttachPlayerToAnotherCamera(camera);
}

void PlayerView::DetachFromCamera() {
    _cameraSetting->DetachPlayerFromAnotherCamera();
}

float PlayerView::GetClickDistance() const {
    return _navigationSetting->GetClickDistance();
}

Ptr<Dependencies::OVR::Scripts::Crosshair> PlayerView::GetCrosshair() const {
    return _navigationSetting->GetCrosshair();
}

bool PlayerView::IsCrosshairAllowed() const {
    return _inputSetting->IsCrosshairAllowed();
}

Kelvo::Vector2 PlayerView::GetInputPosition() const {
    return _navigationSetting->GetInputPosition();
}

void PlayerView::EnableInput(bool isEnabled) {
    _inputSetting->EnableInput(isEnabled);
}

void PlayerView::SetupScreen(ScreenView& screenView) {
    _navigationSetting->SetupScreen(screenView);
}

// Hands

const std::vector<Weak<HandView>>& PlayerView::GetHandViews() {
    // Built on the first call and reused from then on. A hand that has no HandView at that moment
    // is kept as an empty weak entry, and a view may also go away later, so those who go through
    // the list test each entry before use.
    if (!_handViews) {
        std::vector<Weak<HandView>> views;
        if (const auto hands = GetPlayerViewModel().GetHands()) {
            for (const Ptr<ViewModels::Hand> hand : *hands) {
                views.emplace_back(Cast<HandView>(hand->GetView()));
            }
        }
        _handViews = std::move(views);
    }
    return *_handViews;
}

// Looks the view up afresh and throws if the hand or its view is absent. It suits requests that
// name a hand which has to be there; GetHandViews suits going through the hands with gaps allowed.
HandView& PlayerView::GetHandView(Model::HandType handType) const {
    const Ptr<ViewModels::Hand> hand = GetPlayerViewModel().GetHandByType(handType);
    if (!hand) {
        throw ElementException(this, "Failed to find hand ViewModel of type '{0}'", handType);
    }
    const Ptr<HandView> view = Cast<HandView>(hand->GetView());
    if (!view) {
        throw ElementException(this, "Failed to find hand View of type '{0}'", handType);
    }
    return *view;
}

bool PlayerView::IsTriggerPressed() {
    for (const Weak<HandView>& view : GetHandViews()) {
        // A hand's controller is null until the hand is shown, hence the check in the middle.
        if (view && view->GetHandController() && view->GetHandController()->IsTriggerPressed()) {
            return true;
        }
    }
    return false;
}

// Not the opposite of IsTriggerPressed: each method is content with one hand. With one controller
// reporting pressed and the other unpressed, both return true; without controllers, both return
// false.
bool PlayerView::IsTriggerUnpressed() {
    for (const Weak<HandView>& view : GetHandViews()) {
        if (view && view->GetHandController() && view->GetHandController()->IsTriggerUnpressed()) {
            return true;
        }
    }
    return false;
}

void PlayerView::AlignFollowForwardDirection(IOVRCameraRig& cameraRig, Vector3 eulerAngles) {
    const Ptr<GameObject> player = GetGameObject();
    const Ptr<Kelvo::Transform> handsParent = _handsRoot ? _handsRoot->GetTransform().GetParent() : nullptr;
    if (!player || !handsParent) {
        return;
    }
    const Vector3 rig = cameraRig.GetRigObject().GetTransform().GetPosition();
    // The parent of the hands goes under the rig but keeps to the player's height. With the rig at
    // (2, 1.7, 5) and the player at height 0, it is put at (2, 0, 5), so the height of the head
    // does not lift the hands.
    handsParent->SetPosition({rig.x, player->GetTransform().GetPosition().y, rig.z});
    handsParent->SetEulerAngles(eulerAngles);
    // Hangs the hands' parent beside the player instead of below it, so that turning or moving the
    // player object no longer carries the hands along.
    handsParent->SetParent(player->GetTransform().GetParent(), true);
}

// Pose

Vector3 PlayerView::GetSpawnPosition() const {
    // The spawn point is looked up in PreparePlayer; before that, or in a scene without one, the
    // player starts at this fixed place with zero angles.
    return _playerSpawn ? _playerSpawn->GetTransform().GetPosition() : Vector3{-3, 0, 3};
}

Vector3 PlayerView::GetSpawnEulerAngles() const {
    return _playerSpawn ? _playerSpawn->GetTransform().GetLocalEulerAngles() : Vector3::Zero;
}

// Carries the pose from the scene to the view model. Without an object or a camera the matching
// value in the view model stays as it was.
void PlayerView::RefreshPositionAndLookingAngle() {
    if (const Ptr<GameObject> object = GetGameObject()) {
        GetPlayerViewModel().SetCurrentPosition(
            Helpers::Extensions::JvdModelExtensions::ToModelVector3(object->GetTransform().GetPosition()));
    }
    if (const Ptr<Kelvo::Camera> camera = GetCamera()) {
        UpdateCurrentLookAngle(camera->GetTransform().GetEulerAngles());
    }
}

void PlayerView::UpdateCurrentLookAngle(Vector3 rotation) {
    Player& player = GetPlayerViewModel();
    // A copy is changed and set back as a whole, so that the view model learns of the new angle
    // through its setter. The turn about z is left out.
    Model::Vector2 angle = player.GetCurrentLookAngle();
    angle.X = rotation.x;
    angle.Y = rotation.y;
    player.SetCurrentLookAngle(angle);
}

// Life cycle

void PlayerView::Show() {
    DebugHelper::Log(LogCategory::General, "Show Player View");
    ViewableView::Show();
    Player& player = GetPlayerViewModel();
    // Made on the first show and kept for the later ones.
    if (!_pouringModeController) {
        _pouringModeController = Make<Helpers::PouringModeController>(*this);
    }
    player.AddHandler(Player::IsMainCameraEnabledProperty, {this, &PlayerView::OnIsMainCameraEnabledChanged});
    player.OnFadeMainCamera += {this, &PlayerView::OnFadeMainCamera};
    // Has no counterpart in Hide, since the handler takes itself off once the scene starts
    // showing.
    player.RegisterOnSceneStartsShowing({this, &PlayerView::OnSceneStartsShowing});
    // The order matters: PreparePlayer sets up the camera and its controller, PrepareHands gives
    // that controller the hands root, AttachHands throws without that root, and PrepareEventCamera
    // puts its component on the camera.
    PreparePlayer();
    PrepareHands();
    AttachHands();
    PrepareEventCamera();
    _cameraSetting->SetPlayerHeight(_cameraSetting->GetDefaultPlayerHeight());
    _cameraSetting->Show();
    _navigationSetting->Show();
    _handSetting->Show();
    _inputSetting->Show();
    // Called by hand because the handler added above hears of later changes and not of the value
    // as it stands now. OnPouringModeChanged is called below for the same reason.
    OnIsMainCameraEnabledChanged();
    if (const Ptr<Core::PouringManager> pouring = Cast<Core::PouringManager>(GetEngine().GetPouringManager())) {
        pouring->AddHandler(Core::PouringManager::IsPouringModeActiveProperty,
                            {this, &PlayerView::OnPouringModeChanged});
    }
    OnPouringModeChanged();
    // Set after the steps above, so that the flag does not announce a player whose camera or hands
    // are still being made.
    _isPlayerShown = true;
}

void PlayerView::PreparePlayer() {
    // Hide keeps the object, so a later show finds it again and just moves it under the current
    // scene.
    if (!GetGameObject()) {
        SetGameObject(_navigationSetting->InstantiatePlayerGameObject());
    }
    GameObject& player = *GetGameObject();
    const auto scenes = GetEngine().GetScenes();
    const Ptr<GameObject> sceneObject = ObjectOfView(scenes ? scenes->GetCurrentScene() : nullptr);
    if (sceneObject) {
        player.GetTransform().SetParent(sceneObject->GetTransform(), true);
    }
    // Looked up on each show, because the current scene may be another than last time and may have
    // its own spawn point or none.
    _playerSpawn = FindActive("PlayerSpawn");
    // Must come before the next line, which hands the controller made here to the camera setting.
    _navigationSetting->InitializeCameraController();
    _cameraSetting->SetupSceneCamera(_navigationSetting->GetCameraController());
}

void PlayerView::PrepareHands() {
    // The hands outlast Hide, so a later show skips the set-up, including the switching on of
    // input, and goes on to AttachHands.
    if (_handsRoot) {
        return;
    }
    GameObject& hands = _handSetting->InstantiateHandGameObject();
    hands.SetName("HandsRoot");
    _handsRoot = hands;
    if (const auto controller = GetCameraController()) {
        controller->HandsRoot = hands.GetTransform();
    }
    _inputSetting->SetupHandsGameObject(hands);
    EnableInput(true);
}

void PlayerView::AttachHands() {
    const Ptr<GameObject> parent = _cameraSetting->GetPlayerHandsRootParent();
    if (!parent) {
        throw ElementException(this, "Failed to attach hands to player because player's hand container (hand root) "
                                     "GameObject was not found.");
    }
    if (!_handsRoot) {
        throw ElementException(
            this, "Failed to attach hands to Player because HandsRoot is not ready, please call PrepareHands "
                  "first");
    }
    // The local pose is reset, so the hands stand exactly where the camera setting's parent is,
    // whatever place they had before.
    KelvoExtensions::SetParentAndResetTransform(*_handsRoot, *parent);
}

// Replaces the component that turns pointer input into events on the player's camera with one of
// the type that the camera setting asks for. It runs on each show, so it has to cope with the
// component that an earlier run left behind.
void PlayerView::PrepareEventCamera() {
    const Ptr<Kelvo::Camera> camera = _cameraSetting->GetCamera();
    if (!camera) {
        return;
    }
    GameObject& object = camera->GetGameObject();
    int mask = Kelvo::Layers::AllMask;
    if (const Ptr<Components::ExtendedUICamera> previous = object.GetComponent<Components::ExtendedUICamera>()) {
        // The old component's mask is taken over before it goes, to keep the layers it was set up
        // with. It is destroyed immediately so that the camera does not carry two of them when the
        // new one is added.
        mask = previous->EventReceiverMask;
        previous->DestroyImmediate();
    }
    auto& eventCamera =
        CastOrThrow<Components::ExtendedUICamera>(object.AddComponent(_cameraSetting->GetUICameraType()));
    _eventCamera = eventCamera;
    // Each term clears one layer's bit and leaves the rest. If the two layers had bits 1 and 2, a
    // mask of 1111 in binary would become 1001.
    eventCamera.EventReceiverMask = mask & ~Kelvo::Layers::MaskOf(Kelvo::Layers::IgnoreRaycast) &
                                    ~Kelvo::Layers::MaskOf(Kelvo::Layers::CursorCollider);
    eventCamera.EventType = Kelvo::CameraEventType::World;
    const bool isVr = GetEngine().GetSetup()->IsOVRMode();
    eventCamera.TooltipDelay = isVr ? 0 : 0.3f;
    const Ptr<Kelvo::UICamera> handler = Kelvo::UICamera::GetEventHandler();
    if (const Ptr<Components::ExtendedUICamera> extended = Cast<Components::ExtendedUICamera>(handler)) {
        // Removed before it is added, so that showing the player again does not make one click
        // call the handler twice.
        extended->OnClick -= {this, &PlayerView::LeaveExaminationUnlessOn};
        extended->OnClick += {this, &PlayerView::LeaveExaminationUnlessOn};
    }
    if (handler) {
        const Kelvo::RuntimePlatform platform = Kelvo::Application::GetPlatform();
        const bool isHandheld =
            platform == Kelvo::RuntimePlatform::Android || platform == Kelvo::RuntimePlatform::IPhonePlayer;
        // A phone or tablet counts as a touch device unless it runs in a headset, where input is
        // taken as a mouse. One of the two switches is turned on here; the other is left as it is.
        if (!isHandheld || isVr) {
            handler->UseMouse = true;
        } else {
            handler->UseTouch = true;
        }
    }
}

void PlayerView::Hide() {
    if (const Ptr<Core::PouringManager> pouring = Cast<Core::PouringManager>(GetEngine().GetPouringManager())) {
        pouring->RemoveHandler(Core::PouringManager::IsPouringModeActiveProperty,
                               {this, &PlayerView::OnPouringModeChanged});
    }
    if (const Ptr<GameObject> player = GetGameObject()) {
        // Taken out of the scene's object and kept across scene loads, so that the player does not
        // go when that scene is unloaded. The far position keeps it out of the way until
        // PreparePlayer uses it again.
        player->GetTransform().SetParent(nullptr, true);
        player->KeepAcrossSceneLoads();
        player->GetTransform().SetPosition({10000, 10000, 10000});
    }
    // Done before the camera setting hides, while the main camera can still be asked for.
    RemoveImageEffects();
    ViewableView::Hide();
    _navigationSetting->Hide();
    _cameraSetting->Hide();
    _handSetting->Hide();
    _inputSetting->Hide();
    Player& player = GetPlayerViewModel();
    player.RemoveHandler(Player::IsMainCameraEnabledProperty, {this, &PlayerView::OnIsMainCameraEnabledChanged});
    player.OnFadeMainCamera -= {this, &PlayerView::OnFadeMainCamera};
    _isPlayerShown = false;
}

void PlayerView::RemoveImageEffects() const {
    const Ptr<Kelvo::Camera> camera = _cameraSetting->IsMainCameraInitialized() ? _cameraSetting->GetCamera() : nullptr;
    if (!camera) {
        return;
    }
    // Includes inactive objects, so that an effect which is switched off goes too. The components
    // are gathered before the loop destroys them one by one.
    for (const Ptr<Kelvo::Component> component :
         camera->GetGameObject().GetComponentsInChildren<Kelvo::Component>(true)) {
        if (Cast<Kelvo::IImageEffect>(component)) {
            component->DestroyImmediate();
        }
    }
}

void PlayerView::Destroy() {
    Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::Update, {this, &PlayerView::TakeUpTheStepsRequests});
    // Requests still waiting are dropped unrun, and so their callbacks do not come.
    _requestsOfTheStep.clear();
    if (const Ptr<GameObject> object = GetGameObject()) {
        object->Destroy();
    }
}

// Handlers

void PlayerView::OnSceneStartsShowing(ViewModels::Scene& /*scene*/) {
    _cameraSetting->SetupAudioListener();
    RefreshPositionAndLookingAngle();
    GetPlayerViewModel().UnregisterOnSceneStartsShowing({this, &PlayerView::OnSceneStartsShowing});
}

void PlayerView::OnIsMainCameraEnabledChanged() {
    // Either reason keeps the camera on. With the view model's flag off, DrawOverMedia(true)
    // switches it on and DrawOverMedia(false) switches it off again; with the flag on, drawing
    // over media changes nothing.
    _cameraSetting->EnableMainCamera(GetPlayerViewModel().IsMainCameraEnabled() || _isDrawingOverMedia);
}

void PlayerView::DrawOverMedia(bool isDrawingOverMedia) {
    _isDrawingOverMedia = isDrawingOverMedia;
    OnIsMainCameraEnabledChanged();
}

void PlayerView::OnFadeMainCamera(bool isFadeIn, const Callback& onComplete) {
    _cameraSetting->FadeMainCamera(isFadeIn, onComplete);
}

void PlayerView::OnPouringModeChanged() {
    const auto pouring = GetEngine().GetPouringManager();
    // Without a pouring manager this counts as not pouring, so the event camera, the crosshair and
    // walking are released.
    const bool isPouring = pouring && pouring->IsPouringModeActive();
    if (_eventCamera) {
        _eventCamera->SetEnabled(!isPouring);
    }
    // Amid a pour a drag tilts the held vessel: with a crosshair that follows the mouse, the same drag would also
    // carry the crosshair to the screen's edge and turn the view away from the pour. Nor does the learner walk away
    // from it, with the hand left over the vessel poured into.
    if (const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = GetCrosshair()) {
        crosshair->HoldStill(isPouring);
    }
    // Looked for on the player object, and passed over where that object has no such component.
    if (const Ptr<OVRPlayerController> walker =
            GetGameObject() ? GetGameObject()->GetComponent<OVRPlayerController>() : nullptr) {
        walker->SetEnabled(!isPouring);
    }
}

void PlayerView::OnRotateCamera(Vector3 angles) {
    // The first request uses up the subscription made in ForwardCameraRequests, even where the
    // check of the focus below leaves the view as it is.
    GetPlayerViewModel().OnRotateCamera -= {this, &PlayerView::OnRotateCamera};
    const auto focusManager = GetEngine().GetFocusManager();
    const Ptr<ViewModels::Element> focused =
        focusManager ? Cast<ViewModels::Element>(focusManager->GetFocusedObject()) : nullptr;
    if (focused && focused->IsFreeLookInHierarchy() && angles != Vector3::Zero) {
        if (const auto controller = GetCameraController()) {
            controller->RotateCamera(angles);
        }
    }
}

void PlayerView::OnPlayerRotated(Kelvo::Vector2 angle) {
    if (const Ptr<Kelvo::Camera> camera = GetCamera()) {
        // The reverse of UpdateCurrentLookAngle: x and y come from the view model, and the view is
        // held level with a z of 0.
        camera->GetTransform().SetEulerAngles({angle.x, angle.y, 0});
    }
}

// Ends the close look at an examined element when the learner clicks on something that belongs to
// another one. Each early return leaves the examination going.
void PlayerView::LeaveExaminationUnlessOn(Ptr<GameObject> clicked) {
    const auto focusManager = GetEngine().GetFocusManager();
    const Ptr<ViewModels::Focusable> focused = focusManager ? focusManager->GetFocusedObject() : nullptr;
    if (!focused || !focused->IsExaminable() || !clicked) {
        return;
    }
    const Ptr<ElementView> focusedView = Cast<ElementView>(focused->GetView());
    // A click on the examined element's own mesh is part of examining it.
    if (!focusedView || clicked == focusedView->GetMeshGameObject()) {
        return;
    }
    // The clicked object may be a small part deep in the tree, so the element it belongs to is
    // found through the nearest data context at or above it.
    const Ptr<Helpers::Ploma::WexaRootContext> context =
        clicked->GetComponentInParent<Helpers::Ploma::WexaRootContext>(true);
    const Ptr<ViewModels::Focusable> target =
        context ? Cast<ViewModels::Focusable>(context->GetDataContext()) : nullptr;
    // Something clicked that stands for no focusable view model, such as plain scenery, does not
    // end the examination.
    if (!target) {
        return;
    }
    // Parts of the examined element count as the element itself. While a rack is examined, a click
    // on a tube that has the rack as its parent stays in the examination, and a click on a bottle
    // elsewhere zooms out.
    if (target != focused && !focused->IsParentOf(target)) {
        GetEngine().ZoomOut(true);
    }
}

} // namespace Zemra::Zarar::Views
