#include "views/player/relative/ChildFinder.h"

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
    const Ptr<Kelvo::Transform> parent = transform.GetParent();
    return !parent || !parent->Find("SceneCameraVR");
}

bool FindSceneCamera(Kelvo::Transform& transform) {
    return transform.GetName() == "SceneCamera";
}

} // namespace Zemra::Zarar::Helpers::ChildFinder
