/*
 * Moves and turns the assistant's object in the scene as its view model asks, and lets an
 * autonomous assistant keep itself where the player can see it. Requests go through the view
 * model: following sets a surface offset and a destination, looking sets a position as text, and
 * the property handlers registered on showing turn these into navigator moves and tweens. When a
 * move or turn ends, the resulting local pose is written back to the view model. Following starts
 * on showing and again when the focused object changes, so the navigator and handlers have to be
 * in place first.
 */
#include "views/scene/scenes/AssistantView.h"

#include <cmath>

#include "addons/navigation/CharacterNavigator.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/services/IPlayerView.h"
#include "foundation/environment/SceneConstants.h"
#include "foundation/logging/DebugHelper.h"
#include "model/values/Vector3.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/render/effects/Eyes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Assistant.h"

namespace Zemra::Zarar::Views {

using Kelvo::Vector3;
using ViewModels::Assistant;

namespace {

// Infinity in either coordinate means that there is nowhere to go. MoveTo writes it after arrival,
// and the destination handler then starts no walk for it.
bool IsUnsetDestination(Model::Vector2 destination) {
    return std::isinf(destination.X) || std::isinf(destination.Y);
}

} // namespace

// Takes an Assistant rather than any viewable, which is what lets GetAssistant cast without a
// check.
void AssistantView::Init(Assistant& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
}

Assistant& AssistantView::GetAssistant() const {
    return CastOrThrow<Assistant>(GetViewable());
}

bool AssistantView::IsAutonomous() const {
    return GetAssistant().IsAutonomous();
}

bool AssistantView::IsLookingAtPlayer() const {
    return GetAssistant().IsLookingAtPlayer();
}

int AssistantView::GetAreaMask() const {
    return GetAssistant().IsFlying() ? Shared::NavMeshAreas::Flyable : Shared::NavMeshAreas::Walkable;
}

// Degrees between neighbouring directions in the search for a standing place: up to 180 to either
// side, that is 60 steps when flying and 40 when walking.
float AssistantView::GetAngularStep() const {
    return GetAssistant().IsFlying() ? 3.0f : 4.5f;
}

// Null without a player, or when the player's view is no ViewableView; IsHittingViewable then
// answers false.
Ptr<ViewableView> AssistantView::GetPlayerView() const {
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    return player ? Cast<ViewableView>(player->GetView()) : nullptr;
}

void AssistantView::Show() {
    Super::Show();
    if (const Ptr<Kelvo::Collider> collider = GetCollider()) {
        collider->SetTrigger(false);
    }
    // Comes before following starts, since MoveTo does nothing without a navigator.
    SetupCharacterNavigator();
    Assistant& assistant = GetAssistant();
    assistant.AddHandler(Assistant::MoveDestinationProperty, {this, &AssistantView::MoveDestinationPropertyOnChange});
    assistant.AddHandler(Assistant::LookToPositionProperty, {this, &AssistantView::LookToPositionChangedHandler});
    assistant.AddHandler(Assistant::IsLookingAtPlayerProperty, {this, &AssistantView::IsLookingAtPlayerChangedHandler});
    if (IsAutonomous()) {
        FollowPlayer(false);
    }
    if (IsLookingAtPlayer()) {
        GetEngine().StartCoroutine(DelayLookingAtPlayer());
    }
    if (const auto focus = Cast<Core::FocusManager>(GetEngine().GetFocusManager())) {
        focus->AddHandler(Core::FocusManager::FocusedObjectProperty,
                          {this, &AssistantView::FocusedObjectChangedHandler});
    }
}

// Undoes what Show registered. Each handler is removed with the same property and method pair it
// was added with, so a change to one list needs the same change in the other.
void AssistantView::Hide() {
    Super::Hide();
    Assistant& assistant = GetAssistant();
    assistant.RemoveHandler(Assistant::MoveDestinationProperty,
                            {this, &AssistantView::MoveDestinationPropertyOnChange});
    assistant.RemoveHandler(Assistant::LookToPositionProperty, {this, &AssistantView::LookToPositionChangedHandler});
    assistant.RemoveHandler(Assistant::IsLookingAtPlayerProperty,
                            {this, &AssistantView::IsLookingAtPlayerChangedHandler});
    if (const auto focus = Cast<Core::FocusManager>(GetEngine().GetFocusManager())) {
        focus->RemoveHandler(Core::FocusManager::FocusedObjectProperty,
                             {this, &AssistantView::FocusedObjectChangedHandler});
    }
    if (_followRoutine) {
        GetEngine().StopCoroutine(std::exchange(_followRoutine, nullptr));
    }
}

// Gives the object the navigator that suits it: one bound to walkable or flyable areas when
// autonomous, a plain one otherwise. Both are kept in the same field, so MoveTo need not tell them
// apart. GetOrAddComponent reuses the component when the assistant is shown again.
void AssistantView::SetupCharacterNavigator() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    if (IsAutonomous()) {
        auto& navigator = object->GetOrAddComponent<Components::NavMeshAgentNavigator>();
        navigator.Areas = GetAreaMask();
        _characterNavigator = navigator;
    } else {
        _characterNavigator = object->GetOrAddComponent<Components::CharacterNavigator>();
    }
    _characterNavigator->Speed = GetAssistant().GetMovementSpeed();
}

// Following the player

void AssistantView::FollowPlayer(bool forceMoving) {
    // With forceMoving a move under way is given up: the moving flag is cleared because the
    // routine ends without choosing a place while it is set. Without forceMoving, a current move
    // is left to finish.
    Assistant& assistant = GetAssistant();
    if (forceMoving && assistant.IsMoving()) {
        if (_followRoutine) {
            GetEngine().StopCoroutine(_followRoutine);
        }
        assistant.SetIsMoving(false);
    }
    _followRoutine = FollowPlayerEnumerator();
    GetEngine().StartCoroutine(_followRoutine);
}

// Tries every half second until a place is found, then asks for one move and ends. It does not
// track the player continuously; a new call to FollowPlayer is needed for that.
Routine AssistantView::FollowPlayerEnumerator() {
    while (true) {
        const std::optional<Vector3> point = FindVisiblePosition();
        if (!point) {
            co_yield WaitForSeconds{0.5f};
            continue;
        }
        const Ptr<Kelvo::Transform> transform = GetTransform();
        if (GetAssistant().IsMoving() || !transform) {
            co_return;
        }
        // The search works in world space, while destinations are local to the parent. Without a
        // parent the two are the same.
        const Ptr<Kelvo::Transform> parent = transform->GetParent();
        const Vector3 local = parent ? parent->InverseTransformPoint(*point) : *point;
        // The destination holds only x and z, so the height is set first for the handler to find
        // when it builds its target.
        GetAssistant().SetSurfaceOffset(local.y);
        GetAssistant().MoveTo(nullptr, {local.x, local.z}, false, {});
        co_return;
    }
}

// Looks for a standing place around the player's eye, trying directions from the resting one
// outwards to both sides. It prefers a place with visible neighbours, then the first visible one,
// then one hidden only by the focused object. Empty when none fits, or when there is no showing
// player or camera.
std::optional<Vector3> AssistantView::FindVisiblePosition() {
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ptr<Kelvo::Camera> camera = GetEngine().GetPlayerCamera();
    if (!player || !player->IsShowing() || !camera) {
        return std::nullopt;
    }
    const Vector3 eye = camera->GetTransform().GetPosition();
    const Ptr<IPlayerView> playerRig = Cast<IPlayerView>(player->GetView());
    const Vector3 rest = playerRig ? playerRig->GetDefaultCameraAngle() : Vector3::Zero;
    // The learner's resting direction, so that the assistant does not follow every glance.
    const float start = rest == Vector3::Zero ? camera->GetTransform().GetEulerAngles().y : rest.y;
    const float step = GetAngularStep();

    // Each angle is counted in steps from the rest: the same angle reached from two sides is one float only when
    // it is computed once.
    std::vector<int> angles;
    // Gives 0, -1, 1, -2, 2 and so on, so nearer directions win. The check for duplicates matters
    // at swing 0, where both signs give the same step.
    for (int swing = 0; static_cast<float>(swing) * step <= 180; ++swing) {
        for (const int steps : {-swing, swing}) {
            if (std::ranges::find(angles, steps) == angles.end()) {
                angles.push_back(steps);
            }
        }
    }

    const Ptr<ViewableView> playerView = GetPlayerView();
    const Ptr<ViewModels::Focusable> focused =
        GetEngine().GetFocusManager() ? GetEngine().GetFocusManager()->GetFocusedObject() : nullptr;
    const Ptr<ViewableView> focusedView = focused ? Cast<FocusableView>(focused->GetView()) : nullptr;
    std::map<int, Vector3> visible;
    std::vector<Vector3> visibleInOrder;
    std::optional<Vector3> fallback;
    for (const int steps : angles) {
        const float radians = (start + static_cast<float>(steps) * step) * Kelvo::Mathf::Deg2Rad;
        // Sine goes to x and cosine to z because the angle is a yaw: 0 points along z, 90 along x.
        const Vector3 candidate = eye + Vector3{std::sin(radians), 0, std::cos(radians)} * DistanceFromPlayer;
        const std::optional<Vector3> snapped =
            Kelvo::NavMesh::SamplePosition(candidate, NavMeshSampleDistance, GetAreaMask());
        if (!snapped) {
            continue;
        }
        // Raised to the eye's height, so that both the distance and the line of sight are measured
        // horizontally. The snapped point can lie much nearer the eye than the candidate did.
        const Vector3 level{snapped->x, eye.y, snapped->z};
        if (Vector3::Distance(level, eye) < MinimumDistanceFromPlayer) {
            continue;
        }
        const auto hit = Kelvo::Physics::Linecast(level, eye);
        const Ptr<Kelvo::Transform> hitTransform =
            hit && hit->Collider ? &hit->Collider->GetTransform() : Ptr<Kelvo::Transform>();
        const Vector3 standing{level.x, snapped->y, level.z};
        // A hit on the player's own object does not count as an obstacle, since the line ends at
        // the eye.
        if (!hit || IsHittingViewable(hitTransform, playerView)) {
            visible[steps] = standing;
            visibleInOrder.push_back(standing);
            if (const std::optional<Vector3> clear = FindClearlyVisiblePosition(steps, 2, visible)) {
                return clear;
            }
        } else if (!fallback && IsHittingViewable(hitTransform, focusedView)) {
            fallback = standing;
        }
    }
    if (!visibleInOrder.empty()) {
        return visibleInOrder.front();
    }
    return fallback;
}

// Finds a visible place whose neighbours, delta steps to each side, are visible too, so that it is
// not at the edge of a gap. Only trios containing the newest step can have become complete, hence
// the three middles. With delta 2 and all directions open, step 2 completes -2, 0, 2 and step 0 is
// returned; if 0 is blocked, step -3 completes -3, -1, 1 and gives -1.
std::optional<Vector3> AssistantView::FindClearlyVisiblePosition(int steps, int delta,
                                                                 const std::map<int, Vector3>& visible) {
    for (const int middle : {steps - delta, steps + delta, steps}) {
        const auto at = visible.find(middle);
        const auto before = visible.find(middle - delta);
        const auto after = visible.find(middle + delta);
        if (at == visible.end() || before == visible.end() || after == visible.end()) {
            continue;
        }
        // Neighbouring directions can snap to nearly the same point of the mesh; such points say
        // nothing about the room around the place.
        if (Vector3::Distance(at->second, before->second) >= 0.03f &&
            Vector3::Distance(at->second, after->second) >= 0.03f) {
            return at->second;
        }
    }
    return std::nullopt;
}

// True for the view's own object and for anything beneath it, as a collider may sit on a child. A
// missing hit, view or object gives false.
bool AssistantView::IsHittingViewable(Ptr<Kelvo::Transform> hit, Ptr<ViewableView> view) {
    const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
    return hit && object && (hit == &object->GetTransform() || hit->IsChildOf(object->GetTransform()));
}

// Moving

void AssistantView::MoveDestinationPropertyOnChange() {
    Assistant& assistant = GetAssistant();
    const Model::Vector2 destination = assistant.GetMoveDestination();
    const Vector3 target{destination.X, GetSurfaceOffset(), destination.Y};
    if (assistant.IsInstantMoving()) {
        if (const Ptr<Kelvo::Transform> transform = GetTransform()) {
            transform->SetLocalPosition(target);
        }
        assistant.InvokeCompleteAction();
    } else if (!IsUnsetDestination(destination)) {
        MoveTo(target, assistant.CompleteAction);
    }
}

// Sends the navigator to a local position. The pose is stored before the notification and the
// callback, so whoever they reach reads the final place.
void AssistantView::MoveTo(Vector3 destination, const Callback& onComplete) {
    const Ptr<Components::CharacterNavigator> navigator = _characterNavigator;
    if (!navigator) {
        return;
    }
    navigator->MoveTo(destination, {this, [this, onComplete] {
                                        Assistant& assistant = GetAssistant();
                                        Kelvo::Transform& transform = *GetTransform();
                                        const Vector3 local = transform.GetLocalPosition();
                                        assistant.SetPosition({local.x, local.z});
                                        assistant.SetSurfaceOffset(local.y);
                                        assistant.SetRotation(transform.GetLocalEulerAngles().y);
                                        assistant.SetMoveDestination(Model::Vector2::Infinity());
                                        GetEngine().BroadcastNotification(Model::Enums::Notification::MoveComplete);
                                        if (onComplete) {
                                            onComplete();
                                        }
                                        // A look position that changed during the walk was passed
                                        // over by LookToPositionChangedHandler, so the turn is
                                        // made up for here.
                                        if (IsLookingAtPlayer()) {
                                            RotateToLookDirection();
                                        }
                                    }});
}

// Looking

void AssistantView::LookToPositionChangedHandler() {
    if (!GetAssistant().IsMoving()) {
        RotateToLookDirection();
    }
}

// Turns about the vertical axis only, so the assistant stays upright even when the target is
// higher or lower. An earlier turn is stopped first, or two tweens would drive the same rotation.
void AssistantView::RotateToLookDirection() {
    Assistant& assistant = GetAssistant();
    const std::string text = assistant.GetLookToPosition();
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (text.empty() || !object) {
        return;
    }
    const Model::Vector3 target = Model::Vector3::Parse(text);
    Kelvo::Tween::StopByKind(*object, Kelvo::TweenKind::Look);
    Kelvo::TweenOptions options{.Time = LookTime, .Ease = Kelvo::EaseType::InOutQuad, .Axis = "y"};
    // Copied now, so that this turn ends with the action set when it began, even if another is set
    // meanwhile.
    const Callback completeAction = assistant.CompleteAction;
    options.OnComplete = {this, [this, completeAction] {
                              GetAssistant().SetRotation(GetTransform()->GetLocalEulerAngles().y);
                              if (completeAction) {
                                  completeAction();
                              }
                          }};
    Kelvo::Tween::LookTo(*object, {target.X, target.Y, target.Z}, options);
}

void AssistantView::IsLookingAtPlayerChangedHandler(bool isLookingAtPlayer) {
    if (isLookingAtPlayer) {
        LookToPlayer();
    }
}

// The new focus may block the view or change which place serves as fallback, so the place is
// searched anew, even in mid-move.
void AssistantView::FocusedObjectChangedHandler() {
    if (IsAutonomous()) {
        FollowPlayer(true);
    }
    if (IsLookingAtPlayer()) {
        LookToPlayer();
    }
}

// Rejects a position only when all three coordinates exceed the limit; one or two large ones still
// pass.
bool AssistantView::IsValidPositionToLookAt(Vector3 position) {
    return !(position.x > ValidPositionToLookAt && position.y > ValidPositionToLookAt &&
             position.z > ValidPositionToLookAt);
}

// Does not turn the object itself: it stores the eye's position as text, and the handler of that
// property starts the turn.
void AssistantView::LookToPlayer() {
    Interfaces::IEngine& engine = GetEngine();
    const Ptr<ViewModels::Player> player = engine.GetPlayer();
    if (!player || !Cast<IPlayerView>(player->GetView()) || !engine.GetPlayerCamera()) {
        return;
    }
    const Vector3 eye = engine.GetPlayerEyeWorldPosition();
    if (!IsValidPositionToLookAt(eye)) {
        return;
    }
    GetAssistant().SetLookToPosition(Model::Vector3{eye.x, eye.y, eye.z}.ToString("G4"));
}

// Waits, checking once a second, until the player's view has an object and is showing, then points
// the assistant's eyes at the camera and turns it to the player. The view is held weakly, so the
// wait also ends if it goes away.
Routine AssistantView::DelayLookingAtPlayer() {
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Weak<ViewableView> playerView = player ? Cast<ViewableView>(player->GetView()) : nullptr;
    if (!playerView) {
        co_return;
    }
    while (playerView && (!playerView->GetGameObject() || !playerView->GetViewable().IsShowing())) {
        co_yield WaitForSeconds{1};
    }
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    const Ptr<Kelvo::Camera> camera = GetEngine().GetPlayerCamera();
    if (object && camera && playerView) {
        for (const Ptr<Kelvo::ObjectFollowingEyes> eyes :
             object->GetComponentsInChildren<Kelvo::ObjectFollowingEyes>(true)) {
            DebugHelper::Log(LogCategory::Platform, "Eyes found on " + eyes->GetGameObject().GetName() +
                                                        "; they follow " + playerView->GetGameObject()->GetName());
            eyes->LookTarget = camera->GetGameObject();
        }
        for (const Ptr<Kelvo::TransformFollowingEyes> eyes :
             object->GetComponentsInChildren<Kelvo::TransformFollowingEyes>(true)) {
            DebugHelper::Log(LogCategory::Platform, "Eyes found on " + eyes->GetGameObject().GetName() +
                                                        "; they follow " + playerView->GetGameObject()->GetName());
            eyes->LookTarget = camera->GetTransform();
        }
    }
    LookToPlayer();
}

} // namespace Zemra::Zarar::Views
