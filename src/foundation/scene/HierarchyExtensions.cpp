/*
 * Places, names, creates and removes scene objects through their transforms. The parenting
 * overloads all end in one private helper, which resets the local pose only after a real change of
 * parent, and the two functions that make children use it to hang the new object under the given
 * one. Paths and scales are gathered by climbing from a transform to its ancestors, while removal
 * works on a list of descendants taken before the first of them goes.
 */
#include "foundation/scene/HierarchyExtensions.h"

#include "platform/system/Debug.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using namespace Kelvo;

namespace {

void Reparent(Transform& child, Ptr<Transform> parent) {
    if (child.GetParent() != parent) {
        child.SetParent(parent);
        // Comes after `SetParent`, so that whatever local pose the move leaves behind is
        // overwritten.
        child.ResetLocal();
    }
}

} // namespace

PositionAndAngles::PositionAndAngles(const Transform& transform, bool useLocalCoordinates)
    : Angles(useLocalCoordinates ? transform.GetLocalEulerAngles() : transform.GetEulerAngles()),
      Position(useLocalCoordinates ? transform.GetLocalPosition() : transform.GetPosition()) {}

GameObject& GetRoot(const GameObject& object) {
    return object.GetTransform().GetRoot().GetGameObject();
}

std::string GetFullName(const GameObject& object) {
    return "ROOT/" + object.GetTransform().GetPath() + '/';
}

std::string GetFullName(const Component& component) {
    return GetFullName(component.GetGameObject());
}

// `descendant` must lie strictly below `parent`: the climb stops only on meeting `parent`, and
// dereferences the parent at each level. For C in A/B/C, seen from A, it gives "B/C".
std::string GetPathFromChild(const Transform& parent, const Transform& descendant) {
    const Transform& above = *descendant.GetParent();
    return &above == &parent ? descendant.GetName() : GetPathFromChild(parent, above) + '/' + descendant.GetName();
}

void SetParentAndResetTransform(GameObject& child, const GameObject& parent) {
    Reparent(child.GetTransform(), &parent.GetTransform());
}

void SetParentAndResetTransform(GameObject& child, const Component& parent) {
    Reparent(child.GetTransform(), &parent.GetTransform());
}

void SetParentAndResetTransform(Component& child, const Component& parent) {
    Reparent(child.GetTransform(), &parent.GetTransform());
}

void SetParentAndResetTransform(Component& child, Ptr<GameObject> parent) {
    Reparent(child.GetTransform(), parent ? &parent->GetTransform() : nullptr);
}

void ResetLocalTransform(Transform& transform) {
    transform.ResetLocal();
}

GameObject& CreateEmptyChild(const GameObject& parent, std::string name) {
    GameObject& child = GameObject::Create(std::move(name));
    SetParentAndResetTransform(child, parent);
    return child;
}

GameObject& InstantiateAsChild(const GameObject& parent, const GameObject& original) {
    GameObject& clone = original.Instantiate();
    // Set explicitly, so that a later search by the template's name also finds the clone.
    clone.SetName(original.GetName());
    SetParentAndResetTransform(clone, parent);
    return clone;
}

GameObject& NewOutOfScreenGameObject(std::string name) {
    GameObject& object = GameObject::Create(std::move(name));
    object.GetTransform().SetPosition(Vector3::One * 10000);
    return object;
}

void RemoveAllChild(const Transform& transform) {
    for (const Ptr<Transform> node : transform.GetComponentsInChildren<Transform>()) {
        if (&*node != &transform) {
            node->GetGameObject().Destroy();
        }
    }
}

void RemoveAllChild(const Transform& transform, Ptr<Transform> excepted) {
    for (const Ptr<Transform> node : transform.GetComponentsInChildren<Transform>()) {
        // Destroying a node at once takes its subtree along, so later entries of the list may be
        // gone already; `IsDestroyed` keeps them from being touched again.
        if (&*node != &transform && node != excepted && !node->IsDestroyed()) {
            node->GetGameObject().DestroyImmediate();
        }
    }
}

float DistanceTo(const GameObject& from, const GameObject& to) {
    return Vector3::Distance(from.GetTransform().GetPosition(), to.GetTransform().GetPosition());
}

Quaternion TransformRotation(const Transform& transform, Quaternion localRotation) {
    const Ptr<Transform> parent = transform.GetParent();
    // The parent's world rotation stands on the left, as quaternion products do not commute. For a
    // root, local and world rotation are the same.
    return parent ? parent->GetRotation() * localRotation : localRotation;
}

Vector3 GetGlobalScale(const Transform& transform) {
    Vector3 scale = transform.GetLocalScale();
    for (Ptr<Transform> above = transform.GetParent(); above; above = above->GetParent()) {
        // Multiplied axis by axis: a local scale of (2, 1, 1) below a parent of (3, 2, 1) gives
        // (6, 2, 1).
        scale = Vector3::Scale(scale, above->GetLocalScale());
    }
    return scale;
}

void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayerRecursively(layer);
}

void SetLayerRecursively(GameObject& object, std::string_view layerName) {
    const int layer = Layers::NameToLayer(layerName);
    // A negative number means that the name is unknown, and must not reach the objects as a layer.
    if (layer < 0) {
        Debug::LogError(Format("There is no layer named '{0}' to put '{1}' on.", layerName, object.GetName()));
        return;
    }
    object.SetLayerRecursively(layer);
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
