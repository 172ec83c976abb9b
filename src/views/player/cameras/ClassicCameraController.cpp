#include "views/player/cameras/ClassicCameraController.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "platform/math/Mathf.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/events/UICamera.h"
#include "views/performance/CustomQuality.h"
#include "views/player/cameras/CameraLerp.h"
#include "views/player/relative/MouseOrbit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

namespace {

/// How near the hands come to what the view zooms to.
constexpr float HandsClearance = 0.6f;
constexpr float MoveDuration = 0.8f;
constexpr float ExaminePitch = 30;
constexpr float LookAboveCentre = 10;
constexpr std::string_view TurnTweenName = "CameraTurn";
/// The part of the view that a turn to show a thing brings it into, on both axes, in the view's units: just inside the
/// band that keyboard navigation takes for seen, so that the least turn shows it and the rest of the framing moves as
/// little as it can, the readings on the wall staying under the card and in the picture.
constexpr float ShownLow = 0.31f;
constexpr float ShownHigh = 0.69f;
/// How far from the framing, in degrees, a turn looks for a view that keeps the readings with the chosen thing.
constexpr float SearchedYaw = 50;
constexpr float SearchedPitch = 30;

/// An angle in degrees as the nearest turn from zero, between -180 and 180.
float Signed(float degrees) {
    const float turned = std::fmod(degrees + 180, 360.0f);
    return (turned < 0 ? turned + 360 : turned) - 180;
}

/// The turn from `current` (degrees) that brings a thing seen at `angle` off the view axis into [low, high] of a view
/// whose half width has the tangent `halfTangent`; none when it is there already.
float TurnIntoBand(float current, float angle, float halfTangent) {
    const auto shownAt = [&](float turn) {
        return 0.5f + std::tan((angle - turn) * Kelvo::Mathf::Deg2Rad) / (2 * halfTangent);
    };
    const auto turnFor = [&](float place) {
        return angle - std::atan((place - 0.5f) * 2 * halfTangent) * Kelvo::Mathf::Rad2Deg;
    };
    const float place = shownAt(current);
    if (std::abs(Signed(angle - current)) >= 90 || place < ShownLow) {
        return std::abs(Signed(angle - current)) >= 90 ? angle : turnFor(ShownLow);
    }
    return place > ShownHigh ? turnFor(ShownHigh) : current;
}

/// What the camera would show from where it stands with other look angles, worked out without turning it.
class Sight {
public:
    explicit Sight(const Kelvo::Camera& camera)
        : _eye(camera.GetTransform().GetPosition()),
          _halfTangent(std::tan(camera.GetDrawnFieldOfView() / 2 * Kelvo::Mathf::Deg2Rad)),
          _aspect(camera.GetAspect()) {}

    /// Where the point lies in the view's units, looking with these angles: 0 to 1 across and up, in front of the eye
    /// when z is positive.
    Kelvo::Vector3 Place(Kelvo::Vector3 point, Kelvo::Vector3 angles) const {
        const Kelvo::Vector3 local = Kelvo::Quaternion::Euler(angles).Inverse() * (point - _eye);
        if (local.z <= 0) {
            return {-1, -1, local.z};
        }
        const float height = 2 * local.z * _halfTangent;
        return {local.x / (height * _aspect) + 0.5f, local.y / height + 0.5f, local.z};
    }
    /// Whether every point lies in the picture, a little inside its edges.
    bool ShowsWhole(const std::vector<Kelvo::Vector3>& points, Kelvo::Vector3 angles) const {
        return std::ranges::all_of(points, [&](Kelvo::Vector3 point) {
            const Kelvo::Vector3 place = Place(point, angles);
            return place.z > 0 && place.x >= EdgeMargin && place.x <= 1 - EdgeMargin && place.y >= EdgeMargin &&
                   place.y <= 1 - EdgeMargin;
        });
    }
    /// How far the point lies outside the band that a turn to show a thing brings it into, across and up together.
    float OutsideTheBand(Kelvo::Vector3 point, Kelvo::Vector3 angles) const {
        const Kelvo::Vector3 place = Place(point, angles);
        if (place.z <= 0) {
            return 2;
        }
        const auto outside = [](float at) { return std::max({0.0f, ShownLow - at, at - ShownHigh}); };
        return outside(place.x) + outside(place.y);
    }

private:
    static constexpr float EdgeMargin = 0.004f;

    Kelvo::Vector3 _eye;
    float _halfTangent;
    float _aspect;
};

/// The corners of the box around what the object draws, or its middle where it draws nothing.
std::vector<Kelvo::Vector3> OutlineOf(const Kelvo::GameObject& object) {
    std::optional<Kelvo::Bounds> bounds;
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (!bounds) {
            bounds = renderer->GetBounds();
        } else {
            bounds->Encapsulate(renderer->GetBounds());
        }
    }
    if (!bounds) {
        return {Extensions::KelvoExtensions::GetBoundsCenter(&object)};
    }
    std::vector<Kelvo::Vector3> corners;
    const Kelvo::Vector3 low = bounds->Min();
    const Kelvo::Vector3 high = bounds->Max();
    for (int corner = 0; corner < 8; ++corner) {
        corners.push_back({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
    }
    return corners;
}

/// The look nearest `preferred` that shows the target whole with every kept point, bringing the target as near the
/// band as that allows; none where no look near the framing shows them all.
std::optional<Kelvo::Vector3> LookKeeping(const Sight& sight, Kelvo::Vector3 framed, Kelvo::Vector3 preferred,
                                          Kelvo::Vector3 target, const std::vector<Kelvo::Vector3>& shown) {
    std::optional<Kelvo::Vector3> best;
    float bestMiss = 0;
    float bestTurn = 0;
    const auto consider = [&](Kelvo::Vector3 angles) {
        if (!sight.ShowsWhole(shown, angles)) {
            return;
        }
        const float miss = sight.OutsideTheBand(target, angles);
        const float turn = std::hypot(Signed(angles.x - preferred.x), Signed(angles.y - preferred.y));
        // A hundredth of the view nearer the band outweighs any turn: the thing chosen comes as far in as it can.
        if (!best || miss < bestMiss - 0.001f || (miss < bestMiss + 0.001f && turn < bestTurn)) {
            best = angles;
            bestMiss = miss;
            bestTurn = turn;
        }
    };
    // Every look a degree apart around the framing, then every tenth of a degree around the best of those.
    for (float pitch = -SearchedPitch; pitch <= SearchedPitch; pitch += 1) {
        for (float yaw = -SearchedYaw; yaw <= SearchedYaw; yaw += 1) {
            consider({framed.x + pitch, framed.y + yaw, framed.z});
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const Kelvo::Vector3 coarse = *best;
    for (float pitch = -1; pitch <= 1.001f; pitch += 0.1f) {
        for (float yaw = -1; yaw <= 1.001f; yaw += 0.1f) {
            consider({coarse.x + pitch, coarse.y + yaw, coarse.z});
        }
    }
    return best;
}

} // namespace

bool ClassicCameraController::AnimateTo(Ptr<Kelvo::GameObject> toCamera, std::optional<Kelvo::Vector3> lookAt,
                                        Ptr<Kelvo::GameObject> lookAtTarget, Ptr<Kelvo::GameObject> zoomTarget,
                                        bool isZoomOut, bool instantFocus, const Callback& onCompleted) {
    if (!IsAlive(toCamera)) {
        throw PlatformException("Could not animate camera. No camera specified");
    }
    const Ptr<Kelvo::Camera> target = toCamera->GetComponent<Kelvo::Camera>();
    if (JoinMoveUnderWay(target, lookAtTarget, zoomTarget, instantFocus, onCompleted)) {
        return true;
    }
    _zoomOrigin = isZoomOut ? nullptr : _zoomTarget.Get();
    _zoomTarget = zoomTarget;

    // The end of the move under way may ask for a move of its own, as a focus that waited for it: one that goes where
    // this one goes is this one, any other is over as this one begins. So one move at most is ever under way.
    Kelvo::GameObject& cameraObject = CameraTarget->GetGameObject();
    while (const Ptr<Components::CameraLerp> running = cameraObject.GetComponent<Components::CameraLerp>()) {
        running->CancelAnimation();
        if (IsAlive(running)) {
            running->DestroyImmediate();
        }
        // A move that the end began now has no way behind it.
        if (JoinMoveUnderWay(target, lookAtTarget, zoomTarget, instantFocus, onCompleted)) {
            return false;
        }
    }
    StopTurns();
    SetIsCameraAnimating(true);
    if (const Ptr<Kelvo::Camera> camera = cameraObject.GetComponent<Kelvo::Camera>()) {
        _fieldOfViewSetOutWith = camera->FieldOfView;
    }

    auto& lerp = cameraObject.AddComponent<Components::CameraLerp>();
    lerp.InstantFocus = instantFocus;
    lerp.TargetCamera = toCamera->GetComponent<Kelvo::Camera>();
    lerp.TargetGameObject = zoomTarget;
    lerp.LookAt = lookAt;
    lerp.LookAtTarget = lookAtTarget;
    _framedAngles = lerp.GetTargetEulerAngles();
    lerp.Completed += {this, &ClassicCameraController::OnAnimationCompleted};
    if (instantFocus) {
        Components::CameraLerp::DoInstantLerping(lerp);
    }
    // A lerp completes once, and drops its handlers when it goes.
    lerp.Completed += {this, [onCompleted] { onCompleted(); }};
    lerp.LerpUpdated += {this, &ClassicCameraController::OnLerpUpdate};
    lerp.FieldOfViewScaling = 1;
    OnLerpUpdate();

    if (const Ptr<Components::CustomQuality> quality = toCamera->GetComponent<Components::CustomQuality>()) {
        quality->Apply();
    }
    return false;
}

bool ClassicCameraController::JoinMoveUnderWay(Ptr<Kelvo::Camera> toCamera, Ptr<Kelvo::GameObject> lookAtTarget,
                                               Ptr<Kelvo::GameObject> zoomTarget, bool instantFocus,
                                               const Callback& onCompleted) {
    const Ptr<Components::CameraLerp> running = CameraTarget->GetGameObject().GetComponent<Components::CameraLerp>();
    if (!running || running->IsFinished() || instantFocus || running->InstantFocus ||
        running->TargetCamera.Get() != toCamera || running->LookAtTarget.Get() != lookAtTarget ||
        running->TargetGameObject.Get() != zoomTarget) {
        return false;
    }
    running->Completed += {this, [onCompleted] { onCompleted(); }};
    return true;
}

void ClassicCameraController::OnLerpUpdate() {
    // The move is the program's: what it brings under the resting pointer, the learner has not aimed at.
    Kelvo::UICamera::HoldAimWhileTheViewTurnsByItself();
    AlignHandsToCamera();
    if (const Ptr<Kelvo::Transform> camera = CameraTarget) {
        if (const Ptr<Kelvo::Camera> component = camera->GetComponent<Kelvo::Camera>()) {
            OnCameraAnimating(*component);
        }
    }
}

void ClassicCameraController::OnAnimationCompleted(Components::CameraLerpBase& lerp) {
    lerp.Completed -= {this, &ClassicCameraController::OnAnimationCompleted};
    SetIsCameraAnimating(false);
    _zoomOrigin = nullptr;
}

void ClassicCameraController::SetIsCameraAnimating(bool isAnimating) {
    if (isAnimating != IsCameraAnimating) {
        DebugHelper::Log(LogCategory::General, isAnimating ? "Camera moving" : "Camera at rest");
    }
    IsCameraAnimating = isAnimating;
}

void ClassicCameraController::AlignHandsToCamera() {
    if (!HangHandsBelowTheEye()) {
        return;
    }
    Kelvo::Transform& hands = *HandsRoot.Get();
    const Kelvo::Transform& camera = *CameraTarget.Get();
    if (const Ptr<Kelvo::GameObject> zoomTarget = _zoomTarget) {
        const Kelvo::Vector3 eye = camera.GetPosition();
        const float d = Kelvo::Vector3::Distance(eye, hands.GetPosition());
        float t = Kelvo::Vector3::Distance(eye, zoomTarget->GetTransform().GetPosition());
        if (const Ptr<Kelvo::GameObject> origin = _zoomOrigin) {
            t = std::min(t, Kelvo::Vector3::Distance(eye, origin->GetTransform().GetPosition()));
        }
        if (d > t - HandsClearance) {
            hands.Translate({0, std::min(t - d, 0.0f) * -0.3f, t - d - HandsClearance});
        }
    }
    TiltHandsTowardsTheEye();
}

void ClassicCameraController::Examine(Ptr<Kelvo::GameObject> /*target*/, bool instant, const Callback& onCompleted) {
    const Kelvo::Vector3 angles = CameraTarget->GetEulerAngles();
    _lastAngleX = angles.x;
    RotateCameraAngles({ExaminePitch, angles.y, 0}, instant ? 0 : MoveDuration, nullptr);
    onCompleted();
}

void ClassicCameraController::QuitExamine(bool instant, const Callback& onCompleted) {
    RotateCameraAngles({_lastAngleX, CameraTarget->GetEulerAngles().y, 0}, instant ? 0 : MoveDuration, nullptr);
    onCompleted();
}

void ClassicCameraController::LookAt(Kelvo::GameObject& target, bool instant, const Callback& onCompleted) {
    LookAt(target, instant ? 0 : MoveDuration, onCompleted);
}

void ClassicCameraController::LookAt(Kelvo::GameObject& target, float duration, const Callback& onCompleted) {
    const Kelvo::Vector3 direction =
        Extensions::KelvoExtensions::GetBoundsCenter(&target) - CameraTarget->GetPosition();
    const Kelvo::Vector3 angles = Kelvo::Quaternion::LookRotation(direction, Kelvo::Vector3::Up).EulerAngles();
    RotateCameraAngles({angles.x - LookAboveCentre, angles.y, angles.z}, duration, onCompleted);
}

void ClassicCameraController::TurnToShow(Kelvo::GameObject& target,
                                         const std::vector<Ptr<Kelvo::GameObject>>& keptInView, bool instant,
                                         const Callback& onCompleted) {
    const Kelvo::Transform& eye = *CameraTarget;
    const Ptr<Kelvo::Camera> camera = eye.GetGameObject().GetComponent<Kelvo::Camera>();
    if (!camera) {
        LookAt(target, instant, onCompleted);
        return;
    }
    const Kelvo::Vector3 toTarget = Extensions::KelvoExtensions::GetBoundsCenter(&target) - eye.GetPosition();
    // From the look that the place was framed with, not from where the last turns left the view: a thing that the
    // framing shows in the middle brings the framing back, so that the turns do not add up and carry the readings on
    // the wall off the screen or under the card.
    const Kelvo::Vector3 angles = _framedAngles.value_or(eye.GetEulerAngles());
    const float verticalTangent = std::tan(camera->GetDrawnFieldOfView() / 2 * Kelvo::Mathf::Deg2Rad);
    // Across first, about the upright axis; then up or down, now that the thing lies on the view's middle line. A
    // pitch counts downwards, so the thing's height above the eye counts against it.
    const float bearing = std::atan2(toTarget.x, toTarget.z) * Kelvo::Mathf::Rad2Deg;
    const float yaw = TurnIntoBand(Signed(angles.y), bearing, verticalTangent * camera->GetAspect());
    const float flat = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
    const float elevation = std::atan2(toTarget.y, flat) * Kelvo::Mathf::Rad2Deg;
    const float pitch = -TurnIntoBand(-Signed(angles.x), elevation, verticalTangent);
    Kelvo::Vector3 look{pitch, yaw, angles.z};
    // What the place shows whole in its framing and must stay in view, its readings, stays there where the picture
    // holds it together with the target: the target then comes only as far into the view as they let it. A window
    // narrower than the place's framing would otherwise turn them off the picture to show a thing at its end.
    const Sight sight(*camera);
    std::vector<Kelvo::Vector3> shown = OutlineOf(target);
    const size_t ownPoints = shown.size();
    for (const Ptr<Kelvo::GameObject>& kept : keptInView) {
        const std::vector<Kelvo::Vector3> outline = kept ? OutlineOf(*kept) : std::vector<Kelvo::Vector3>{};
        if (!outline.empty() && sight.ShowsWhole(outline, angles)) {
            shown.insert(shown.end(), outline.begin(), outline.end());
        }
    }
    if (shown.size() > ownPoints && !sight.ShowsWhole(shown, look)) {
        const Kelvo::Vector3 middle = Extensions::KelvoExtensions::GetBoundsCenter(&target);
        look = LookKeeping(sight, angles, look, middle, shown).value_or(look);
    }
    RotateCameraAngles(look, instant ? 0 : MoveDuration, onCompleted);
}

void ClassicCameraController::RotateCameraAngles(Kelvo::Vector3 angles, float duration, const Callback& onCompleted,
                                                 double takenUpAt) {
    Kelvo::Transform& camera = *CameraTarget;
    StopTurns();
    // The turn is the program's: what it brings under the resting pointer, the learner has not aimed at.
    Kelvo::UICamera::HoldAimWhileTheViewTurnsByItself();
    if (duration < Kelvo::Mathf::Epsilon) {
        camera.SetEulerAngles(angles);
        OnCameraTurned();
        onCompleted();
        return;
    }
    _turn = Turn{.From = camera.GetEulerAngles(), .To = angles, .Duration = duration};
    // Each finished turn is kept as the learner's look, as a jump or a drag is, so that a resume faces the same way.
    Kelvo::Tween::RotateTo(camera.GetGameObject(), angles,
                           {.Name = std::string(TurnTweenName),
                            .Time = duration,
                            .TakenUpAt = takenUpAt,
                            .Ease = Kelvo::EaseType::OutCubic,
                            .OnUpdate = {this,
                                         [this] {
                                             Kelvo::UICamera::HoldAimWhileTheViewTurnsByItself();
                                             AlignHandsToCamera();
                                         }},
                            .OnComplete = {this, [this] {
                                               _turn.reset();
                                               const Callback turned = std::exchange(_turnCompleted, nullptr);
                                               OnCameraTurned();
                                               turned();
                                           }}});
    _turnCompleted = onCompleted;
}

void ClassicCameraController::StopTurns() {
    _turn.reset();
    if (const Ptr<Kelvo::Transform> camera = CameraTarget) {
        Kelvo::Tween::StopByName(camera->GetGameObject(), TurnTweenName);
    }
    // A turn cut short is over all the same for whoever waits for it; the look it left is not kept, the newer move
    // notes its own.
    const Callback cut = std::exchange(_turnCompleted, nullptr);
    cut();
}

std::optional<BaseCameraController::Turn> ClassicCameraController::GetTurnUnderWay() const {
    const Ptr<Kelvo::Transform> camera = CameraTarget;
    const Ptr<Kelvo::Tween> tween =
        camera && _turn ? Kelvo::Tween::FindByName(camera->GetGameObject(), TurnTweenName) : nullptr;
    if (!tween) {
        return std::nullopt;
    }
    Turn turn = *_turn;
    turn.Seconds = std::clamp(tween->GetElapsed(), 0.0, static_cast<double>(turn.Duration));
    return turn;
}

// Whoever waited for the turn that the save broke into has its own place in the save: the turn taken up is the view's
// alone.
void ClassicCameraController::TakeUpTurn(const Turn& turn) {
    if (!CameraTarget || !(turn.Duration > 0)) {
        return;
    }
    CameraTarget->SetEulerAngles(turn.From);
    AlignHandsToCamera();
    RotateCameraAngles(turn.To, turn.Duration, nullptr, turn.Seconds);
    // The camera reads the angles back through its rotation, a last digit off: a save of the turn taken up says what
    // the save that it was taken up from said.
    if (_turn) {
        _turn->From = turn.From;
    }
}

void ClassicCameraController::OnStart() {
    if (const Ptr<Kelvo::Transform> camera = CameraTarget) {
        if (const Ptr<Components::MouseOrbit> orbit = camera->GetComponent<Components::MouseOrbit>()) {
            orbit->OnUpdateTransform += {this, &ClassicCameraController::OnLerpUpdate};
        }
    }
}

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
