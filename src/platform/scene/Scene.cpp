/*
 * Lists a scene's roots as a copy, which callers may walk while destroying them, and adopts
 * objects through Transform::MoveTo.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Transform.h"

namespace Kelvo {

std::vector<Ptr<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ptr<GameObject>> roots;
    for (const auto& [serial, root] : _roots) {
        roots.emplace_back(root);
    }
    return roots;
}

void Scene::Adopt(GameObject& object) {
    object.GetTransform().MoveTo(nullptr, this, true);
}

} // namespace Kelvo
