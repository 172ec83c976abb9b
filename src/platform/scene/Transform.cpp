/*
 * Keeps each object's local pose and place in the tree, and derives world poses from them on
 * demand. A setter stores a local value and calls Invalidate, which marks the transform and all
 * below it stale and tells watching components; a later read calls Refresh, which rebuilds the
 * cached matrix, rotation and mirroring from the parent's. World setters convert into the parent's
 * space and end in the local ones. SetParent checks a move, and MoveTo carries it out between
 * parents and scenes. MoveTo notes a scene on roots only: an object put under a parent has an
 * empty `_scene`.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneManager.h"
#include "platform/system/Debug.h"

namespace Kelvo {
namespace {

/// Trees are walked recursively, and content decides their shape.
constexpr int MaxDepth = 512;

/// An axis that is scaled to nothing has no way back; it reads as 0.
Vector3 Unscale(Vector3 vector, Vector3 scale) {
    for (int axis = 0; axis < 3; ++axis) {
        vector[axis] = scale[axis] == 0 ? 0 : vector[axis] / scale[axis];
    }
    return vector;
}

/// A rotation as it appears under a parent that mirrors some axes. Applied twice, it is undone.
Quaternion Mirrored(Quaternion rotation, Vector3 scale) {
    // Under a scale of (-1, 1, 1) the signs turn (x, y, z, w) into (x, -y, -z, w), so a turn of 30
    // degrees about y reads as -30.
    const Vector3 sign{Mathf::Sign(scale.x), Mathf::Sign(scale.y), Mathf::Sign(scale.z)};
    return {rotation.x * sign.y * sign.z, rotation.y * sign.x * sign.z, rotation.z * sign.x * sign.y, rotation.w};
}

/// The setters' rules: what is not finite is ignored, and a turn of a length far from 1 is normalized.
void Accept(Vector3& stored, Vector3 value) {
    // These tests match those of the setters, since GetPoseAfterVisiting has to predict which
    // values they would leave as they are.
    if (value.IsFinite() && !value.Equals(stored)) {
        stored = value;
    }
}

void Accept(Quaternion& stored, Quaternion rotation) {
    const float lengthSquared = Quaternion::Dot(rotation, rotation);
    if (std::isfinite(lengthSquared) && !rotation.Equals(stored)) {
        stored = std::abs(lengthSquared - 1) < 1e-6f ? rotation : rotation.Normalized();
    }
}

} // namespace

void Transform::Describe(TypeBuilder<Transform>& type) {
    type.Field("LocalPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
        .Field("LocalRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
        .Field("LocalScale", &Transform::GetLocalScale, &Transform::SetLocalScale)
        .Member("LocalEulerAngles", &Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Member("Position", &Transform::GetPosition, &Transform::SetPosition)
        .Member("EulerAngles", &Transform::GetEulerAngles, &Transform::SetEulerAngles);
}

void Transform::Init() {
    _isStarted = true;
    _declinedTicks = 0xFF;
}

// The setters ignore what is not finite: one such value would spoil every pose below it for good.

void Transform::SetLocalPosition(Vector3 position) {
    if (position.IsFinite() && !position.Equals(_localPosition)) {
        _localPosition = position;
        Invalidate();
    }
}

void Transform::SetLocalRotation(Quaternion rotation) {
    const float lengthSquared = Quaternion::Dot(rotation, rotation);
    if (std::isfinite(lengthSquared) && !rotation.Equals(_localRotation)) {
        _localRotation = std::abs(lengthSquared - 1) < 1e-6f ? rotation : rotation.Normalized();
        Invalidate();
    }
}

void Transform::SetLocalScale(Vector3 scale) {
    if (scale.IsFinite() && !scale.Equals(_localScale)) {
        _localScale = scale;
        Invalidate();
    }
}

void Transform::ResetLocal() {
    SetLocalPosition(Vector3::Zero);
    SetLocalRotation(Quaternion::Identity);
    SetLocalScale(Vector3::One);
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::GetRotation() const {
    Refresh();
    return _rotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // Refresh computes world = parent * Mirrored(local); this solves it for local, since Mirrored
    // undoes itself.
    SetLocalRotation(_parent ? Mirrored(_parent->GetRotation().Inverse() * rotation, _parent->_mirroring) : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::GetLossyScale() const {
    if (!_parent) {
        return _localScale;
    }
    // Column lengths lose the sign, which `_mirroring` gives back: scales of -2 on the parent and
    // 3 here, both along x and unrotated, read as -6.
    const Matrix4x4& matrix = GetLocalToWorldMatrix();
    const Vector3 lengths{matrix.Columns[0].XYZ().Magnitude(), matrix.Columns[1].XYZ().Magnitude(),
                          matrix.Columns[2].XYZ().Magnitude()};
    return Vector3::Scale(lengths, _mirroring);
}

const Matrix4x4& Transform::GetLocalToWorldMatrix() const {
    Refresh();
    return _localToWorld;
}

Matrix4x4 Transform::GetWorldToLocalMatrix() const {
    // Built from the inverse of each part instead of inverting the cached matrix, so an axis of
    // scale 0 gives zeros and no division by it.
    const Matrix4x4 fromParent = Matrix4x4::Scale(Unscale(Vector3::One, _localScale)) *
                                 Matrix4x4::Rotate(_localRotation.Inverse()) * Matrix4x4::Translate(-_localPosition);
    return _parent ? fromParent * _parent->GetWorldToLocalMatrix() : fromParent;
}

Matrix4x4 Transform::GetMatrixInto(const Transform& space) const {
    if (this == &space) {
        return Matrix4x4::Identity;
    }
    Matrix4x4 matrix = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    // Up to an ancestor only the levels between are multiplied, so what lies above `space` adds no
    // rounding. Any other `space` goes through the world.
    for (Ptr<const Transform> level = _parent; level; level = level->_parent) {
        if (level == &space) {
            return matrix;
        }
        matrix = Matrix4x4::TRS(level->_localPosition, level->_localRotation, level->_localScale) * matrix;
    }
    return space.GetWorldToLocalMatrix() * GetLocalToWorldMatrix();
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    // The steps of the local pose are undone in reverse, from the root down: with position 1 and
    // scale 2 along x, a point at 5 becomes (5 - 1) / 2 = 2.
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(point) : point;
    return Unscale(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

void Transform::InverseTransformPoints(std::span<Vector3> points) const {
    // The parent converts the whole span first, since each level expects points in its parent's
    // space.
    if (_parent) {
        _parent->InverseTransformPoints(points);
    }
    const Quaternion toLocal = _localRotation.Inverse();
    for (Vector3& point : points) {
        point = Unscale(toLocal * (point - _localPosition), _localScale);
    }
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    return Unscale(_localRotation.Inverse() * (_parent ? _parent->InverseTransformVector(vector) : vector),
                   _localScale);
}

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(GetPosition() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerAngles, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * Quaternion::Euler(eulerAngles));
    } else {
        SetRotation(Quaternion::Euler(eulerAngles) * GetRotation());
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    SetRotation(Quaternion::AngleAxis(angle, space == Space::Self ? TransformDirection(axis) : axis) * GetRotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // The offset from `point` is turned, not the position itself: with the point at x = 1 and the
    // object at x = 3, a half turn about y puts it at x = -1.
    SetPositionAndRotation(point + turn * (GetPosition() - point), turn * GetRotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    if (target != GetPosition()) {
        SetRotation(Quaternion::LookRotation(target - GetPosition(), up));
    }
}

std::uint64_t Transform::GetVersion() const {
    // The version counts rebuilds rather than changes: several sets between two reads raise it by
    // one. Refreshing first takes in a change that is still pending.
    Refresh();
    return _version;
}

// The flag is set before the hooks run, so that one of them that reads the pose gets the new one.
void Transform::Invalidate() {
    // All below a stale transform are stale too, and their watchers have been told.
    if (std::exchange(_isStale, true) || !_gameObject) {
        return;
    }
    for (const Ref<Component>& component : _gameObject->_components) {
        if (component->_watchesTransform) {
            component->OnTransformChanged();
        }
    }
    for (const Ref<GameObject>& child : _children) {
        child->_transform->Invalidate();
    }
}

void Transform::Refresh() const {
    if (!_isStale) {
        return;
    }
    _localToWorld = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _rotation = _localRotation;
    _mirroring = {Mathf::Sign(_localScale.x), Mathf::Sign(_localScale.y), Mathf::Sign(_localScale.z)};
    // Asking the parent for its matrix refreshes it first, so its `_rotation` and `_mirroring` are
    // current below. It also keeps the rule that Invalidate relies on: a fresh transform has no
    // stale parent.
    if (const Ptr<Transform> parent = _parent) {
        _localToWorld = parent->GetLocalToWorldMatrix() * _localToWorld;
        _rotation = parent->_rotation * Mirrored(_localRotation, parent->_mirroring);
        _mirroring = Vector3::Scale(_mirroring, parent->_mirroring);
    }
    _isStale = false;
    ++_version;
}

void Transform::SetParent(Ptr<Transform> parent, bool keepWorldPose) {
    if (!parent) {
        // Without a parent the object becomes a root of the scene it is in, or of the active one
        // if it is in none.
        const Ptr<Scene> scene = GetGameObject().GetScene();
        MoveTo(nullptr, scene ? *scene : SceneManager::GetActiveScene(), keepWorldPose);
        return;
    }
    if (parent->IsDestroyed()) {
        throw NullReferenceException("'{0}' cannot be put under an object that has been destroyed.", GetName());
    }
    if (parent->IsChildOf(*this)) {
        throw InvalidOperationException("'{0}' cannot be put under itself.", GetName());
    }
    // Depth and height both count from 1, so their sum is the deepest level after the move: a
    // parent at 510 takes a subtree of height 2, but not of 3.
    if (parent->GetDepth() + GetHeight() > MaxDepth) {
        throw InvalidOperationException("'{0}' would lie more than {1} objects deep.", GetName(), MaxDepth);
    }
    MoveTo(parent, nullptr, keepWorldPose);
}

void Transform::MoveTo(Ptr<Transform> parent, Ptr<Scene> scene, bool keepWorldPose) {
    GameObject& object = GetGameObject();
    if (!object.IsIntact() || (_parent == parent && object._scene == scene)) {
        return;
    }
    // Read before unlinking, while the old parent still counts. Reading also refreshes the caches,
    // without which Invalidate below could stop at once and tell nobody.
    const Vector3 position = GetPosition();
    const Quaternion rotation = GetRotation();
    const Vector3 scale = GetLossyScale();
    const bool wasActive = object.IsActiveInHierarchy();

    Unlink();
    _parent = parent;
    object._scene = scene;
    if (parent) {
        parent->_children.emplace_back(object);
    } else {
        scene->_roots.emplace(object.GetSerial(), object);
    }
    Invalidate();
    if (keepWorldPose) {
        SetPositionAndRotation(position, rotation);
        // With a local scale of 1, GetLossyScale gives what the new parent contributes: to keep 6
        // under a parent scaled by 2, 6 / 2 = 3 is stored.
        SetLocalScale(Vector3::One);
        SetLocalScale(Unscale(scale, GetLossyScale()));
    }

    object.RefreshActivity();
    if (wasActive) {
        NotifyParentChanged();
    }
}

std::optional<LocalPose> Transform::GetPoseAfterVisiting(const Transform& visited, Quaternion rotationThere) const {
    const Ptr<Transform> parent = _parent;
    const GameObject& object = GetGameObject();
    // A prediction is given only where the round trip would leave order and activity as they are.
    // Coming back appends to the children, so the object must be the last; the other tests exclude
    // moves that do nothing, are refused, or could switch its activity.
    if (!parent || !object.IsIntact() || parent->_children.empty() ||
        parent->_children.back().Get() != _gameObject.Get() || &visited == parent || visited.IsDestroyed() ||
        visited.IsChildOf(*this) || visited.GetDepth() + GetHeight() > MaxDepth ||
        visited.GetGameObject().IsActiveInHierarchy() != parent->GetGameObject().IsActiveInHierarchy()) {
        return std::nullopt;
    }
    // The world pose of a child with `pose` under `holder`, as the child's own cache would compute it.
    struct WorldPose {
        Vector3 Position;
        Quaternion Rotation;
        Vector3 Scale;
    };
    const auto worldPoseUnder = [](const Transform& holder, const LocalPose& pose) {
        const Matrix4x4 matrix =
            holder.GetLocalToWorldMatrix() * Matrix4x4::TRS(pose.Position, pose.Rotation, pose.Scale);
        const Vector3 mirroring = Vector3::Scale(
            {Mathf::Sign(pose.Scale.x), Mathf::Sign(pose.Scale.y), Mathf::Sign(pose.Scale.z)}, holder._mirroring);
        const Vector3 lengths{matrix.Columns[0].XYZ().Magnitude(), matrix.Columns[1].XYZ().Magnitude(),
                              matrix.Columns[2].XYZ().Magnitude()};
        return WorldPose{matrix.GetPosition(), holder._rotation * Mirrored(pose.Rotation, holder._mirroring),
                         Vector3::Scale(lengths, mirroring)};
    };
    // What a move under `holder` keeping the world pose leaves of the local pose.
    const auto moveUnder = [&](const Transform& holder, LocalPose pose, const WorldPose& world) {
        Accept(pose.Position, holder.InverseTransformPoint(world.Position));
        Accept(pose.Rotation, Mirrored(holder.GetRotation().Inverse() * world.Rotation, holder._mirroring));
        // Scale is set to 1 and then divided, in the order of MoveTo, so that the same rounding
        // and the same skipped values come out.
        Accept(pose.Scale, Vector3::One);
        Accept(pose.Scale, Unscale(world.Scale, worldPoseUnder(holder, pose).Scale));
        return pose;
    };
    LocalPose pose = moveUnder(visited, {_localPosition, _localRotation, _localScale},
                               {GetPosition(), GetRotation(), GetLossyScale()});
    Accept(pose.Rotation, rotationThere);
    return moveUnder(*parent, pose, worldPoseUnder(visited, pose));
}

void Transform::Unlink() {
    GameObject& object = GetGameObject();
    GameObject::NoteHierarchyChange();
    if (_parent) {
        std::erase(_parent->_children, &object);
    } else if (object._scene) {
        object._scene->_roots.erase(object.GetSerial());
    }
    _parent = nullptr;
    object._scene = nullptr;
}

void Transform::NotifyParentChanged() {
    // The list is taken first and `_isLive` is read right before each call, since a hook may
    // change the tree or end a later component.
    for (Ptr<Component> component : GetComponentsInChildren<Component>()) {
        if (component->_isLive) {
            Debug::Guard([&] { component->OnParentChanged(); });
        }
    }
}

void Transform::TearDown() {
    GetGameObject().DestroyImmediate();
    Component::TearDown();
}

int Transform::GetDepth() const {
    return _parent ? _parent->GetDepth() + 1 : 1;
}

int Transform::GetHeight() const {
    int height = 0;
    for (const Ref<GameObject>& child : _children) {
        height = std::max(height, child->_transform->GetHeight());
    }
    return height + 1;
}

Transform& Transform::GetRoot() {
    return _parent ? _parent->GetRoot() : *this;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsChildOf(ancestor));
}

Transform& Transform::GetChild(int index) const {
    CheckIndex(index, _children.size());
    return _children[index]->GetTransform();
}

std::vector<Ptr<Transform>> Transform::GetChildren() const {
    std::vector<Ptr<Transform>> children;
    children.reserve(_children.size());
    for (const Ref<GameObject>& child : _children) {
        children.emplace_back(child->_transform);
    }
    return children;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::ranges::find(siblings, _gameObject.Get(), &Ref<GameObject>::Get) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Taken out before the index is clamped: of A, B and C, moving A to 2 leaves B and C, and 2 is
    // then the end. Roots are not moved.
    if (_parent && std::erase(_parent->_children, _gameObject) > 0) {
        GameObject::NoteHierarchyChange();
        auto& siblings = _parent->_children;
        siblings.emplace(siblings.begin() + std::clamp(index, 0, _parent->GetChildCount()), _gameObject);
    }
}

Ptr<Transform> Transform::Find(std::string_view path) {
    if (path.empty()) {
        return this;
    }
    for (const Ref<GameObject>& child : _children) {
        const std::string& name = child->GetName();
        if (path == name) {
            return child->_transform;
        }
        // Equality was ruled out above, so a path that starts with the name is longer and the
        // index is in range. When the rest is not found, a later sibling of the same name is
        // tried.
        if (path.starts_with(name) && path[name.size()] == '/') {
            if (Ptr<Transform> found = child->_transform->Find(path.substr(name.size() + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

Ptr<Transform> Transform::FindDescendant(std::string_view name) const {
    for (const Ref<GameObject>& child : _children) {
        if (child->GetName() == name) {
            return child->_transform;
        }
        // One child's whole subtree is searched before the next child, so a deep match there comes
        // before a shallow one further on.
        if (Ptr<Transform> found = child->_transform->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

std::string Transform::GetPath() const {
    // Starts with the root's own name, whereas Find takes a path without the name of the transform
    // it is called on.
    return _parent ? _parent->GetPath() + "/" + GetName() : GetName();
}

} // namespace Kelvo
