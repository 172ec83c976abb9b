#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "platform/physics/Collider.h"
#include "support/ViewlessDrivers.h"
#include "views/scene/base/SceneViewTypes.h"

namespace Testing {

using namespace Zemra::Zarar;

SceneViewFixture::SceneViewFixture() {
    Views::RegisterSceneViewMappings(GetRegistry());
    // Scenes keep appearing at once, unless a test loads them from bundles.
    RegisterViewlessDrivers(GetRegistry(), Playback);
}

Views::ElementView& SceneViewFixture::ViewOf(const std::string& id) const {
    return CastOrThrow<Views::ElementView>(Find<ViewModels::Element>(id).GetView());
}

Kelvo::GameObject& SceneViewFixture::ObjectOf(const std::string& id) const {
    const Ptr<Kelvo::GameObject> object = ViewOf(id).GetGameObject();
    if (!object) {
        throw NullReferenceException("\"{0}\" has no object.", id);
    }
    return *object;
}

Kelvo::GameObject& SceneViewFixture::MakeBox(std::string name, Kelvo::Vector3 size, Ptr<Kelvo::GameObject> parent) {
    Kelvo::GameObject& box = parent ? Kelvo::GameObject::Create(std::move(name), parent->GetTransform())
                                    : Kelvo::GameObject::Create(std::move(name));
    box.AddComponent<Kelvo::BoxCollider>().SetSize(size);
    Kelvo::GameObject& mesh = Kelvo::GameObject::Create("Mesh", box.GetTransform());
    auto& meshCollider = mesh.AddComponent<Kelvo::BoxCollider>();
    meshCollider.SetSize(size);
    meshCollider.SetCenter({0, size.y / 2, 0});
    return box;
}

} // namespace Testing
