#include "views/scene/elements/ElementExaminer.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/services/IPlayerView.h"
#include "platform/math/Mathf.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::Views {

namespace {

constexpr std::string_view FlightName = "ExamineFlight";

} // namespace

using ViewModels::Element;
using ViewModels::Placeholder;

void ElementExaminer::Init(ElementView& view) {
    _view = view;
}

Routine ElementExaminer::RefreshIsExaminableAsync() {
    co_yield nullptr;
    if (GetView().GetGameObject()) {
        RefreshIsExaminable();
    }
}

void ElementExaminer::RefreshIsExaminable() {
    Element& element = GetView().GetElement();
    const Ptr<Kelvo::GameObject> object = GetView().GetGameObject();
    const Ptr<QuintorElement> marker = object ? object->GetComponent<QuintorElement>() : nullptr;
    if (marker && marker->ExaminableOption != QuintorElement::ExaminableOptions::Automatic) {
        element.SetIsExaminable(marker->ExaminableOption == QuintorElement::ExaminableOptions::ForceExamine);
        return;
    }
    element.SetIsExaminable(CalculateExaminableState());
}

bool ElementExaminer::CalculateExaminableState() {
    Element& element = GetView().GetElement();
    // The room holds the eye, and is never held up before it.
    if (Is<ViewModels::Scene>(element)) {
        return false;
    }
    const Ptr<ViewModels::Player> player = GetView().GetEngine().GetPlayer();
    if (player && !player->IsFreeLook()) {
        return false;
    }
    const Ptr<Kelvo::GameObject> camera = GetView().GetCamera();
    const bool isSmall = GetView().GetColliderSurfaceArea() < ElementView::SmallSize;
    if (!element.IsFocusable()) {
        if (Is<ViewModels::Surface>(element)) {
            return false;
        }
        return isSmall && DoesElementContainSmallVisiblePlaceholders(element);
    }
    const float pitch = camera ? camera->GetTransform().GetLocalEulerAngles().x : 0;
    return pitch > 45 || isSmall;
}

bool ElementExaminer::DoesElementContainSmallVisiblePlaceholders(const Element& element) const {
    const Ptr<BaseCollection<Element>> children = element.GetElements();
    if (!children) {
        return false;
    }
    for (const Ptr<Element> child : *children) {
        if (const Ptr<Placeholder> placeholder = Cast<Placeholder>(child)) {
            if (IsPlaceholderTooSmall(*placeholder)) {
                return true;
            }
        } else if (DoesElementContainSmallVisiblePlaceholders(*child)) {
            return true;
        }
    }
    return false;
}

bool ElementExaminer::IsPlaceholderTooSmall(const Placeholder& placeholder) const {
    if (!placeholder.IsVisible() || !placeholder.IsClickEnabled() ||
        placeholder.GetPlaceholderBehaviour() != Model::Enums::Behaviour::Normal) {
        return false;
    }
    const Ptr<ElementView> view = Cast<ElementView>(placeholder.GetView());
    return view && view->GetColliderSurfaceArea() < ElementView::VerySmallSize;
}

void ElementExaminer::OnPreviewClick() {
    RefreshIsExaminable();
    RemoveFocusEventListeners();
    if (GetView().GetElement().IsExaminable()) {
        AddFocusEventListeners();
    }
}

void ElementExaminer::AddFocusEventListeners() {
    Element& element = GetView().GetElement();
    element.PreviewFocus += {this, &ElementExaminer::OnPreviewFocus};
    element.PreviewDefocus += {this, &ElementExaminer::OnPreviewDefocus};
}

void ElementExaminer::RemoveFocusEventListeners() {
    Element& element = GetView().GetElement();
    StopWaitingForTheView();
    element.PreviewFocus -= {this, &ElementExaminer::OnPreviewFocus};
    element.PreviewDefocus -= {this, &ElementExaminer::OnPreviewDefocus};
}

void ElementExaminer::ListenForInstantFocus(bool isListening) {
    Element& element = GetView().GetElement();
    element.PreviewInstantFocus -= {this, &ElementExaminer::OnPreviewInstantFocus};
    element.FocusMoveTakenUp -= {this, &ElementExaminer::OnFocusMoveTakenUp};
    if (isListening) {
        element.PreviewInstantFocus += {this, &ElementExaminer::OnPreviewInstantFocus};
        element.FocusMoveTakenUp += {this, &ElementExaminer::OnFocusMoveTakenUp};
    }
}

Ptr<IPlayerView> ElementExaminer::GetCachedPlayerView() {
    if (!_cachedPlayerView) {
        if (const Ptr<ViewModels::Player> player = GetView().GetEngine().GetPlayer()) {
            _cachedPlayerView = Cast<Object>(player->GetView());
        }
    }
    return Cast<IPlayerView>(_cachedPlayerView);
}

std::optional<ElementExaminer::Pose> ElementExaminer::GetExaminePositionAndAngles() {
    const Ptr<IPlayerView> playerView = GetCachedPlayerView();
    const Ptr<Kelvo::Camera> playerCamera =
        playerView ? playerView->GetCamera() : GetView().GetEngine().GetPlayerCamera();
    const Ptr<Kelvo::GameObject> focusCamera = GetView().GetCamera();
    const Ptr<Kelvo::Transform> element = GetView().GetTransform();
    // Without either camera there is no pose to go to, and the element stays where it is; so does an element that
    // carries the player's eye, as the scene's root does, since it cannot be held up before that eye.
    if (!playerCamera || !focusCamera || !element || playerCamera->GetTransform().IsChildOf(*element)) {
        return std::nullopt;
    }
    Kelvo::Transform& camera = playerCamera->GetTransform();
    const Kelvo::Transform& focus = focusCamera->GetTransform();
    const float distanceToPlayer = Kelvo::Vector3::Distance(element->GetPosition(), camera.GetPosition());
    float distance = Kelvo::Vector3::Distance(element->GetPosition(), focus.GetPosition());

    const Kelvo::Vector3 cameraAngles = camera.GetEulerAngles();
    if (distance > 1) {
        distance = 30 / playerCamera->FieldOfView;
        const Ptr<Interfaces::ISetup> setup = GetView().GetEngine().GetSetup();
        if (setup && setup->IsOVRMode()) {
            distance *= Kelvo::Mathf::Clamp(distanceToPlayer, 0.7f, 1.0f) * 1.8f;
        }
    }
    camera.SetEulerAngles({ExaminePitch, cameraAngles.y, 0});
    Pose pose;
    pose.Position = camera.TransformPoint({0, 0, distance});

    const Ptr<Kelvo::Transform> parent = element->GetParent();
    const Kelvo::Vector3 saved = element->GetEulerAngles();
    element->SetParent(&camera, true);
    element->SetLocalEulerAngles({0, 90, -focus.GetLocalEulerAngles().x});
    float turn = 90 - focus.GetLocalEulerAngles().y;
    const float yaw = element->GetEulerAngles().y;
    if (std::abs(saved.y - (turn + yaw)) > 90) {
        turn -= 180;
    }
    element->Rotate(Kelvo::Vector3::Up, turn, Kelvo::Space::Self);

    element->SetParent(parent, true);
    camera.SetEulerAngles(cameraAngles);
    pose.Angles = element->GetEulerAngles();
    element->SetEulerAngles(saved);
    return pose;
}

// The pose before the eye is taken from where the view rests: clicked while the view still moves, as to the bench that
// the element stands on, the element waits on its place for the view to arrive, and flies up as the view tilts to it
// there, as it does when clicked from the view at rest.
void ElementExaminer::OnPreviewFocus() {
    StopWaitingForTheView();
    GetView().EnableMeshCollider(true);
    const Ptr<Interfaces::IFocusManager> focus = GetView().GetEngine().GetFocusManager();
    if (focus && focus->IsFocusInProgress()) {
        WaitForTheView();
        return;
    }
    Fly(false, 0);
}

void ElementExaminer::WaitForTheView() {
    _isWaitingForTheView = true;
    GetView().GetElement().AddHandler(Element::IsFocusedProperty, {this, &ElementExaminer::OnFocusedOnArrival});
}

// A move to the element that a save broke into is made again without a click: whether the element is examined is
// decided here, as the click decided it, and it flies up as the view arrives, as it did in the lab that went on. A
// view that was at rest as the click came tilts at once, so that no move of the view was under way to be saved.
void ElementExaminer::OnFocusMoveTakenUp() {
    if (!DecideWithoutAClick()) {
        return;
    }
    GetView().EnableMeshCollider(true);
    WaitForTheView();
}

void ElementExaminer::OnFocusedOnArrival() {
    if (_isWaitingForTheView && GetView().GetElement().IsFocused()) {
        StopWaitingForTheView();
        Fly(false, 0);
    }
}

void ElementExaminer::StopWaitingForTheView() {
    if (std::exchange(_isWaitingForTheView, false)) {
        GetView().GetElement().RemoveHandler(Element::IsFocusedProperty, {this, &ElementExaminer::OnFocusedOnArrival});
    }
}

void ElementExaminer::OnPreviewDefocus() {
    // An element that waited for the view never left its place.
    const bool hasFlown = !std::exchange(_isWaitingForTheView, false);
    GetView().GetElement().RemoveHandler(Element::IsFocusedProperty, {this, &ElementExaminer::OnFocusedOnArrival});
    if (hasFlown) {
        Fly(true, 0);
    }
    GetView().EnableMeshCollider(false);
}

void ElementExaminer::Fly(bool isHome, double takenUpAt, std::optional<Pose> from) {
    const Ptr<Kelvo::GameObject> object = GetView().GetGameObject();
    if (!object) {
        return;
    }
    Kelvo::TweenOptions move{.Name = std::string(FlightName),
                             .Time = TweenTime,
                             .TakenUpAt = takenUpAt,
                             .Ease = Kelvo::EaseType::OutExpo,
                             .IsLocal = isHome};
    Kelvo::TweenOptions turn = move;
    turn.Name.clear();
    // It sets out from where it stands as the flight begins, which a flight that this one breaks into may still move
    // it from in the frame that this one is asked for. A flight asked for as the view arrives begins in the next
    // frame: a save taken before then keeps where it stands now.
    if (const Ptr<Kelvo::Transform> transform = GetView().GetTransform()) {
        _setOutFrom = from.value_or(Pose{transform->GetPosition(), transform->GetEulerAngles()});
    }
    move.OnStart = {this, [this, from] {
                        const Ptr<Kelvo::Transform> transform = GetView().GetTransform();
                        if (from) {
                            _setOutFrom = *from;
                        } else if (transform) {
                            _setOutFrom = {transform->GetPosition(), transform->GetEulerAngles()};
                        }
                    }};
    if (isHome) {
        move.OnComplete = {this, [this] { GetView().UpdateShadowActivation(); }};
        Kelvo::Tween::MoveTo(*object, GetView().GetLocalPosition(), move);
        Kelvo::Tween::RotateTo(*object, GetView().GetLocalRotation(), turn);
    } else if (const std::optional<Pose> pose = GetExaminePositionAndAngles()) {
        Kelvo::Tween::MoveTo(*object, pose->Position, move);
        Kelvo::Tween::RotateTo(*object, pose->Angles, turn);
    } else {
        return;
    }
    _isFlyingHome = isHome;
    // A save taken while it flies keeps the flight, for the resumed lab to make again.
    const Ptr<ViewModels::Player> player = GetView().GetEngine().GetPlayer();
    if (player && !std::exchange(_isAnsweringForFlights, true)) {
        player->FlightUnderWay +=
            {this, [this]() -> std::optional<ViewModels::Player::ViewFlight> {
                 const std::optional<Flight> flight = GetFlightUnderWay();
                 if (!flight) {
                     return std::nullopt;
                 }
                 return ViewModels::Player::ViewFlight{.ElementId = GetView().GetElement().GetId(),
                                                       .IsHome = flight->IsHome,
                                                       .Seconds = flight->Seconds,
                                                       .From = flight->From.Position,
                                                       .FromAngles = flight->From.Angles};
             }};
    }
}

std::optional<ElementExaminer::Flight> ElementExaminer::GetFlightUnderWay() const {
    const Ptr<Kelvo::GameObject> object = GetView().GetGameObject();
    const Ptr<Kelvo::Tween> flight = object ? Kelvo::Tween::FindByName(*object, FlightName) : nullptr;
    if (!flight) {
        return std::nullopt;
    }
    return Flight{.IsHome = _isFlyingHome,
                  .Seconds = std::clamp(flight->GetElapsed(), 0.0, static_cast<double>(TweenTime)),
                  .From = _setOutFrom};
}

void ElementExaminer::TakeUpFlight(const Flight& flight) {
    const Ptr<Kelvo::Transform> transform = GetView().GetTransform();
    if (!transform) {
        return;
    }
    transform->SetPosition(flight.From.Position);
    transform->SetEulerAngles(flight.From.Angles);
    Fly(flight.IsHome, flight.Seconds, flight.From);
}

// A focus that comes at once comes without a click, as a resumed lab's focus does: whether the element is examined is
// decided here, and from now on it hears its focus leave, to fly back then.
void ElementExaminer::OnPreviewInstantFocus() {
    if (DecideWithoutAClick()) {
        GetView().GetEngine().StartCoroutine(TakeExaminePoseAsync());
    }
}

bool ElementExaminer::DecideWithoutAClick() {
    RefreshIsExaminable();
    RemoveFocusEventListeners();
    if (!GetView().GetElement().IsExaminable()) {
        return false;
    }
    AddFocusEventListeners();
    return true;
}

// The player's eye that the pose is taken before is still put in its place while a resumed lab shows its player: the
// element keeps before it as it moves, until it has stood still for a while.
Routine ElementExaminer::TakeExaminePoseAsync() {
    std::optional<Kelvo::Vector3> eyeAtPose;
    double stillFor = 0;
    while (stillFor < EyeSettlingSeconds) {
        const Ptr<IPlayerView> playerView = GetCachedPlayerView();
        const Ptr<Kelvo::Camera> eye = playerView ? playerView->GetCamera() : GetView().GetEngine().GetPlayerCamera();
        if (!GetView().GetGameObject() || !GetView().GetElement().IsFocused() || !eye) {
            co_return;
        }
        // A flight taken up again from a save brings it there itself.
        if (Kelvo::Tween::FindByName(*GetView().GetGameObject(), FlightName)) {
            co_return;
        }
        const Kelvo::Vector3 at = eye->GetTransform().GetPosition();
        if (eyeAtPose != at) {
            stillFor = 0;
            eyeAtPose = at;
            if (const std::optional<Pose> pose = GetExaminePositionAndAngles()) {
                Kelvo::Transform& transform = *GetView().GetTransform();
                transform.SetPosition(pose->Position);
                transform.SetEulerAngles(pose->Angles);
            }
        }
        co_yield nullptr;
        stillFor += Kelvo::Time::GetDeltaTime();
    }
}

} // namespace Zemra::Zarar::Views
