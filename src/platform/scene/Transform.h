#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <optional>
#include <span>

namespace Kelvo {

ENUM(Space, World, Self);

/// What a transform keeps of its pose: its place, turn and scale as its parent sees them.
struct LocalPose {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale = Vector3::One;
};

/// The place of a game object: its parent, its ordered children and its pose.
/// The local pose is stored; the world pose follows from it and is cached.
class Transform final : public Component {
    OBJECT(Transform, Component)

public:
    void Init();

    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::Euler(angles)); }
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    /// Puts the object at its parent's pose and scale.
    void ResetLocal();

    Vector3 GetPosition() const { return GetLocalToWorldMatrix().GetPosition(); }
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    /// The world scale along the object's own axes; only approximate under a skewing parent.
    Vector3 GetLossyScale() const;
    Vector3 GetRight() const { return GetRotation() * Vector3::Right; }
    Vector3 GetUp() const { return GetRotation() * Vector3::Up; }
    Vector3 GetForward() const { return GetRotation() * Vector3::Forward; }
    void SetUp(Vector3 up) { SetRotation(Quaternion::FromToRotation(Vector3::Up, up)); }
    void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }

    const Matrix4x4& GetLocalToWorldMatrix() const;
    /// Asks the processor, without waiting, for the memory that the world matrix is read from.
    void PrefetchMatrix() const {
        __builtin_prefetch(&_localToWorld);
        __builtin_prefetch(reinterpret_cast<const char*>(&_localToWorld + 1) - 1);
        __builtin_prefetch(&_isStale);
    }
    Matrix4x4 GetWorldToLocalMatrix() const;
    /// The matrix that takes a point of this transform's own space into that of `space`. Where `space` lies above
    /// this transform it is the product of the local poses between them alone, so that it does not change, to the last
    /// bit, as the two move together; elsewhere the point goes through the world.
    Matrix4x4 GetMatrixInto(const Transform& space) const;
    /// A point takes position, rotation and scale; a vector rotation and scale; a direction only rotation.
    Vector3 TransformPoint(Vector3 point) const { return GetLocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 TransformVector(Vector3 vector) const { return GetLocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
    Vector3 InverseTransformPoint(Vector3 point) const;
    /// Each point as `InverseTransformPoint` gives it, to the last bit, with each level's rotation undone once for all.
    void InverseTransformPoints(std::span<Vector3> points) const;
    Vector3 InverseTransformVector(Vector3 vector) const;
    Vector3 InverseTransformDirection(Vector3 direction) const { return GetRotation().Inverse() * direction; }

    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 eulerAngles, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    /// Does nothing when the target is the object's own position.
    void LookAt(Vector3 target, Vector3 up = Vector3::Up);

    /// Set by each change of the world pose, and cleared by whoever watches it.
    bool HasChanged() const { return _seenVersion != GetVersion(); }
    void SetHasChanged(bool hasChanged) { _seenVersion = hasChanged ? 0 : GetVersion(); }
    /// Differs after each change of the world pose, and is never 0: a key for caches.
    std::uint64_t GetVersion() const;

    /// The local pose that putting this transform under `visited`, turning it to `rotationThere` and putting it back
    /// under its parent would leave, each move keeping the world pose, worked out without moving anything and to the
    /// last bit as the moves would leave it. Empty unless the moves would change nothing else: this transform must be
    /// the last child of its parent, which the moves leave it, `visited` must be able to hold it and as active as the
    /// parent. The components below are not told of a parent change; the caller answers for them.
    std::optional<LocalPose> GetPoseAfterVisiting(const Transform& visited, Quaternion rotationThere) const;

    Ptr<Transform> GetParent() const { return _parent; }
    /// Makes this the last child of `parent`, or a root. Refuses a parent that lies below this.
    void SetParent(Ptr<Transform> parent, bool keepWorldPose = true);
    Transform& GetRoot();
    /// True for `ancestor` itself too.
    bool IsChildOf(const Transform& ancestor) const;
    int GetChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const;
    /// A copy of the list, so that the caller may move or destroy children while going through it.
    std::vector<Ptr<Transform>> GetChildren() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// A child by name or a descendant by "a/b/c", active or not. The empty path is this transform.
    Ptr<Transform> Find(std::string_view path);
    /// The first descendant of that name, depth first, active or not.
    Ptr<Transform> FindDescendant(std::string_view name) const;
    /// The names from the root down to this object, joined by "/".
    std::string GetPath() const;

private:
    friend class GameObject;
    friend class Scene;

    void TearDown() override;
    void Invalidate();
    void Refresh() const;
    void MoveTo(Ptr<Transform> parent, Ptr<Scene> scene, bool keepWorldPose);
    void Unlink();
    int GetDepth() const;
    int GetHeight() const;
    void NotifyParentChanged();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One;
    Weak<Transform> _parent;
    std::vector<Ref<GameObject>> _children;

    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _rotation;
    /// -1 for each axis that the scales from the root down to here mirror.
    mutable Vector3 _mirroring;
    mutable std::uint64_t _version = 0;
    mutable bool _isStale = true;
    std::uint64_t _seenVersion = 0;
};

} // namespace Kelvo
