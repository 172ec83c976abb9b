#include "addons/hints/HintArrow.h"

#include "foundation/scene/BoundsExtensions.h"
#include "platform/assets/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"
#include "platform/widgets/events/UICamera.h"
#include "views/player/input/CrosshairComponent.h"

#include <cmath>

namespace Zemra::Zarar::Components {

using Kelvo::Vector3;

namespace {

/// What all arrows share: made on first use and kept for the process, and made again when a reload of the engine
/// has destroyed it (leaving a lab unloads every bundle, and the materials and pictures that the lab showed).
struct HintArrowShared {
    Ref<Kelvo::Mesh> Quad;
    Ref<Kelvo::Texture2D> Texture;
    Ref<Kelvo::Material> Material;
    Ref<Kelvo::GameObject> PointerTemplate;
    bool HasLoadedResources = false;
};

constexpr float ArrowSize = 0.75f;
/// How often the place at the edge is looked for again, in seconds: what stands in the view moves without the view
/// turning, as a hand or a tablet does.
constexpr float EdgePlaceLifetime = 0.1f;

float ToSignedAngle(float angle) {
    return angle > 180 ? angle - 360 : angle;
}

/// How far a line from `from` along `way` runs on before it leaves `screen`.
float RunToTheEdge(const Kelvo::Rect& screen, Kelvo::Vector2 from, Kelvo::Vector2 way) {
    const auto runOn = [](float at, float step, float low, float high) {
        if (step > 1e-6f) {
            return (high - at) / step;
        }
        return step < -1e-6f ? (low - at) / step : Kelvo::Mathf::Infinity;
    };
    const float run =
        std::min(runOn(from.x, way.x, screen.x, screen.Max().x), runOn(from.y, way.y, screen.y, screen.Max().y));
    return std::max(run, 0.0f);
}

/// The point of a rectangle's outline at `along` pixels from its lower left corner, counted anticlockwise.
Kelvo::Vector2 PointOfOutline(const Kelvo::Rect& rect, float along) {
    const float perimeter = 2 * (rect.width + rect.height);
    along = perimeter > 0 ? std::fmod(along, perimeter) : 0;
    if (along < 0) {
        along += perimeter;
    }
    if (along < rect.width) {
        return {rect.x + along, rect.y};
    }
    along -= rect.width;
    if (along < rect.height) {
        return {rect.Max().x, rect.y + along};
    }
    along -= rect.height;
    if (along < rect.width) {
        return {rect.Max().x - along, rect.Max().y};
    }
    return {rect.x, rect.Max().y - (along - rect.width)};
}

/// Where a line from the middle of `rect` along `way` crosses its outline, counted as `PointOfOutline` counts.
float OutlineCrossing(const Kelvo::Rect& rect, Kelvo::Vector2 way) {
    const Kelvo::Vector2 half = rect.Size() / 2;
    const float toSide = std::abs(way.x) > 1e-6f ? half.x / std::abs(way.x) : Kelvo::Mathf::Infinity;
    const float toTopOrBottom = std::abs(way.y) > 1e-6f ? half.y / std::abs(way.y) : Kelvo::Mathf::Infinity;
    const Kelvo::Vector2 crossing = rect.Center() + way * std::min(toSide, toTopOrBottom);
    if (toSide <= toTopOrBottom) {
        return way.x > 0 ? rect.width + (crossing.y - rect.y)
                         : 2 * rect.width + rect.height + (rect.Max().y - crossing.y);
    }
    return way.y > 0 ? rect.width + rect.height + (rect.Max().x - crossing.x) : crossing.x - rect.x;
}

template <class T>
Ref<T> LoadResource(std::string_view path) {
    try {
        return Kelvo::Resources::Load<T>(path);
    } catch (const std::exception& failure) {
        Kelvo::Debug::LogWarning(Format("The hint arrow has no \"{0}\": {1}", path, failure.what()));
        return nullptr;
    }
}

} // namespace

void HintArrow::Describe(TypeBuilder<HintArrow>& type) {
    type.Field("Target", &HintArrow::Target);
}

HintArrow& HintArrow::Create(Kelvo::GameObject& parent, Kelvo::GameObject& target) {
    Kelvo::GameObject& object = Kelvo::GameObject::Create("HintArrow", parent.GetTransform());
    object.GetTransform().SetLocalPosition({});
    object.GetTransform().SetLocalRotation(Kelvo::Quaternion::Identity);
    object.GetTransform().SetLocalScale({1, 1, 1});
    object.SetLayer(Kelvo::Layers::NameToLayer(LayerName));
    const auto arrow = Make<HintArrow>();
    arrow->Target = target;
    object.Attach(*arrow);
    return *arrow;
}

float HintArrow::EaseInOutQuad(float start, float end, float value) {
    const float v = 2 * value;
    if (v < 1) {
        return start + (end - start) / 2 * v * v;
    }
    return start - (end - start) / 2 * ((v - 1) * (v - 3) - 1);
}

Vector3 HintArrow::GetAimPoint() const {
    return Target ? Target->GetTransform().GetPosition() - _offset : -_offset;
}

// Before the first frame

void HintArrow::OnStart() {
    // The arrow is only there to be seen: where nothing draws, it is not made, and the holder does not turn.
    if (!Kelvo::Application::IsDrawn()) {
        return;
    }
    Kelvo::GameObject& arrow = Kelvo::GameObject::Create("Arrow", GetTransform());
    arrow.GetTransform().SetLocalPosition({});
    arrow.GetTransform().SetLocalRotation(Kelvo::Quaternion::Identity);
    // Sizeless until it has been put where it leads: drawn before its first frame, it would stand at the eye.
    arrow.GetTransform().SetLocalScale({0, 0, 0});
    arrow.SetLayer(Kelvo::Layers::NameToLayer(LayerName));
    _arrow = arrow;
    CollectTargetBounds();
    BuildVisuals();
}

void HintArrow::CollectTargetBounds() {
    const std::optional<Kelvo::Bounds> bounds =
        Target ? Helpers::Extensions::KelvoExtensions::GetCollidersBounds(*Target, true) : std::nullopt;
    // Without colliders the arrow aims at the target itself.
    _offset = bounds ? Target->GetTransform().GetPosition() - bounds->Center : Vector3{};
}

void HintArrow::BuildVisuals() {
    auto& shared = Global<HintArrowShared>();
    const auto hasGone = [](const auto& resource) { return resource && !IsAlive(resource); };
    if (hasGone(shared.Texture) || hasGone(shared.PointerTemplate)) {
        shared.HasLoadedResources = false;
    }
    if (!IsAlive(shared.Quad)) {
        const float half = ArrowSize / 2;
        shared.Quad = Make<Kelvo::Mesh>();
        shared.Quad->SetVertices({{-ArrowSize, half, 0}, {0, half, 0}, {0, -half, 0}, {-ArrowSize, -half, 0}});
        shared.Quad->SetUvs(0, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        shared.Quad->SetTriangles({0, 1, 2, 0, 2, 3});
        shared.Quad->RecalculateNormals();
    }
    if (!std::exchange(shared.HasLoadedResources, true)) {
        shared.Texture = LoadResource<Kelvo::Texture2D>("arrow-blue");
        shared.PointerTemplate = LoadResource<Kelvo::GameObject>("HintArrowObjectPointer");
    }
    Kelvo::GameObject& arrow = *_arrow;
    if (shared.PointerTemplate) {
        Kelvo::GameObject& pointer = shared.PointerTemplate->Instantiate(&arrow.GetTransform());
        pointer.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
        pointer.SetActive(false);
        _pointer = pointer;
    }
    auto& renderer = arrow.AddComponent<Kelvo::MeshRenderer>();
    renderer.UsesLightProbes = false;
    renderer.UsesReflectionProbes = false;
    renderer.ReceivesShadows = false;
    renderer.ShadowCasting = Kelvo::ShadowCastingMode::Off;
    arrow.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(shared.Quad);
    if (!IsAlive(shared.Material) || shared.Material->GetMainTexture().Get() != shared.Texture.Get()) {
        shared.Material = Make<Kelvo::Material>("Unlit/Transparent HUD");
        shared.Material->SetTexture(Kelvo::ShaderProperties::MainTexture, shared.Texture);
        shared.Material->SetColor(Kelvo::Color::White);
    }
    renderer.SetSharedMaterial(shared.Material);
    _arrowRenderer = renderer;
}

Ptr<Dependencies::OVR::Scripts::CrosshairComponent> HintArrow::FindCrosshair() {
    if (!_crosshair) {
        if (const auto object = Kelvo::GameObject::Find("CrosshairObject")) {
            // The crosshair sits on its object, or on the holder above it.
            _crosshair = object->GetComponent<Dependencies::OVR::Scripts::CrosshairComponent>();
            if (!_crosshair && object->GetTransform().GetParent()) {
                _crosshair = object->GetTransform()
                                 .GetParent()
                                 ->GetGameObject()
                                 .GetComponent<Dependencies::OVR::Scripts::CrosshairComponent>();
            }
        }
    }
    return _crosshair;
}

// Each frame

void HintArrow::OnUpdate() {
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    if (!_arrow || !_arrow->IsActiveInHierarchy() || !camera) {
        return;
    }
    const float fieldOfView = camera->FieldOfView;
    Kelvo::Transform& own = GetTransform();
    Kelvo::Transform& arrow = _arrow->GetTransform();
    const Vector3 aim = GetAimPoint();
    const float now = Kelvo::Time::GetTime();
    float depth = 0.9f * Vector3::Distance(own.GetPosition(), aim);
    if (const auto crosshair = FindCrosshair()) {
        depth = crosshair->GetZDepth();
    }
    // Sized by the depth that it was put at in the frame before, it has no size in its first frame, in which the holder
    // has only begun to turn toward the target: drawn then, the pointer stood halfway between the middle of the view
    // and the target, over whatever lay there.
    const float scale = 0.06f * _placedDepth * fieldOfView / 50;
    arrow.SetLocalScale({scale, scale, scale});
    _placedDepth = depth;

    const Vector3 remembered = own.GetLocalEulerAngles();
    own.LookAt(aim, Vector3::Up);
    const Vector3 looking = own.GetLocalEulerAngles();
    own.SetLocalEulerAngles(remembered);
    const float pitch = ToSignedAngle(looking.x);
    const float yaw = ToSignedAngle(looking.y);
    const float roll = ToSignedAngle(looking.z);

    _isSnapped = IsInView(*camera, MeasureOnScreen(*camera, depth));
    // Out of view the holder turns at most 10 degrees its way, so that the pointer comes in from that side once the
    // target is in view.
    const Vector3 targetAngles = _isSnapped
                                     ? Vector3{pitch, yaw, roll}
                                     : Vector3{std::clamp(pitch, -10.0f, 10.0f), std::clamp(yaw, -10.0f, 10.0f), roll};
    if (_isSnapped != _wasSnapped) {
        _isTurning = true;
        _turnStart = now;
        if (_pointer) {
            _pointer->SetActive(_isSnapped);
        }
        if (_arrowRenderer) {
            _arrowRenderer->SetEnabled(!_isSnapped);
        }
    }
    _wasSnapped = _isSnapped;

    if (_isTurning) {
        const Vector3 current = own.GetLocalEulerAngles();
        Vector3 turned;
        for (int axis = 0; axis < 3; ++axis) {
            float velocity = 0;
            turned[axis] =
                Kelvo::Mathf::SmoothDampAngle(current[axis], targetAngles[axis], velocity, 0.05f * SnapDuration,
                                              std::numeric_limits<float>::infinity(), Kelvo::Time::GetDeltaTime());
        }
        own.SetLocalEulerAngles(turned);
        _isTurning = now - _turnStart <= SnapDuration;
    } else {
        own.SetLocalEulerAngles(targetAngles);
    }

    if (_isSnapped) {
        _edgePlace.reset();
        arrow.SetLocalEulerAngles({0, 0, 0});
        arrow.SetLocalPosition({0, 0, depth});
    } else {
        PlaceAtTheEdge(*camera, depth, now);
    }
}

// Out of view, at the edge

HintArrow::ScreenMeasures HintArrow::MeasureOnScreen(const Kelvo::Camera& camera, float depth) const {
    ScreenMeasures measures;
    measures.Screen = camera.GetPixelRect();
    const float seen = 2 * depth * std::tan(camera.GetDrawnFieldOfView() / 2 * Kelvo::Mathf::Deg2Rad);
    const float pixelsPerMetre = seen > 0 ? measures.Screen.height / seen : 0;
    const float scale = 0.06f * depth * camera.FieldOfView / 50 * pixelsPerMetre;
    measures.Length = ArrowSize * scale;
    measures.HalfWidth = ArrowSize / 2 * scale;
    measures.Bounce = Magnitude * scale;
    measures.Band = measures.Bounce + measures.HalfWidth + std::max(2.0f, measures.Screen.height / 100);
    return measures;
}

bool HintArrow::IsInView(const Kelvo::Camera& camera, const ScreenMeasures& measures) const {
    const Vector3 local = camera.GetTransform().InverseTransformPoint(GetAimPoint());
    if (local.z <= camera.NearClipPlane) {
        return false;
    }
    const Vector3 point = camera.WorldToScreenPoint(GetAimPoint());
    const Kelvo::Rect& screen = measures.Screen;
    const float margin = measures.HalfWidth;
    return point.x >= screen.x + margin && point.x <= screen.Max().x - margin && point.y >= screen.y + margin &&
           point.y <= screen.Max().y - margin;
}

Kelvo::Vector2 HintArrow::WayTowardsTheAim(const Kelvo::Camera& camera, Kelvo::Vector2 from) const {
    const Vector3 local = camera.GetTransform().InverseTransformPoint(GetAimPoint());
    // Behind, or beside, the camera the way is the way to turn, which the screen shows by its sides.
    if (local.z < 0.05f * local.Magnitude()) {
        const Kelvo::Vector2 side{local.x, local.y};
        return side.SqrMagnitude() > 1e-12f ? side.Normalized() : Kelvo::Vector2{1, 0};
    }
    const Vector3 point = camera.WorldToScreenPoint(GetAimPoint());
    const Kelvo::Vector2 way = point.XY() - from;
    return way.SqrMagnitude() > 1e-6f ? way.Normalized() : Kelvo::Vector2{1, 0};
}

HintArrow::EdgePlace HintArrow::FindEdgePlace(const Kelvo::Camera& camera, const ScreenMeasures& measures) const {
    const Kelvo::Rect& screen = measures.Screen;
    const Kelvo::Vector2 inset{std::min(measures.Band, screen.width / 2), std::min(measures.Band, screen.height / 2)};
    const Kelvo::Rect outline = Kelvo::Rect::FromMinMax(screen.Min() + inset, screen.Max() - inset);
    const float perimeter = 2 * (outline.width + outline.height);
    const float ideal = OutlineCrossing(outline, WayTowardsTheAim(camera, outline.Center()));
    const auto placeAt = [&](float along) {
        const Kelvo::Vector2 tip = PointOfOutline(outline, along);
        return EdgePlace{tip, WayTowardsTheAim(camera, tip)};
    };
    // Along the outline both ways from where the line from the middle to the target crosses it, nearest first, to the
    // first place whose arrow points out of the screen soon and stands over nothing else that takes clicks.
    const float step = std::max(measures.HalfWidth, 1.0f);
    const int steps = static_cast<int>(perimeter / step / 2);
    for (int count = 0; count <= 2 * steps; ++count) {
        const float offset = static_cast<float>((count + 1) / 2) * step * (count % 2 == 0 ? 1.0f : -1.0f);
        const EdgePlace place = placeAt(ideal + offset);
        const float run = RunToTheEdge(screen, place.Tip, place.Way);
        if (run <= 3 * measures.Band + measures.Length && IsClearAt(place, measures)) {
            return place;
        }
    }
    return placeAt(ideal);
}

bool HintArrow::IsClearAt(const EdgePlace& place, const ScreenMeasures& measures) const {
    const Kelvo::Vector2 across{-place.Way.y, place.Way.x};
    const float back = measures.Length;
    const float ahead =
        measures.Bounce + RunToTheEdge(measures.Screen, place.Tip + place.Way * measures.Bounce, place.Way);
    // A few pixels apart, so that nothing that the learner could click slips between the points.
    const float spacing = std::max(2.0f, measures.Screen.height / 240);
    const int lengthwise = static_cast<int>(std::ceil((back + ahead) / spacing));
    const int crosswise = static_cast<int>(std::ceil(2 * measures.HalfWidth / spacing));
    for (int along = 0; along <= lengthwise; ++along) {
        const float distance =
            -back + (back + ahead) * static_cast<float>(along) / static_cast<float>(std::max(lengthwise, 1));
        for (int side = 0; side <= crosswise; ++side) {
            const float offset = -measures.HalfWidth + 2 * measures.HalfWidth * static_cast<float>(side) /
                                                           static_cast<float>(std::max(crosswise, 1));
            const Kelvo::Vector2 point = place.Tip + place.Way * distance + across * offset;
            if (!measures.Screen.Contains(point)) {
                continue;
            }
            const Ptr<Kelvo::Collider> found = Kelvo::UICamera::FindReachableAt(point);
            if (found && !(Target && found->GetTransform().IsChildOf(Target->GetTransform()))) {
                return false;
            }
        }
    }
    return true;
}

std::optional<Kelvo::Rect> HintArrow::GetDrawnAtTheEdge(const Kelvo::Camera& camera) const {
    if (!_edgePlace || _isSnapped || !_arrowRenderer || !_arrowRenderer->IsActiveAndEnabled() || _placedDepth <= 0) {
        return std::nullopt;
    }
    const ScreenMeasures measures = MeasureOnScreen(camera, _placedDepth);
    const Kelvo::Vector2 rest = _edgePlace->Tip;
    const Kelvo::Vector2 way = WayTowardsTheAim(camera, rest);
    const Kelvo::Vector2 across{-way.y, way.x};
    // From its tail at rest to its tip at the far end of its bounce, as wide as it is.
    Kelvo::Vector2 low = rest;
    Kelvo::Vector2 high = rest;
    for (const float along : {-measures.Length, measures.Bounce}) {
        for (const float side : {-measures.HalfWidth, measures.HalfWidth}) {
            const Kelvo::Vector2 corner = rest + way * along + across * side;
            low = Kelvo::Vector2::Min(low, corner);
            high = Kelvo::Vector2::Max(high, corner);
        }
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

void HintArrow::PlaceAtTheEdge(const Kelvo::Camera& camera, float depth, float now) {
    const ScreenMeasures measures = MeasureOnScreen(camera, depth);
    if (!_edgePlace || now - _edgePlaceTime >= EdgePlaceLifetime || now < _edgePlaceTime) {
        _edgePlace = FindEdgePlace(camera, measures);
        _edgePlaceTime = now;
    }
    // The holder turns, so the arrow is put where the screen shows it, in the plane at its depth.
    // Its way is taken again as the view turns, so that it bounces on the line to the target.
    const Kelvo::Vector2 rest = _edgePlace->Tip;
    const Kelvo::Vector2 way = WayTowardsTheAim(camera, rest);
    const float eased = EaseInOutQuad(0, measures.Bounce, std::abs(std::fmod(now * Speed, 2.0f) - 1));
    const Kelvo::Vector2 tip = rest + way * eased;
    Kelvo::Transform& arrow = _arrow->GetTransform();
    arrow.SetPosition(camera.ScreenToWorldPoint({tip.x, tip.y, depth}));
    const float angle = std::atan2(way.y, way.x) * Kelvo::Mathf::Rad2Deg;
    arrow.SetRotation(camera.GetTransform().GetRotation() * Kelvo::Quaternion::Euler(0, 0, angle));
}

} // namespace Zemra::Zarar::Components
