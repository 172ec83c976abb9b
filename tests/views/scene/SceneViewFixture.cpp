/*
 * Registers the scene views for a test engine and supplies the objects that those views are bound
 * to. Objects come by two routes. `MakeBox` and `MakeContent` build them directly, while the
 * template functions return glTF text that `StartSceneWithTemplates` writes to the temporary
 * folder and `LoadAsset` packs and downloads, before the scene is initialized. Afterwards `ViewOf`
 * and `ObjectOf` lead from an element's id through its view model to the view and its object.
 */
#include "SceneViewFixture.h"

#include <algorithm>

#include "core/IoCContainer.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/meshes/Primitives.h"
#include "support/Downloads.h"
#include "support/PlayerCamera.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/progression/library/Asset.h"
#include "views/scene/base/SceneViewTypes.h"

namespace Testing {

using namespace Zemra::Zarar;

// Derived fixtures add their own mappings in their constructors, which run after this one and
// still before a test's body starts a scene.
SceneViewFixture::SceneViewFixture() {
    Views::RegisterSceneViewMappings(GetRegistry());
    // Scenes keep appearing at once, unless a test loads them from bundles.
    RegisterViewlessDrivers(GetRegistry(), Playback);
}

void SceneViewFixture::UseCameraOnlyPlayerView() {
    // The qualifier picks the free function; without it the name would find this member, which
    // takes no argument.
    Testing::UseCameraOnlyPlayerView(GetRegistry());
}

void SceneViewFixture::SetDefaultCameraAngle(Kelvo::Vector3 angles) const {
    Testing::SetDefaultCameraAngle(*GetEngine().GetPlayer(), angles);
}

// Throws when the element's view is of another type, so a wrong mapping shows here and not later
// in a test.
Views::ElementView& SceneViewFixture::ViewOf(const std::string& id) const {
    return CastOrThrow<Views::ElementView>(Find<ViewModels::Element>(id).GetView());
}

Kelvo::GameObject& SceneViewFixture::ObjectOf(const std::string& id) const {
    const Ptr<Kelvo::GameObject> object = ViewOf(id).GetGameObject();
    // A view can stand without an object, so this is checked before the pointer is turned into a
    // reference. The reference is good only while the object lives.
    if (!object) {
        throw NullReferenceException("\"{0}\" has no object.", id);
    }
    return *object;
}

// The order matters: `Load` creates the asset's view model that `LoadAsset` finds by its id, the
// files must be in the folder before it is packed, and `Initialize` starts the scene only when the
// templates are ready.
void SceneViewFixture::StartSceneWithTemplates(std::string_view elements,
                                               const std::vector<std::pair<std::string, std::string>>& templates) {
    Load(Format(R"(<Scenes><Scene Id="Lab"><Elements>{0}</Elements></Scene></Scenes>
        <Assets><Asset Id="Templates" AssetPath="templates"/></Assets>)",
                elements));
    for (const auto& [name, document] : templates) {
        WriteTempFile("templates/" + name + ".gltf", document);
        // Only templates that refer to the buffer file, such as those of `ContainerTemplate`, need
        // the mesh data beside them in the folder.
        if (document.find("Content.bin") != std::string::npos) {
            WriteContentMesh("templates");
        }
    }
    LoadAsset("Templates", "templates");
    Initialize();
}

void SceneViewFixture::LoadAsset(const std::string& id, const std::string& folder) {
    auto& asset = Find<ViewModels::Asset>(id);
    // The bundle lies beside the folder and not in it: "templates" is packed into
    // "templates.kelvo3d".
    asset.SetUrl(WriteTempFile(folder + ".kelvo3d", Kelvo::BundlePacker::Pack((TempFolder() / folder).string())));
    // Has to be set before `Download`, which then gets its file through the download queue.
    asset.OnDownloadFunction = {Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                    return DownloadQueue().Add(url, onCompleted);
                                }};
    asset.Download(false);
    // The download completes over frames, so the engine runs until the asset is ready; if that
    // does not happen, the test stops here with the asset's id instead of failing later on a
    // missing template.
    if (!RunUntil([&] { return asset.IsReady(); })) {
        throw InvalidOperationException("The asset {0} did not load.", id);
    }
}

void SceneViewFixture::LoadFonts() {
    WriteTempFile("fonts/Fonts.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
        "nodes":[{"name":"Fonts","children":[1]},{"name":"OpenSansRegular","extras":{"components":[{"type":"UIFont"}]}}]})");
    LoadAsset("Fonts", "fonts");
}

// Doubled braces are literal braces to `Format`. `below` moves the child's collider down and does
// not stretch it: with a height of 2 and `below` 0.5 the root's collider is centred at 1 and spans
// 0 to 2, while that of "Mesh" is centred at 0.5 and spans -0.5 to 1.5.
std::string SceneViewFixture::ElementTemplate(std::string_view name, Kelvo::Vector3 size, float below) {
    return Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[
        {{"name":"{0}","children":[1],"extras":{{"components":[{{"type":"QuintorElement","Type":"Element"}},
            {{"type":"BoxCollider","Size":[{1},{2},{3}],"Center":[0,{4},0]}}]}}}},
        {{"name":"Mesh","extras":{{"components":[{{"type":"BoxCollider","Size":[{1},{2},{3}],"Center":[0,{5},0]}}]}}}}]}})",
                  name, size.x, size.y, size.z, size.y / 2, size.y / 2 - below);
}

// The children 1, 2 and 3 are positions in the node list, so "Mesh", "Closure" and "Content" must
// keep their order. For a size of 0.3 by 0.5 by 0.3 the closure is a plate 0.1 wide at height 0.5,
// and the content is scaled by 0.24, 0.45 and 0.24. Both take their width and depth from `size.x`;
// `size.z` reaches only the two larger colliders.
std::string SceneViewFixture::ContainerTemplate(std::string_view name, Kelvo::Vector3 size) {
    return Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],{6},"nodes":[
        {{"name":"{0}","children":[1,2,3],"extras":{{"components":[{{"type":"QuintorElement","Type":"Element"}},
            {{"type":"BoxCollider","Size":[{1},{2},{3}],"Center":[0,{4},0]}}]}}}},
        {{"name":"Mesh","extras":{{"components":[{{"type":"BoxCollider","Size":[{1},{2},{3}],"Center":[0,{4},0]}}]}}}},
        {{"name":"Closure","translation":[0,{2},0],
            "extras":{{"components":[{{"type":"BoxCollider","Size":[{5},0.01,{5}]}}]}}}},
        {{"name":"Content","mesh":0,"scale":[{7},{8},{7}]}}]}})",
                  name, size.x, size.y, size.z, size.y / 2, size.x / 3, ContentMesh, size.x * 0.8f, size.y * 0.9f);
}

Kelvo::GameObject& MakeContent(Kelvo::GameObject& container, Kelvo::Vector3 size) {
    // Works on a copy, since the primitive's mesh is shared and moving its vertices would change
    // other cylinders too.
    const Ref<Kelvo::Mesh> mesh = Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Cylinder).Copy();
    std::vector<Kelvo::Vector3> vertices = mesh->GetVertices();
    // Lifting each vertex by the lowest height puts the bottom at zero: a mesh from -1 to 1
    // becomes one from 0 to 2. Scaling its height then leaves the bottom where it is, as a
    // liquid's level needs.
    const float lowest = std::ranges::min(vertices, {}, &Kelvo::Vector3::y).y;
    for (Kelvo::Vector3& vertex : vertices) {
        vertex.y -= lowest;
    }
    mesh->SetVertices(std::move(vertices));
    Kelvo::GameObject& content = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cylinder);
    content.SetName("Content");
    content.GetComponent<Kelvo::MeshFilter>()->SetSharedMesh(mesh);
    content.GetTransform().SetParent(container.GetTransform(), false);
    content.GetTransform().SetLocalScale(size);
    return content;
}

Kelvo::GameObject& SceneViewFixture::MakeBox(std::string name, Kelvo::Vector3 size, Ptr<Kelvo::GameObject> parent) {
    // Only one branch is evaluated, so the name is moved once. Without a parent the box becomes a
    // root object.
    Kelvo::GameObject& box = parent ? Kelvo::GameObject::Create(std::move(name), parent->GetTransform())
                                    : Kelvo::GameObject::Create(std::move(name));
    box.AddComponent<Kelvo::BoxCollider>().SetSize(size);
    Kelvo::GameObject& mesh = Kelvo::GameObject::Create("Mesh", box.GetTransform());
    auto& meshCollider = mesh.AddComponent<Kelvo::BoxCollider>();
    meshCollider.SetSize(size);
    // Raised by half its height, so that this collider stands on the box's origin: a height of 1
    // spans 0 to 1.
    meshCollider.SetCenter({0, size.y / 2, 0});
    return box;
}

} // namespace Testing
