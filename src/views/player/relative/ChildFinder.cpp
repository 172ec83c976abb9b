/*
 * Picks the focus camera among an object's descendants by name, handing one of two name tests to a
 * breadth-first search. Afterwards it reports near misses in the names, whether or not a camera
 * was found.
 */
#include "views/player/relative/ChildFinder.h"

#include "foundation/scene/SearchExtensions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Helpers::ChildFinder {

bool FindSceneCameraVrOrSceneCamera(Kelvo::Transform& transform) {
    const std::string& name = transform.GetName();
    if (name == "SceneCameraVR") {
        return true;
    }
    if (name != "SceneCamera") {
        return false;
    }
    // Without a parent there is no sibling to prefer, so the plain camera is accepted.
    const Ptr<Kelvo::Transform> parent = transform.GetParent();
    return !parent || !parent->Find("SceneCameraVR");
}

bool FindSceneCamera(Kelvo::Transform& transform) {
    return transform.GetName() == "SceneCamera";
}

Ptr<Kelvo::GameObject> FindFocusCamera(const Kelvo::GameObject& object, bool isFreeLook) {
    using namespace Extensions::KelvoExtensions;
    const Kelvo::Transform& transform = object.GetTransform();
    // The shallowest match wins: even in free look, a lone "SceneCamera" one level down beats a
    // "SceneCameraVR" three levels down.
    const Ptr<Kelvo::Transform> found =
        FindChildRecursivelyBreadthFirst(transform, isFreeLook ? &FindSceneCameraVrOrSceneCamera : &FindSceneCamera);
    if (found) {
        WarnOfNameClashes(transform, found->GetName(), found, NameReach::Descendants);
    } else {
        WarnOfNameClashes(transform, "SceneCamera", nullptr, NameReach::Descendants);
    }
    // A plain "SceneCamera" is taken in free look only where no "SceneCameraVR" stands beside it.
    if (isFreeLook && (!found || found->GetName() == "SceneCamera")) {
        WarnOfNameClashes(transform, "SceneCameraVR", nullptr, NameReach::Descendants);
    }
    return found ? &found->GetGameObject() : nullptr;
}

} // namespace Zemra::Zarar::Helpers::ChildFinder
