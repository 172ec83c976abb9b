#pragma once

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"

class btCollisionShape;

namespace Kelvo {

class Rigidbody;

/// A shape that rays hit and bodies rest on. It follows its object's pose and scale at once.
class Collider : public Component {
    OBJECT(Collider, Component)

public:
    /// A trigger stops no body; it reports overlaps through `OnTriggerEnter` and `OnTriggerExit`.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);

    /// In world space. While the collider is disabled or inactive they have no size.
    Bounds GetBounds() const;
    /// Against this collider alone, on whatever layer. A disabled or inactive one is never hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity);
    /// The nearest rigid body on this object or above it.
    Ptr<Rigidbody> GetAttachedRigidbody() const;

    /// For the solver: the shape at world scale, whose origin lies at `GetWorldCenter` and whose axes
    /// are the object's. None when there is nothing to collide with. A shape that moves must be convex.
    virtual std::shared_ptr<btCollisionShape> CreateShape(bool mustBeConvex) const = 0;
    Vector3 GetWorldCenter() const;
    /// The outline in world space, three corners for each triangle. A round shape gives its box.
    virtual std::vector<Vector3> GetWorldTriangles() const;
    /// Changes whenever the shape does, apart from its pose and scale.
    int GetShapeVersion() const { return _shapeVersion; }

protected:
    virtual Bounds ComputeBounds() const = 0;
    /// Fills in the distance and the normal of the hit.
    virtual std::optional<RaycastHit> Intersect(const Ray& ray) = 0;
    virtual Vector3 GetLocalCenter() const { return Vector3::Zero; }
    void NotifyShapeChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

private:
    bool _isTrigger = false;
    int _shapeVersion = 0;
};

/// A collider whose shape is given by a few numbers around a centre in the object's space.
class PrimitiveCollider : public Collider {
    OBJECT(PrimitiveCollider, Collider)

public:
    Vector3 GetCenter() const { return _center; }
    void SetCenter(Vector3 center);

protected:
    Vector3 GetLocalCenter() const override { return _center; }

private:
    Vector3 _center;
};

/// A box, which may be flat.
class BoxCollider : public PrimitiveCollider {
    OBJECT(BoxCollider, PrimitiveCollider)

public:
    Vector3 GetSize() const { return _size; }
    void SetSize(Vector3 size);

    std::vector<Vector3> GetWorldTriangles() const override;
    std::shared_ptr<btCollisionShape> CreateShape(bool mustBeConvex) const override;

protected:
    Bounds ComputeBounds() const override;
    std::optional<RaycastHit> Intersect(const Ray& ray) override;

private:
    Vector3 GetWorldSize() const;

    Vector3 _size = Vector3::One;
};

/// A sphere, which grows with the largest of its object's scales.
class SphereCollider : public PrimitiveCollider {
    OBJECT(SphereCollider, PrimitiveCollider)

public:
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

    std::shared_ptr<btCollisionShape> CreateShape(bool mustBeConvex) const override;

protected:
    Bounds ComputeBounds() const override;
    std::optional<RaycastHit> Intersect(const Ray& ray) override;

private:
    float GetWorldRadius() const;

    float _radius = 0.5f;
};

/// A cylinder with round ends. Its height includes the ends.
class CapsuleCollider : public PrimitiveCollider {
    OBJECT(CapsuleCollider, PrimitiveCollider)

public:
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    float GetHeight() const { return _height; }
    void SetHeight(float height);
    /// The long axis: 0 x, 1 y, 2 z.
    int GetDirection() const { return _direction; }
    void SetDirection(int axis);

    std::shared_ptr<btCollisionShape> CreateShape(bool mustBeConvex) const override;

protected:
    Bounds ComputeBounds() const override;
    std::optional<RaycastHit> Intersect(const Ray& ray) override;

private:
    float GetWorldRadius() const;
    /// From the centre to the middle of one end.
    Vector3 GetWorldHalfAxis() const;

    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

} // namespace Kelvo
