/*
 * Gives box, sphere and capsule colliders their bounds, triangles, Bullet shapes and ray hits,
 * worked out from the transform on each call. Setters that change a shape go through
 * NotifyShapeChanged, which raises its version and tells the ColliderIndex; a moved transform
 * tells the index too, in both cases only while the collider is active. Raycast filters rays and
 * completes the hit, while each shape's Intersect finds just the distance and the normal.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Bullet.h"
#include "platform/physics/ColliderIndex.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace Kelvo {
namespace {

/// `placement` turns the cube of size 1 into the box.
std::vector<Vector3> TrianglesOfBox(const Matrix4x4& placement) {
    std::vector<Vector3> corners;
    for (const Vector3 normal :
         {Vector3::Right, Vector3::Left, Vector3::Up, Vector3::Down, Vector3::Forward, Vector3::Back}) {
        // Each face gives two triangles, 36 corners in all. As v is the cross of normal and u,
        // each triangle winds so that its own cross product points out of the box; navigation
        // needs this to tell a top face from an underside.
        const Vector3 u = Vector3::AnyPerpendicular(normal);
        const Vector3 v = Vector3::Cross(normal, u);
        for (const Vector3 offset : {-u - v, u - v, u + v, -u - v, u + v, v - u}) {
            corners.push_back(placement.MultiplyPoint3x4((normal + offset) / 2));
        }
    }
    return corners;
}

/// The first distance at which `offset + direction * distance` has the length `radius`.
std::optional<float> EnterRadius(Vector3 offset, Vector3 direction, float radius) {
    const float speedSquared = direction.SqrMagnitude();
    // A ray along a capsule's axis has nothing left after projection, and so does not enter from
    // the side.
    if (speedSquared < 1e-12f) {
        return std::nullopt;
    }
    // Here the ray passes nearest to the centre, and it enters half a chord earlier. With an
    // offset of (-5, 0, 0), a direction of (2, 0, 0) and a radius of 2, closest is 2.5,
    // depthSquared is 4 and the distance is 2.5 - 1 = 1.5. A negative distance means that the
    // entry lies behind the start, which is no hit.
    const float closest = -Vector3::Dot(offset, direction) / speedSquared;
    const float depthSquared = radius * radius - (offset + direction * closest).SqrMagnitude();
    const float distance = closest - std::sqrt(std::max(depthSquared, 0.0f) / speedSquared);
    return depthSquared >= 0 && distance >= 0 ? std::optional(distance) : std::nullopt;
}

Vector3 ClosestOnSegment(Vector3 point, Vector3 center, Vector3 halfAxis) {
    return center + Vector3::ClampMagnitude(Vector3::Project(point - center, halfAxis), halfAxis.Magnitude());
}

} // namespace

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("IsTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
}

void Collider::SetTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
}

Bounds Collider::GetBounds() const {
    return IsActiveAndEnabled() ? ComputeBounds() : Bounds{GetTransform().GetPosition()};
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    if (!IsActiveAndEnabled() || ray.Direction == Vector3::Zero || !(ray.Origin + ray.Direction).IsFinite()) {
        return std::nullopt;
    }
    std::optional<RaycastHit> hit = Intersect(ray);
    if (!hit || hit->Distance > maxDistance) {
        return std::nullopt;
    }
    hit->Collider = this;
    hit->Point = ray.GetPoint(hit->Distance);
    return hit;
}

Ptr<Rigidbody> Collider::GetAttachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

Vector3 Collider::GetWorldCenter() const {
    return GetTransform().TransformPoint(GetLocalCenter());
}

std::vector<Vector3> Collider::GetWorldTriangles() const {
    // A shape that does not override this stands as its axis-aligned bounding box. ComputeBounds
    // is used because GetBounds shrinks to a point while the collider is inactive.
    const Bounds bounds = ComputeBounds();
    return TrianglesOfBox(Matrix4x4::TRS(bounds.Center, Quaternion::Identity, bounds.Size));
}

void Collider::NotifyShapeChanged() {
    ++_shapeVersion;
    OnTransformChanged();
}

void Collider::OnEnable() {
    WatchTransform(true);
    OnTransformChanged();
}

void Collider::OnDisable() {
    WatchTransform(false);
    ColliderIndex::Current().Remove(*this);
}

void Collider::OnTransformChanged() {
    // Setters also lead here on a disabled collider, which must not get back into the index that
    // OnDisable took it out of.
    if (IsActiveAndEnabled()) {
        ColliderIndex::Current().Touch(*this);
    }
}

void PrimitiveCollider::Describe(TypeBuilder<PrimitiveCollider>& type) {
    type.Field("Center", &PrimitiveCollider::GetCenter, &PrimitiveCollider::SetCenter);
}

void PrimitiveCollider::SetCenter(Vector3 center) {
    if (center.IsFinite() && !center.Equals(_center)) {
        _center = center;
        NotifyShapeChanged();
    }
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Field("Size", &BoxCollider::GetSize, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(Vector3 size) {
    if (size.IsFinite() && !size.Equals(_size)) {
        _size = size;
        NotifyShapeChanged();
    }
}

Vector3 BoxCollider::GetWorldSize() const {
    return Vector3::Scale(_size, GetTransform().GetLossyScale()).Abs();
}

std::vector<Vector3> BoxCollider::GetWorldTriangles() const {
    // The size is absolute, so that a negative scale does not turn the triangles inside out.
    return TrianglesOfBox(Matrix4x4::TRS(GetWorldCenter(), GetTransform().GetRotation(), GetWorldSize()));
}

std::shared_ptr<btCollisionShape> BoxCollider::CreateShape(bool) const {
    return std::make_shared<btBoxShape>(ToBullet(Vector3::Max(GetWorldSize(), Vector3::One * ThinnestShape) / 2));
}

Bounds BoxCollider::ComputeBounds() const {
    // Only the size is taken from the turned box: a cube of side 1 turned by 45 degrees about Y
    // becomes 1.41 wide along X and Z.
    return {GetWorldCenter(),
            Bounds{{}, GetWorldSize()}.Transformed(Matrix4x4::Rotate(GetTransform().GetRotation())).Size};
}

std::optional<RaycastHit> BoxCollider::Intersect(const Ray& ray) {
    const Quaternion rotation = GetTransform().GetRotation();
    // The ray is turned into the box's frame but not scaled, as the box already has its world
    // size; so distances stay those of the world ray.
    const Ray localRay(rotation.Inverse() * (ray.Origin - GetWorldCenter()), rotation.Inverse() * ray.Direction);
    const Bounds box{{}, GetWorldSize()};
    const std::optional<float> distance = box.IntersectRay(localRay);
    if (!distance || *distance < 0) {
        return std::nullopt;
    }

    // The face that was hit is the one whose plane the point lies nearest to.
    const Vector3 depth = box.Extents() - localRay.GetPoint(*distance).Abs();
    // An axis along which the ray does not move is ruled out, as the ray cannot have come in
    // through its faces even when the point lies on an edge.
    const int axis = std::ranges::min(
        {0, 1, 2}, {}, [&](int each) { return localRay.Direction[each] == 0 ? Mathf::Infinity : depth[each]; });
    Vector3 normal;
    normal[axis] = -Mathf::Sign(localRay.Direction[axis]);
    return RaycastHit{.Normal = rotation * normal, .Distance = *distance};
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Field("Radius", &SphereCollider::GetRadius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    NotifyShapeChanged();
}

float SphereCollider::GetWorldRadius() const {
    const Vector3 scale = GetTransform().GetLossyScale().Abs();
    // A sphere stays round, so the largest scale counts: a radius of 0.5 under a scale of (1, 3,
    // 2) becomes 1.5.
    return std::abs(_radius) * std::max({scale.x, scale.y, scale.z});
}

std::shared_ptr<btCollisionShape> SphereCollider::CreateShape(bool) const {
    return std::make_shared<btSphereShape>(std::max(ThinnestShape, GetWorldRadius()));
}

Bounds SphereCollider::ComputeBounds() const {
    return {GetWorldCenter(), Vector3::One * (2 * GetWorldRadius())};
}

std::optional<RaycastHit> SphereCollider::Intersect(const Ray& ray) {
    const Vector3 center = GetWorldCenter();
    const std::optional<float> distance = EnterRadius(ray.Origin - center, ray.Direction, GetWorldRadius());
    if (!distance) {
        return std::nullopt;
    }
    return RaycastHit{.Normal = (ray.GetPoint(*distance) - center).Normalized(), .Distance = *distance};
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Field("Radius", &CapsuleCollider::GetRadius, &CapsuleCollider::SetRadius)
        .Field("Height", &CapsuleCollider::GetHeight, &CapsuleCollider::SetHeight)
        .Field("Direction", &CapsuleCollider::GetDirection, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    NotifyShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    NotifyShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    CheckIndex(axis, 3);
    _direction = axis;
    NotifyShapeChanged();
}

float CapsuleCollider::GetWorldRadius() const {
    const Vector3 scale = GetTransform().GetLossyScale().Abs();
    return std::abs(_radius) * std::max(scale[(_direction + 1) % 3], scale[(_direction + 2) % 3]);
}

Vector3 CapsuleCollider::GetWorldHalfAxis() const {
    Vector3 halfAxis;
    // This reaches from the centre to the centre of one cap: a height of 2 and a radius of 0.5
    // give 0.5. A height below the diameter gives 0, and the capsule acts as a sphere.
    halfAxis[_direction] =
        std::max(0.0f, std::abs(_height * GetTransform().GetLossyScale()[_direction]) / 2 - GetWorldRadius());
    return GetTransform().TransformDirection(halfAxis);
}

std::shared_ptr<btCollisionShape> CapsuleCollider::CreateShape(bool) const {
    const float radius = std::max(ThinnestShape, GetWorldRadius());
    // Bullet's length runs between the cap centres and leaves the caps out.
    const float length = 2 * GetWorldHalfAxis().Magnitude();
    switch (_direction) {
    case 0:
        return std::make_shared<btCapsuleShapeX>(radius, length);
    case 1:
        return std::make_shared<btCapsuleShape>(radius, length);
    default:
        return std::make_shared<btCapsuleShapeZ>(radius, length);
    }
}

Bounds CapsuleCollider::ComputeBounds() const {
    return {GetWorldCenter(), (GetWorldHalfAxis().Abs() + Vector3::One * GetWorldRadius()) * 2};
}

std::optional<RaycastHit> CapsuleCollider::Intersect(const Ray& ray) {
    const Vector3 center = GetWorldCenter();
    const Vector3 halfAxis = GetWorldHalfAxis();
    const float radius = GetWorldRadius();
    // EnterRadius alone would not rule this out: a ray that starts in the middle of the capsule
    // may still enter the sphere at one end.
    if (Vector3::Distance(ray.Origin, ClosestOnSegment(ray.Origin, center, halfAxis)) < radius) {
        return std::nullopt;
    }

    const Vector3 offset = ray.Origin - center;
    // Without the part along the axis, the endless cylinder becomes a circle, and the distance
    // still counts along the full ray.
    float distance =
        EnterRadius(Vector3::ProjectOnPlane(offset, halfAxis), Vector3::ProjectOnPlane(ray.Direction, halfAxis), radius)
            .value_or(Mathf::Infinity);
    // The cylinder counts only between the cap centres. Without a side hit the distance is
    // infinite, the comparison fails and the end spheres are tried.
    const bool hitsSide =
        std::abs(Vector3::Dot(offset + ray.Direction * distance, halfAxis)) <= halfAxis.SqrMagnitude();
    if (!hitsSide) {
        distance = std::min(EnterRadius(offset - halfAxis, ray.Direction, radius).value_or(Mathf::Infinity),
                            EnterRadius(offset + halfAxis, ray.Direction, radius).value_or(Mathf::Infinity));
    }
    if (std::isinf(distance)) {
        return std::nullopt;
    }
    const Vector3 point = ray.GetPoint(distance);
    return RaycastHit{.Normal = (point - ClosestOnSegment(point, center, halfAxis)).Normalized(), .Distance = distance};
}

} // namespace Kelvo
