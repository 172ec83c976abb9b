/*
 * Places the player in the scene, gives it a camera controller and a pointer, and turns focus
 * changes into camera moves. Showing sets the spawn pose, prepares a crosshair where the mode
 * calls for one, and then lets the concrete setting pick its controller, which the later steps
 * rely on. In classic navigation the focus manager then drives the camera: its two callbacks
 * choose between moving, examining, ending an examination and turning, and pass the completion
 * callback along so that it runs when the step is over. Walking and pointing build the player from
 * a template instead, and walking reports the player's position back to the view model. Hiding
 * takes the crosshair off the scene's camera, which is only borrowed.
 */
#include "views/player/settings/NavigationSettings.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "platform/assets/Resources.h"
#include "platform/headset/Headset.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/player/cameras/FreeLookCameraController.h"
#include "views/player/input/Crosshair.h"
#include "views/player/relative/DisableAtFarDistance.h"
#include "views/player/relative/ScaleRelativeToCamera.h"
#include "views/player/settings/IPlayerSetting.h"
#include "views/player/vr/IOVRCameraRig.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/elements/ElementExaminer.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/player/PlayerView.h"
#include "views/scene/scenes/SceneView.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views::PlayerSetting {

namespace {

constexpr std::string_view PlayerTemplate = "Prefabs/OVRPlayerController";
constexpr float PouringLookTime = 0.25f;

using Helpers::OVR::CameraControl::ClassicCameraController;
using Helpers::OVR::CameraControl::FreeLookCameraController;
using Helpers::OVR::CameraControl::WalkingCameraController;

// Each call gives a new instance and leaves the loaded original as it was, so callers may alter
// what they get. A missing resource throws, so the result needs no check.
Kelvo::GameObject& InstantiatePlayerTemplate() {
    const Ptr<Kelvo::GameObject> original = Kelvo::Resources::Load<Kelvo::GameObject>(PlayerTemplate);
    if (!original) {
        throw PlatformException("The player template '{0}' is missing.", PlayerTemplate);
    }
    return original->Instantiate();
}

// Null in gives null out, so callers can chain it with a lookup that may fail and test once at the
// end.
Ptr<FocusableView> ViewOf(Ptr<ViewModels::Focusable> focusable) {
    return focusable ? Cast<FocusableView>(focusable->GetView()) : nullptr;
}

// A null focusable counts as not examinable, which lets callers pass a previous focus that may not
// exist.
bool IsExaminable(Ptr<ViewModels::Focusable> focusable) {
    return focusable && focusable->IsExaminable();
}

/// What a place shows on its screens, its readings: the objects of the elements below it that carry a screen.
void AddReadings(const ViewModels::Element& element, std::vector<Ptr<Kelvo::GameObject>>& readings) {
    // The child list may be null, which the loop condition treats like an empty one. The element
    // passed in is not itself added, only what lies below it.
    const auto children = element.GetElements();
    for (int index = 0; children && index < children->GetCount(); ++index) {
        const Ptr<ViewModels::Element> child = children->GetItem(index);
        // Skipping a hidden child skips its whole subtree too, because the recursive call below is
        // not reached for it.
        if (!child || !child->IsVisibleInHierarchy()) {
            continue;
        }
        const auto view = Cast<ViewableView>(child->GetView());
        if (!child->GetUIScreens().empty() && view && view->GetGameObject()) {
            readings.push_back(view->GetGameObject());
        }
        // Recursing whether or not the child was added finds screens at any depth. Parents come
        // before their children: if A has a screen and holds B, which has one too, the list is A,
        // B.
        AddReadings(*child, readings);
    }
}
// A place that is not an element, such as a scene, gives an empty list.
std::vector<Ptr<Kelvo::GameObject>> ReadingsOf(Ptr<ViewModels::Focusable> place) {
    std::vector<Ptr<Kelvo::GameObject>> readings;
    if (const auto element = Cast<ViewModels::Element>(place)) {
        AddReadings(*element, readings);
    }
    return readings;
}

} // namespace

// What all navigation settings share

void BaseNavigationSetting::Show() {
    // Runs on each showing, so a player that has moved meanwhile is put back at the spawn pose.
    // The position is set in world space, the angles relative to the parent.
    PlayerView& playerView = GetPlayerView();
    Kelvo::Transform& player = GetPlayerObject().GetTransform();
    player.SetPosition(playerView.GetSpawnPosition());
    player.SetLocalEulerAngles(playerView.GetSpawnEulerAngles());

    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    // Outside walking and headset modes, or when the view forbids it, this step makes no
    // crosshair, and the mouse cursor serves as pointer.
    if (setup && (setup->IsWalkingMode() || setup->IsOVRMode()) && playerView.IsCrosshairAllowed()) {
        PrepareCrosshair();
        Kelvo::Camera& eye = *playerView.GetCameraSetting().GetCamera();
        // Attaching is repeated on each showing, although the crosshair is made only once, because
        // hiding takes it off the camera again.
        _crosshair->AttachCrosshair(eye);
        // A headset's eyes draw it each for itself; on a screen one camera of its own draws it over all the rest.
        if (!setup->IsOVRMode()) {
            _crosshair->DrawOverEverything(eye);
        }
    }
    // The flag keeps repeated showings from adding the handler again. Hiding neither resets the
    // flag nor removes the handler.
    if (!_isFollowingCursor) {
        _isFollowingCursor = true;
        playerView.GetPlayerViewModel().AddHandler(ViewModels::Player::IsCursorVisibleProperty,
                                                   {this, &BaseNavigationSetting::UpdateCursorVisibility});
    }
    // The handler runs on changes, so the value that holds right now has to be applied by hand.
    UpdateCursorVisibility();
    InitializeCameraController();
    if (_crosshair) {
        _crosshair->Show();
    }
}

// Makes the crosshair on the first call and keeps it; later calls return at once, so the size and
// display flags read here are those of the first showing.
void BaseNavigationSetting::PrepareCrosshair() {
    if (_crosshair) {
        return;
    }
    Interfaces::ICameraSetting& cameraSetting = GetPlayerView().GetCameraSetting();
    const bool isDisplayPresent = Kelvo::Headset::Current().IsPresent();
    _crosshair = Make<Crosshair>(GetPlayerObject().GetComponentInChildren<IOVRCameraRig>(true), GetCameraController(),
                                 cameraSetting.GetCrosshairSize(), isDisplayPresent, isDisplayPresent);
    // It keeps one size on the screen however far away what it points at lies, on a headset and walking alike: sized
    // by its depth, it was a speck of two or three pixels over the far side of a room, where the learner looks for it.
    if (const Ptr<Kelvo::GameObject> crosshairObject = _crosshair->GetCrosshairObject()) {
        crosshairObject->AddComponent<Components::ScaleRelativeToCamera>().scalingCamera = cameraSetting.GetCamera();
    }
}

// Visibility goes to one pointer: with a crosshair the system cursor is left alone, and without
// one the system cursor is what appears or vanishes.
void BaseNavigationSetting::UpdateCursorVisibility() {
    const bool isVisible = GetPlayerView().GetPlayerViewModel().IsCursorVisible();
    if (!_crosshair) {
        Kelvo::Input::SetCursorVisible(isVisible);
    } else if (isVisible) {
        _crosshair->ShowCrosshair();
    } else {
        _crosshair->HideCrosshair();
    }
}

void BaseNavigationSetting::Hide() {
    if (_crosshair) {
        _crosshair->Hide();
    }
    LeaveCamera();
}

// Separate from hiding, so that a setting can free the scene's camera without also hiding the
// crosshair.
void BaseNavigationSetting::LeaveCamera() {
    // A crosshair that hangs on the scene's camera must not go back into the scene with it.
    if (_crosshair) {
        _crosshair->LeaveCamera();
    }
}

Kelvo::Vector2 BaseNavigationSetting::GetInputPosition() const {
    // Checked before the crosshair and the mouse, so a moving camera yields negative infinity on
    // both axes whichever pointer is in use, and no point on the screen is hit during the move.
    if (const Ptr<BaseCameraController> controller = _cameraController; controller && controller->IsCameraAnimating) {
        return {-Kelvo::Mathf::Infinity, -Kelvo::Mathf::Infinity};
    }
    if (_crosshair) {
        // The screen position's depth is dropped; callers get just x and y.
        const Kelvo::Vector3 position = _crosshair->GetScreenPosition();
        return {position.x, position.y};
    }
    // Untold, the pointer is nowhere, not at the corner where its position starts.
    if (!Kelvo::Input::HasMousePosition()) {
        // Positive infinity here, unlike the negative one for a moving camera, so the two cases
        // can be told apart, though both lie off the screen.
        return {Kelvo::Mathf::Infinity, Kelvo::Mathf::Infinity};
    }
    return Kelvo::Input::GetMousePosition();
}

void BaseNavigationSetting::SetupScreen(ScreenView& screenView) {
    const Ptr<Kelvo::GameObject> screen = screenView.GetGameObject();
    // A screen without children has no panel to switch off at a distance, so it is left untouched.
    if (!screen || screen->GetTransform().GetChildCount() == 0) {
        return;
    }
    Kelvo::GameObject& panel = screen->GetTransform().GetChild(0).GetGameObject();
    // Only the first child gets the component. Setting up the same screen again reuses it and
    // refreshes its values.
    auto& distance = panel.GetOrAddComponent<Components::DisableAtFarDistance>();
    distance.TargetGameObject = &GetPlayerView().GetCameraSetting().GetCamera()->GetGameObject();
    const Ptr<Kelvo::Transform> parent = screen->GetTransform().GetParent();
    // The search starts at the screen's parent, so a component on the screen itself is not
    // considered. The id is set only if the one found is of the element type; a container of
    // another type leaves it as it was.
    const Ptr<QuintorElement> element = parent ? parent->GetComponentInParent<QuintorElement>(true) : nullptr;
    if (element && element->Type == QuintorElement::ElementTypes::Element) {
        distance.TopMostParentObjectId = element->GetGameObject().GetName();
    }
}

void BaseNavigationSetting::SetCameraController(BaseCameraController& controller) {
    _cameraController = &controller;
}

// Classic navigation

Kelvo::GameObject& ClassicNavigationSetting::InstantiatePlayerGameObject() {
    // With a headset the scene must supply this object, and it becomes the player as it stands.
    // Otherwise, and also when there is no setup, a found one is destroyed and an empty stub takes
    // its place.
    const Ptr<Kelvo::GameObject> found = Kelvo::GameObject::Find("OVRPlayerController");
    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    if (setup && setup->IsOVRMode()) {
        if (!found) {
            throw PlatformException("The settings' CameraMode asks for a headset, but the scene has no object named "
                                    "'OVRPlayerController' for the headset player.");
        }
        return *found;
    }
    if (found) {
        found->Destroy();
    }
    Kelvo::GameObject& stub = Kelvo::GameObject::Create("PlayerStub");
    // The stub is created in code, so no newly loaded scene would bring it back if it went with
    // the old one.
    stub.KeepAcrossSceneLoads();
    return stub;
}

void ClassicNavigationSetting::InitializeCameraController() {
    Kelvo::GameObject& player = GetPlayerObject();
    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    Ptr<BaseCameraController> controller;
    // Headset and stereo modes are tested first, so free look has no effect there.
    if (setup && (setup->IsOVRMode() || setup->IsZSpaceMode())) {
        // A headset player brings its own controller; a plain one stands in when it has none that flies.
        controller = player.GetComponent<ClassicCameraController>();
        if (!controller) {
            controller = &player.AddComponent<ClassicCameraController>();
        }
    } else if (GetPlayerView().GetPlayerViewModel().IsFreeLook() && !(setup && setup->IsBuilderMode())) {
        controller = &player.GetOrAddComponent<FreeLookCameraController>();
    } else {
        controller = player.GetComponent<ClassicCameraController>();
        if (!controller) {
            controller = &player.AddComponent<ClassicCameraController>();
        }
    }
    SetCameraController(*controller);
    controller->PlayerView = &GetPlayerView();
}

// Throws if the current controller does not offer the classic interface. It dereferences the
// controller, so it may be called only after the controller has been initialized.
Interfaces::IClassicCameraController& ClassicNavigationSetting::GetClassicController() const {
    return CastOrThrow<Interfaces::IClassicCameraController>(*GetCameraController());
}

void ClassicNavigationSetting::Show() {
    // Must come first: it initializes the camera controller that the next line asks for.
    BaseNavigationSetting::Show();
    GetClassicController().Show();

    IEngine& engine = GetEngine();
    const Ptr<ViewModels::Collections::SceneCollection> scenes = engine.GetScenes();
    const Ptr<SceneView> sceneView = scenes ? Cast<SceneView>(ViewOf(scenes->GetCurrentScene())) : nullptr;
    if (sceneView) {
        if (const Ptr<Kelvo::GameObject> focusCamera = sceneView->GetCamera()) {
            // The first view of the scene is taken at once, not as a zoom out, and nobody waits
            // for it, hence the null callback.
            GetClassicController().AnimateTo(focusCamera, sceneView->GetPlayerLookAt(), sceneView->GetLookAtTarget(),
                                             sceneView->GetGameObject(), false, true, nullptr);
        }
    }
    if (const Ptr<Interfaces::IFocusManager> focusManager = engine.GetFocusManager()) {
        // Removing before adding leaves one registration even when the setting is shown twice
        // without being hidden between, so a focus change does not start two moves.
        focusManager->RemoveTransitionAction({this, &ClassicNavigationSetting::OnFocusedElementChanged});
        focusManager->AddTransitionAction({this, &ClassicNavigationSetting::OnFocusedElementChanged});
        focusManager->RemoveLookAtAction({this, &ClassicNavigationSetting::OnLookedAtElementChanged});
        focusManager->AddLookAtAction({this, &ClassicNavigationSetting::OnLookedAtElementChanged});
    }
    if (const Ptr<Interfaces::IPouringManager> pouring = engine.GetPouringManager()) {
        pouring->AddHandler(Core::PouringManager::IsPouringModeActiveProperty,
                            {this, &ClassicNavigationSetting::OnIsPouringModeActiveChanged});
    }
}

void ClassicNavigationSetting::Hide() {
    IEngine& engine = GetEngine();
    // Unsubscribes before the controller is hidden, so that no pouring or focus change reaches a
    // hidden controller. The base class comes last, as it came first when showing.
    if (const Ptr<Interfaces::IPouringManager> pouring = engine.GetPouringManager()) {
        pouring->RemoveHandler(Core::PouringManager::IsPouringModeActiveProperty,
                               {this, &ClassicNavigationSetting::OnIsPouringModeActiveChanged});
    }
    if (const Ptr<Interfaces::IFocusManager> focusManager = engine.GetFocusManager()) {
        focusManager->RemoveTransitionAction({this, &ClassicNavigationSetting::OnFocusedElementChanged});
        focusManager->RemoveLookAtAction({this, &ClassicNavigationSetting::OnLookedAtElementChanged});
    }
    GetClassicController().Hide();
    BaseNavigationSetting::Hide();
}

void ClassicNavigationSetting::OnIsPouringModeActiveChanged() {
    const Ptr<Interfaces::IPouringManager> pouring = GetEngine().GetPouringManager();
    // Each link of this chain may be missing: manager, target container, view or closure. If one
    // is, the camera stays where it is.
    const Ptr<ViewModels::Container> target = pouring ? pouring->GetTargetContainer() : nullptr;
    const Ptr<ContainerView> view = target ? Cast<ContainerView>(target->GetView()) : nullptr;
    if (const Ptr<Kelvo::GameObject> closure = view ? view->GetClosureGameObject() : nullptr) {
        GetClassicController().LookAt(*closure, PouringLookTime, nullptr);
    }
}

void ClassicNavigationSetting::OnFocusedElementChanged(Ptr<Focusable> focused, Ptr<Focusable> prevFocused,
                                                       bool isZoomingOut, bool instantTransition,
                                                       const Callback& onTransitionComplete) {
    // No focus means back to the current scene. If there is no scene either, the view below is
    // null and the transition counts as complete.
    if (!focused) {
        const Ptr<ViewModels::Collections::SceneCollection> scenes = GetEngine().GetScenes();
        focused = scenes ? scenes->GetCurrentScene() : nullptr;
    }
    const Ptr<FocusableView> view = ViewOf(focused);
    const Ptr<Kelvo::GameObject> focusCamera = view ? view->GetCamera() : nullptr;
    if (!focusCamera) {
        // Without a camera to go to there is no move, so completion is reported here; otherwise
        // whoever waits for the transition would wait on.
        onTransitionComplete();
        return;
    }
    // The player's own look-at point counts only on the way out; going in, the look-at target
    // alone gives the direction.
    const std::optional<Kelvo::Vector3> lookAt = isZoomingOut ? view->GetPlayerLookAt() : std::nullopt;
    Interfaces::IClassicCameraController& controller = GetClassicController();
    // A focus that comes at once comes without the click that decides whether the thing is examined, as a resumed
    // lab's focus does: it is decided here, before the view goes where that decides.
    if (const Ptr<ElementView> element = instantTransition ? Cast<ElementView>(view) : nullptr) {
        element->GetExaminer().RefreshIsExaminable();
    }
    if (focused->IsExaminable()) {
        // Examined as the view still moves, as to the bench that the thing stands on, the thing is tilted to once the
        // view is there: tilted at once, the move would go on and end where the view no longer looks at it.
        const bool isMoving = GetCameraController() && GetCameraController()->IsCameraAnimating;
        // Only a focus that is neither instant nor caught in a move is examined from where the
        // camera stands. An instant one, or one arriving mid-move, goes by way of the parent's
        // camera first.
        if (!instantTransition && !isMoving) {
            controller.Examine(view->GetGameObject(), false, onTransitionComplete);
        } else {
            ExamineFromParent(*focused, isZoomingOut, instantTransition, onTransitionComplete);
        }
        return;
    }
    // Reached when the new focus is not examined but the previous one was: ending the examination
    // takes the place of the move, so the animation further down is not started.
    if (IsExaminable(prevFocused)) {
        if (onTransitionComplete) {
            controller.QuitExamine(instantTransition, onTransitionComplete);
        }
        return;
    }
    // The result tells whether the focus manager must be informed that this transition has joined
    // a move; on false nothing more is done.
    if (controller.AnimateTo(focusCamera, lookAt, view->GetLookAtTarget(), view->GetGameObject(), isZoomingOut,
                             instantTransition, onTransitionComplete)) {
        GetEngine().GetFocusManager()->JoinMoveUnderWay();
    }
}

// Works in two steps: the camera goes to the parent's view, and the examination is the completion
// callback of that move. The caller's own callback is handed to the examination, so arriving at
// the parent does not yet complete the transition.
void ClassicNavigationSetting::ExamineFromParent(Focusable& focused, bool isZoomingOut, bool isInstant,
                                                 const Callback& onTransitionComplete) {
    const Ptr<FocusableView> view = ViewOf(&focused);
    // Held weakly, since the examination may start well after this method has returned and should
    // not keep the object alive until then.
    const Weak<Kelvo::GameObject> examined = view->GetGameObject();
    const Callback examine{this, [this, examined, isInstant, onTransitionComplete] {
                               GetClassicController().Examine(examined, isInstant, onTransitionComplete);
                           }};
    const Ptr<FocusableView> parentView = ViewOf(focused.GetFocusableParent());
    const Ptr<Kelvo::GameObject> parentCamera = parentView ? parentView->GetCamera() : nullptr;
    // With no parent view to pass through, the examination starts from where the camera is.
    if (!parentCamera) {
        examine();
        return;
    }
    const std::optional<Kelvo::Vector3> lookAt = isZoomingOut ? view->GetPlayerLookAt() : std::nullopt;
    // Moving, it goes on to the parent as a move there does, and joins that move where one is under way.
    if (GetClassicController().AnimateTo(parentCamera, lookAt, isInstant ? nullptr : parentView->GetLookAtTarget(),
                                         parentView->GetGameObject(), isZoomingOut, isInstant, examine)) {
        GetEngine().GetFocusManager()->JoinMoveUnderWay();
    }
}

void ClassicNavigationSetting::OnLookedAtElementChanged(Ptr<Focusable> focused, Ptr<Focusable> previousFocusable,
                                                        bool /*isZoomingOut*/, bool instantTransition,
                                                        const Callback& onTransitionComplete) {
    const Ptr<FocusableView> view = ViewOf(focused);
    const Ptr<Kelvo::GameObject> target = view ? view->GetGameObject() : nullptr;
    // Nothing to turn to still completes the transition.
    if (!target) {
        onTransitionComplete();
        return;
    }
    Interfaces::IClassicCameraController& controller = GetClassicController();
    // The place's readings stay in view with what the turn shows.
    if (!IsExaminable(previousFocusable)) {
        controller.TurnToShow(*target, ReadingsOf(previousFocusable), instantTransition, onTransitionComplete);
        return;
    }
    // Both are weak because the callback below runs after the examination has ended, by which time
    // either may be gone.
    const Weak<Kelvo::GameObject> looked = target;
    const Weak<Focusable> place = previousFocusable;
    // The turn waits for the examination to end, so the two do not steer the camera at once. The
    // readings are gathered inside the callback, and so reflect what is visible then, not when the
    // turn was asked for.
    controller.QuitExamine(instantTransition, {this, [this, looked, place, instantTransition, onTransitionComplete] {
                                                   if (const Ptr<Kelvo::GameObject> object = looked) {
                                                       GetClassicController().TurnToShow(
                                                           *object, ReadingsOf(place.Get()), instantTransition,
                                                           onTransitionComplete);
                                                   } else {
                                                       // The target vanished in the meantime: there is no
                                                       // turn, but the transition must still end.
                                                       onTransitionComplete();
                                                   }
                                               }});
}

// Walking and pointing

void WalkingNavigationSetting::Hide() {
    // Only detaches the crosshair from the camera; unlike the base class, it does not tell the
    // crosshair to hide.
    LeaveCamera();
}

void WalkingNavigationSetting::InitializeCameraController() {
    Kelvo::GameObject& player = GetPlayerObject();
    // Reuses the controller that an earlier showing added, so repeated calls do not stack
    // controllers on the player.
    auto& controller = player.GetOrAddComponent<WalkingCameraController>();
    SetCameraController(controller);
    controller.PlayerView = &GetPlayerView();
}

Kelvo::GameObject& WalkingNavigationSetting::InstantiatePlayerGameObject() {
    Kelvo::GameObject& player = InstantiatePlayerTemplate();
    // A template without a movement controller is accepted; the view model then gets no position
    // updates from here.
    if (const Ptr<IOVRPlayerController> controller = player.GetComponentInChildren<IOVRPlayerController>(true)) {
        controller->PlayerPositionChanged += {this, &WalkingNavigationSetting::OnPlayerPositionChanged};
    }
    return player;
}

void WalkingNavigationSetting::OnPlayerPositionChanged(Kelvo::GameObject& player) {
    // The world position is copied to the view model on each change, which keeps the model in step
    // with where the player has walked.
    const Kelvo::Vector3 position = player.GetTransform().GetPosition();
    GetPlayerView().GetPlayerViewModel().SetCurrentPosition({position.x, position.y, position.z});
}

Kelvo::GameObject& PointingNavigationSetting::InstantiatePlayerGameObject() {
    Kelvo::GameObject& player = InstantiatePlayerTemplate();
    // The pointing player stands still: only the movement controller goes, never the object it sits on.
    for (const Ptr<IOVRPlayerController> controller : player.GetComponentsInChildren<IOVRPlayerController>(true)) {
        if (const Ptr<Kelvo::Component> component = Cast<Kelvo::Component>(controller)) {
            // Immediate, so the controller is already gone when the player is handed to the
            // caller.
            component->DestroyImmediate();
        }
    }
    return player;
}

} // namespace Zemra::Zarar::Views::PlayerSetting
