#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "support/Downloads.h"
#include "support/PlayerCamera.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/progression/library/Asset.h"
#include "views/scene/base/SceneViewTypes.h"

namespace Testing {

using namespace Zemra::Zarar;

SceneViewFixture::SceneViewFixture() {
    Views::RegisterSceneViewMappings(GetRegistry());
    // Scenes keep appearing at once, unless a test loads them from bundles.
    RegisterViewlessDrivers(GetRegistry(), Playback);
}

void SceneViewFixture::UseCameraOnlyPlayerView() {
    Testing::UseCameraOnlyPlayerView(GetRegistry());
}

void SceneViewFixture::SetDefaultCameraAngle(Kelvo::Vector3 angles) const {
    Testing::SetDefaultCameraAngle(*GetEngine().GetPlayer(), angles);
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

void SceneViewFixture::StartSceneWithTemplates(std::string_view elements,
                                               const std::vector<std::pair<std::string, std::string>>& templates) {
    Load(Format(R"(<Scenes><Scene Id="Lab"><Elements>{0}</Elements></Scene></Scenes>
        <Assets><Asset Id="Templates" AssetPath="templates"/></Assets>)",
                elements));
    for (const auto& [name, document] : templates) {
        WriteTempFile("templates/" + name + ".gltf", document);
    }
    const Bytes bundle = Kelvo::BundlePacker::Pack((TempFolder() / "templates").string());
    auto& asset = Find<ViewModels::Asset>("Templates");
    asset.SetUrl(WriteTempFile("templates.kelvo3d", bundle));
    asset.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                    return DownloadQueue().Add(url, onCompleted);
                                }};
    asset.Download(false);
    if (!RunUntil([&] { return asset.IsReady(); })) {
        throw InvalidOperationException("The templates did not load.");
    }
    Initialize();
}

std::string SceneViewFixture::ElementTemplate(std::string_view name, Kelvo::Vector3 size, float below) {
    return Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[
        {{"name":"{0}","children":[1],"extras":{{"components":[{{"type":"QuintorElement","Type":"Element"}},
            {{"type":"BoxCollider","Size":[{1},{2},{3}],"Center":[0,{4},0]}}]}}}},
        {{"name":"Mesh","extras":{{"components":[{{"type":"BoxCollider","Size":[{1},{2},{3}],"Center":[0,{5},0]}}]}}}}]}})",
                  name, size.x, size.y, size.z, size.y / 2, size.y / 2 - below);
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
