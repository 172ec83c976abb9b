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
#include "platform/system/Debug.h"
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
    float HorizontalHalfAngle = 0;
    float VerticalHalfAngle = 0;
    float Aspect = -1;
    float FieldOfView = -1;
};

constexpr float ArrowSize = 0.75f;

float ToSignedAngle(float angle) {
    return angle > 180 ? angle - 360 : angle;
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

Kelvo::Vector2 HintArrow::GetSnapWindow(float aspect, float fieldOfView) {
    const float factor = fieldOfView / 50;
    return {factor * (aspect * 21), factor * 22};
}

Vector3 HintArrow::GetAimPoint() const {
    return Target ? Target->GetTransform().GetPosition() - _offset : -_offset;
}

// Before the first frame

void HintArrow::OnStart() {
    Kelvo::GameObject& arrow = Kelvo::GameObject::Create("Arrow", GetTransform());
    arrow.GetTransform().SetLocalPosition({});
    arrow.GetTransform().SetLocalRotation(Kelvo::Quaternion::Identity);
    arrow.GetTransform().SetLocalScale({1, 1, 1});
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
    auto& shared = Global<HintArrowShared>();
    const float aspect = camera->GetAspect();
    const float fieldOfView = camera->FieldOfView;
    if (!Kelvo::Mathf::Approximately(aspect, shared.Aspect) ||
        !Kelvo::Mathf::Approximately(fieldOfView, shared.FieldOfView)) {
        const Kelvo::Vector2 window = GetSnapWindow(aspect, fieldOfView);
        shared.HorizontalHalfAngle = window.x;
        shared.VerticalHalfAngle = window.y;
        shared.Aspect = aspect;
        shared.FieldOfView = fieldOfView;
    }

    Kelvo::Transform& own = GetTransform();
    Kelvo::Transform& arrow = _arrow->GetTransform();
    const Vector3 aim = GetAimPoint();
    const float scale = 0.06f * arrow.GetLocalPosition().z * fieldOfView / 50;
    arrow.SetLocalScale({scale, scale, scale});

    const Vector3 remembered = own.GetLocalEulerAngles();
    own.LookAt(aim, Vector3::Up);
    const Vector3 looking = own.GetLocalEulerAngles();
    own.SetLocalEulerAngles(remembered);
    const float pitch = ToSignedAngle(looking.x);
    const float yaw = ToSignedAngle(looking.y);
    const float roll = ToSignedAngle(looking.z);

    _isSnapped = std::abs(yaw) < shared.HorizontalHalfAngle && std::abs(pitch) < shared.VerticalHalfAngle;
    Vector3 targetAngles{pitch, yaw, roll};
    if (_isSnapped) {
        arrow.SetLocalEulerAngles({0, 0, 0});
    } else {
        const float clampedPitch = std::clamp(pitch, -10.0f, 10.0f);
        const float clampedYaw = std::clamp(yaw, -10.0f, 10.0f);
        arrow.SetLocalEulerAngles({0, 0, -(roll + std::atan2(clampedPitch, clampedYaw) * 57.29578f)});
        targetAngles = {clampedPitch, clampedYaw, roll};
    }

    const float now = Kelvo::Time::GetTime();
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

    Vector3 base{0, 0, 0};
    if (const auto crosshair = FindCrosshair()) {
        base.z = crosshair->GetZDepth();
    } else {
        base = Vector3::Forward * (0.9f * Vector3::Distance(own.GetPosition(), aim));
    }
    const float amount = (_isSnapped ? 0.0f : Magnitude) * arrow.GetLocalScale().x;
    const float eased = EaseInOutQuad(0, amount, std::abs(std::fmod(now * Speed, 2.0f) - 1));
    const float theta = arrow.GetLocalEulerAngles().z * 0.017453292f;
    arrow.SetLocalPosition(base + Vector3{eased * std::cos(theta), eased * std::sin(theta), 0});
}

} // namespace Zemra::Zarar::Components
