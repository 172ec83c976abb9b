/*
 * Builds objects from a glTF file, either as a template or as the contents of a scene. `Init`
 * comes first, then one of the build methods. These create the tree of objects and the empty
 * clips; `Complete` then adds renderers and authored components, reads the clips and fills the
 * authored fields, which may refer to anything made before. Meshes, materials and textures are
 * made on first use and kept, so that later uses share them. Clips that no field has taken by then
 * are given to a player on their root.
 */
#include "platform/assets/gltf/GltfImport.h"

#include "kit/io/Path.h"
#include "platform/animation/Animation.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/gltf/GltfClipReader.h"
#include "platform/assets/gltf/GltfContentCheck.h"
#include "platform/assets/gltf/GltfMaterialReader.h"
#include "platform/assets/gltf/GltfMeshReader.h"
#include "platform/assets/gltf/GltfNodeReader.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/ObjectOrigin.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"

#include <charconv>

namespace Kelvo {
namespace {

/// -1 when nothing has that name, or that number.
template <class Item>
int IndexOf(const std::vector<Item>& items, std::string_view name) {
    // A name wins over a number, so an item called "2" is found before the one at index 2. The
    // number must fill the whole text: "2a" gives -1, and so does a number too large for an int,
    // which leaves `index` untouched.
    const auto named = std::ranges::find(items, name, &Item::name);
    if (named != items.end()) {
        return static_cast<int>(named - items.begin());
    }
    int index = -1;
    const char* end = name.data() + name.size();
    return std::from_chars(name.data(), end, index).ptr == end && index < std::ssize(items) ? index : -1;
}

/// Clips find objects by path, so an object that its path would not reach gets a name that does.
std::string MakePath(Transform& root, Transform& target) {
    if (&target == &root) {
        return {};
    }
    if (!target.IsChildOf(root)) {
        throw FormatException("An animation of \"{0}\" moves \"{1}\", which is not below it.", root.GetName(),
                              target.GetName());
    }
    Transform& parent = *target.GetParent();
    std::string name = target.GetName();
    // Renames the object itself until its parent's `Find` gives it back. A child "L/R" at sibling
    // index 2, whose slash reads as a step in a path, becomes "L_R (2)"; if that still finds
    // another object, the suffix is added again.
    while (parent.Find(name) != &target) {
        std::ranges::replace(name, '/', '_');
        name += Format(" ({0})", target.GetSiblingIndex());
        target.GetGameObject().SetName(name);
    }
    // The recursion ends at the root, whose own name is not part of the path: "Hand" in "Arm"
    // below the root gives "Arm/Hand".
    return &parent == &root ? name : MakePath(root, parent) + "/" + name;
}

/// Exporters that can only write plain properties give the list as a text.
Json ComponentsIn(const Json& extras) {
    // No entry at all counts as an empty list. A text is parsed as JSON of its own, and must hold
    // a list too.
    const Json listed = extras.value("components", Json::array());
    Json components = listed.is_string() ? ParseJson(listed.get<std::string>()) : listed;
    if (!components.is_array()) {
        throw FormatException("\"components\" must be a list.");
    }
    return components;
}

} // namespace

// Keeps the loader by address, so the loader must outlive the import.
void GltfImport::Init(AssetLoader& loader, std::string path) {
    _loader = &loader;
    _path = std::move(path);
    _file.emplace(loader.OpenGltf(_path));
    if (const std::vector<std::string> dropped = ListDroppedGltfContent(*_file); !dropped.empty()) {
        Debug::LogWarning(Format("{0}: the player leaves out {1}.", _path, Text::Join(", ", dropped)));
    }
}

void GltfImport::BuildTemplate() {
    CreateObjects();
    // Runs before `Complete`, which fills the authored fields, so that an entry with `Enabled` set
    // to true can switch its camera on again.
    SwitchOffCameras();
    const std::string name = Path::GetFileNameWithoutExtension(_path);
    // A file with no root, several roots or one scaled root gets a common parent. It must stand
    // before `Complete`, because `GetClipRoot` climbs to the topmost object and the paths of the
    // clips start there.
    if (_roots.size() != 1 || IsScaledModel(_file->GetRootNodes().front())) {
        const Ref<GameObject> common = GameObject::CreateTemplate(name);
        for (const Ref<GameObject>& root : std::exchange(_roots, {common})) {
            root->GetTransform().SetParent(common->GetTransform(), false);
        }
    }
    Complete();
    _roots.front()->SetName(name);
    _loader->Track(*_roots.front());
    ObjectOrigin::Note(*_roots.front(), _loader->DescribeOrigin(_path));
}

/// A model whose exporter put its unit on its one root node, and nothing of ours, stands under a root of its own as
/// in the common engines: whoever places the template sets that root's pose and scale, and the unit stays.
bool GltfImport::IsScaledModel(int root) const {
    const tinygltf::Node& node = _file->GetModel().nodes[root];
    // A matrix counts as a scale whatever it holds. An authored component on the node rules the
    // extra root out, so that the component stays on the template's root.
    const bool isScaled =
        !node.matrix.empty() || std::ranges::any_of(node.scale, [](double factor) { return factor != 1; });
    return isScaled && ComponentsIn(_file->GetExtras("nodes", root)).empty();
}

/// A model's camera would take the screen from the scene it is placed in, as it would from the animation viewer's own
/// camera, so a template's cameras only look when their node's `extras` enable them.
void GltfImport::SwitchOffCameras() {
    std::vector<std::string> names;
    for (int node = 0; node < std::ssize(_objects); node++) {
        const Ptr<Camera> camera = _objects[node] ? _objects[node]->GetComponent<Camera>() : nullptr;
        if (camera && camera->IsEnabled()) {
            camera->SetEnabled(false);
            const Json components = ComponentsIn(_file->GetExtras("nodes", node));
            // An entry that mentions `Enabled`, even as false, shows that the author has decided,
            // so the warning leaves that camera out.
            const bool isAuthored = std::ranges::any_of(components, [](const Json& entry) {
                return ReadJsonString(entry, "type").value_or("") == "Camera" && entry.contains("Enabled");
            });
            if (!isAuthored) {
                names.push_back(Format("\"{0}\"", _objects[node]->GetName()));
            }
        }
    }
    if (!names.empty()) {
        Debug::LogWarning(Format("{0}: the camera of {1} stays off in a template; "
                                 "its node's extras can switch it on: {{\"type\": \"Camera\", \"Enabled\": true}}.",
                                 _path, Text::Join(", ", names)));
    }
}

void GltfImport::BuildScene(Scene& scene) {
    for (const Ref<GameObject>& root : BuildSceneObjects()) {
        scene.Adopt(*root);
    }
}

std::vector<Ref<GameObject>> GltfImport::BuildSceneObjects() {
    CreateObjects();
    Complete();
    // Replaces settings that outlive this import, so it waits for `Complete`: a file that fails
    // there leaves them as they were.
    ReadSceneSettings();
    for (const Ref<GameObject>& root : _roots) {
        ObjectOrigin::Note(*root, _loader->DescribeOrigin(_path));
    }
    return _roots;
}

Ptr<Object> GltfImport::FindPart(std::string_view name, const Type& type, Ptr<GameObject> near) {
    const tinygltf::Model& model = _file->GetModel();
    // The type asked for picks the list to search, so a mesh and a material may share a name. A
    // mesh is given without a skin, and is therefore a different object from the one that a
    // skinned node shows.
    if (type.IsA(TypeOf<Mesh>())) {
        const int mesh = IndexOf(model.meshes, name);
        return mesh < 0 ? nullptr : &GetMesh(mesh, -1);
    }
    if (type.IsA(TypeOf<Material>())) {
        const int material = IndexOf(model.materials, name);
        return material < 0 ? nullptr : &GetMaterial(material);
    }
    if (type.IsA(TypeOf<Texture>())) {
        const int texture = IndexOf(model.textures, name);
        return texture < 0 ? nullptr : &GetTexture(texture);
    }
    if (type.IsA(TypeOf<AnimationClip>())) {
        const int clip = IndexOf(model.animations, name);
        if (clip < 0) {
            return nullptr;
        }
        // Keeps `AttachLooseClips` from also playing the clip on its root.
        _isClipClaimed[clip] = true;
        return _clips[clip];
    }
    const Ptr<GameObject> object = FindObject(name, near);
    // For a component type the name still means the object, and the component is then looked up on
    // it.
    return !object || type.IsInstance(object) ? Ptr<Object>(object) : Ptr<Object>(object->GetComponent(type));
}

void GltfImport::CreateObjects() {
    const tinygltf::Model& model = _file->GetModel();
    // Indexed by node. Nodes that the shown scene does not reach stay null, which is why later
    // loops test each entry.
    _objects.resize(model.nodes.size());
    for (const int root : _file->GetRootNodes()) {
        CreateObject(root, nullptr);
        _roots.push_back(_objects[root]);
    }
    // The clips exist before any of them is read, so that a field in the first can already refer
    // to the last. A clip without a name is called after its place, from "Animation0" on.
    for (const tinygltf::Animation& animation : model.animations) {
        const std::string name = animation.name.empty() ? Format("Animation{0}", _clips.size()) : animation.name;
        _clips.emplace_back(Make<AnimationClip>())->SetName(name);
    }
    _isClipClaimed.resize(_clips.size());
}

void GltfImport::CreateObject(int node, Ptr<Transform> parent) {
    const tinygltf::Node& source = _file->GetModel().nodes[node];
    const std::string name = source.name.empty() ? Format("Node{0}", node) : source.name;
    _objects[node] = parent ? Ref<GameObject>(GameObject::Create(name, *parent)) : GameObject::CreateTemplate(name);
    ReadGltfNode(*_objects[node], *_file, node, MakeReader(_objects[node]));
    // `GltfFile` limits how deeply nodes nest, which bounds this recursion.
    for (const int child : source.children) {
        CreateObject(child, _objects[node]->GetTransform());
    }
}

void GltfImport::Complete() {
    // All components are added before any authored field is filled, since a field may refer to a
    // component of a node further on.
    for (int node = 0; node < std::ssize(_objects); node++) {
        if (_objects[node]) {
            AddRenderer(node);
            AddAuthoredComponents(node);
        }
    }
    for (int animation = 0; animation < std::ssize(_clips); animation++) {
        ReadClip(animation);
    }
    // The failure of a field is thrown again with the object's name in front, as the message alone
    // would not tell which object it lies on.
    for (const auto& [component, fields] : std::exchange(_authored, {})) {
        try {
            MakeReader(component->GetGameObject()).Fill(component, fields);
        } catch (const std::exception& failure) {
            throw FormatException("On \"{0}\", {1}", component->GetName(), failure.what());
        }
    }
    // Must come last: only when all fields are read is it known which clips they claimed.
    AttachLooseClips();
}

void GltfImport::AddRenderer(int node) {
    const tinygltf::Model& model = _file->GetModel();
    const tinygltf::Node& source = model.nodes[node];
    if (source.mesh < 0) {
        return;
    }
    GameObject& object = GetObject(node);
    Mesh& mesh = GetMesh(source.mesh, source.skin);
    std::vector<Ref<Material>> materials;
    // One material for each primitive, in the same order, with the default one standing in where
    // none is named so that the places still match.
    for (const tinygltf::Primitive& primitive : model.meshes[source.mesh].primitives) {
        materials.emplace_back(primitive.material < 0 ? Primitives::GetDefaultMaterial()
                                                      : GetMaterial(primitive.material));
    }
    // A mesh without skin or blend shapes keeps its form and takes the plain filter and renderer.
    if (source.skin < 0 && mesh.GetData().BlendShapes.empty()) {
        object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        object.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(materials));
        return;
    }
    auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
    renderer.SetSharedMesh(mesh);
    renderer.SetSharedMaterials(std::move(materials));
    // Weights on the node replace those of the mesh as a whole. A full shape is 1 in glTF and 100
    // in the renderer, so 0.25 becomes 25.
    const std::vector<double>& weights = source.weights.empty() ? model.meshes[source.mesh].weights : source.weights;
    for (int shape = 0; shape < std::ssize(weights); shape++) {
        renderer.SetBlendShapeWeight(shape, static_cast<float>(weights[shape]) * 100);
    }
    // The order of the joints must be kept, because vertices name their joints by place in this
    // list. A joint outside the shown scene throws.
    for (const int joint : source.skin < 0 ? std::vector<int>{} : model.skins[source.skin].joints) {
        renderer.Bones.emplace_back(GetObject(joint).GetTransform());
    }
}

void GltfImport::AddAuthoredComponents(int node) {
    GameObject& object = GetObject(node);
    // An entry for a component that glTF itself brought sets that one's fields.
    std::vector<Ref<Component>> given = object.GetAllComponents();
    for (const Json& fields : ComponentsIn(_file->GetExtras("nodes", node))) {
        const std::string name = ReadJsonString(fields, "type").value_or("");
        const Ptr<const Type> type = FieldReader::FindClass(name, TypeOf<Component>());
        const auto existing =
            std::ranges::find_if(given, [&](const auto& component) { return type && type->IsInstance(component); });
        if (existing != given.end()) {
            _authored.push_back({*existing, fields});
            // A component takes one entry only, so a second entry of the same type adds another
            // component. A second `Transform` is refused below instead.
            given.erase(existing);
        } else if (type && type->CanCreate() && *type != TypeOf<Transform>()) {
            _authored.push_back({object.AddComponent(*type), fields});
        } else {
            FieldReader::NoteUnknownName(
                Format("{0}: \"{1}\" cannot have a component \"{2}\".", _path, object.GetName(), name));
        }
    }
}

void GltfImport::ReadClip(int animation) {
    GameObject& root = GetClipRoot(animation);
    // Making a path may rename the object, so this is more than a lookup.
    const auto pathOf = [&](int node) { return MakePath(root.GetTransform(), GetObject(node).GetTransform()); };
    ReadGltfClip(*_clips[animation], *_file, animation, pathOf, MakeReader(root));
}

/// A clip that no field names plays on its root as a model viewer shows it: the first from the start, in a loop unless
/// its `extras` give a wrap mode. An `Animation` that the author added keeps its own settings.
void GltfImport::AttachLooseClips() {
    for (int animation = 0; animation < std::ssize(_clips); animation++) {
        if (_isClipClaimed[animation]) {
            continue;
        }
        GameObject& root = GetClipRoot(animation);
        if (!root.GetComponent<Animation>()) {
            root.AddComponent<Animation>();
        }
        AnimationClip& clip = *_clips[animation];
        // The `extras` are asked, not the clip, whose mode would not show whether the author chose
        // it.
        if (!_file->GetExtras("animations", animation).contains("wrap")) {
            clip.Wrap = WrapMode::Loop;
        }
        Animation& player = *root.GetComponent<Animation>();
        player.AddClip(clip);
        // Clips come in file order, so the first loose one becomes the default, unless the player
        // already has one.
        if (!player.GetDefaultClip()) {
            player.SetDefaultClip(clip);
        }
    }
}

void GltfImport::ReadSceneSettings() {
    // A file that names no default scene uses the first; one without scenes gives empty `extras`.
    const Json& extras = _file->GetExtras("scenes", std::max(_file->GetModel().defaultScene, 0));
    const FieldReader reader = MakeReader();
    if (extras.contains("renderSettings")) {
        RenderSettings::Current() = reader.Read<RenderSettings>(extras["renderSettings"]);
    }
    // Assigned even when the file names no lightmaps, so that those set before do not stay. The
    // render settings change only when the file gives some.
    LightmapSettings::Current() = {
        .Lightmaps = reader.Read<std::vector<Ref<Texture2D>>>(extras, "lightmaps", {}),
        .Probes = reader.Read<Ref<LightProbes>>(extras, "lightProbes", {}),
    };
}

Ptr<GameObject> GltfImport::FindObject(std::string_view name, Ptr<GameObject> near) const {
    std::vector<Ref<GameObject>> starts = _roots;
    if (near) {
        // An object's own tree is searched first, so a reference prefers a part near it to one of
        // the same name elsewhere.
        starts.emplace(starts.begin(), near);
    }
    for (const Ref<GameObject>& start : starts) {
        Transform& transform = start->GetTransform();
        const Ptr<Transform> byPath = transform.Find(name);
        if (const Ptr<Transform> found = byPath ? byPath : transform.FindDescendant(name)) {
            return found->GetGameObject();
        }
    }
    // The names and numbers in the file still count here, so a node that `MakePath` renamed can be
    // found by its old name.
    const int node = IndexOf(_file->GetModel().nodes, name);
    return node < 0 ? nullptr : _objects[node].Get();
}

GameObject& GltfImport::GetObject(int node) const {
    const Ref<GameObject>& object = GltfFile::At(_objects, node, "node");
    if (!object) {
        throw FormatException("Node {0} is used but lies outside the scene.", node);
    }
    return *object;
}

GameObject& GltfImport::GetClipRoot(int animation) const {
    const std::optional<std::string> name = ReadJsonString(_file->GetExtras("animations", animation), "root");
    const std::vector<tinygltf::AnimationChannel>& channels = _file->GetModel().animations[animation].channels;
    // Without an authored root, the topmost object above the first channel's node is taken. The
    // other channels must move objects in that same tree, or `MakePath` throws.
    if (!name && !channels.empty() && channels.front().target_node >= 0) {
        return GetObject(channels.front().target_node).GetTransform().GetRoot().GetGameObject();
    }
    const Ptr<GameObject> root = FindObject(name.value_or(""), nullptr);
    if (!root) {
        throw FormatException("The root \"{0}\" of an animation is missing.", name.value_or(""));
    }
    return *root;
}

Mesh& GltfImport::GetMesh(int mesh, int skin) {
    // The skin is part of the key, so one mesh under two skins is read twice. If reading throws,
    // the entry stays empty and the next call tries again.
    Ref<Mesh>& result = _meshes[{mesh, skin}];
    if (!result) {
        result = ReadGltfMesh(*_file, mesh, skin);
        _loader->Track(*result);
    }
    return *result;
}

Material& GltfImport::GetMaterial(int material) {
    Ref<Material>& result = _materials[material];
    if (!result) {
        // Textures come through `GetTexture`, so materials that use the same one share it.
        result = ReadGltfMaterial(*_file, material, std::bind_front(&GltfImport::GetTexture, this), MakeReader());
        _loader->Track(*result);
    }
    return *result;
}

Texture2D& GltfImport::GetTexture(int texture) {
    Ref<Texture2D>& result = _textures[texture];
    if (!result) {
        result = ReadGltfTexture(*_file, texture);
        _loader->Track(*result);
    }
    return *result;
}

FieldReader GltfImport::MakeReader(Ptr<GameObject> near) {
    // The function keeps `this`, so a reader must not be used after the import is gone. A
    // reference such as "#Door" names a part of this file, looked for near the given object first;
    // any other goes to the loader along with this file's path.
    return {_path, [this, near](std::string_view reference, const Type& type) -> Object& {
                if (!reference.starts_with('#')) {
                    return _loader->Follow(reference, _path, type);
                }
                const Ptr<Object> part = FindPart(reference.substr(1), type, near);
                if (!part) {
                    throw FormatException("\"{0}\" names no {1}.", reference, type.GetName());
                }
                return *part;
            }};
}

} // namespace Kelvo
