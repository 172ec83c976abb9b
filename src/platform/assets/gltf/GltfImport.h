#pragma once

#include "platform/assets/FieldReader.h"
#include "platform/assets/gltf/GltfFile.h"
#include "platform/scene/GameObject.h"

namespace Kelvo {

class AnimationClip;
class AssetLoader;
class Material;
class Mesh;
class Texture2D;

/// One glTF file of a bundle as game objects and the assets they use. All objects and components are made first and
/// the authored fields read last, so that a field may name anything in the file.
class GltfImport : public Object {
    PLAIN_OBJECT(GltfImport, Object)

public:
    void Init(AssetLoader& loader, std::string path);

    /// The root takes the name of the file. Several roots are put under a new one.
    void BuildTemplate();
    void BuildScene(Scene& scene);
    /// The scene's roots as templates, which no scene has adopted, so that nothing of them has come to life.
    std::vector<Ref<GameObject>> BuildSceneObjects();

    /// The mesh, material, texture or clip of that name when `type` asks for one; otherwise the object of that name or
    /// path, or its component. Those below `near` are tried first, and an empty name is `near` itself, or the root.
    Ptr<Object> FindPart(std::string_view name, const Type& type, Ptr<GameObject> near = nullptr);

private:
    struct AuthoredComponent {
        Ref<Component> Target;
        Json Fields;
    };

    void CreateObjects();
    void SwitchOffCameras();
    bool IsScaledModel(int root) const;
    void CreateObject(int node, Ptr<Transform> parent);
    void Complete();
    void AddRenderer(int node);
    void AddAuthoredComponents(int node);
    void ReadClip(int animation);
    void AttachLooseClips();
    void ReadSceneSettings();

    Ptr<GameObject> FindObject(std::string_view name, Ptr<GameObject> near) const;
    GameObject& GetObject(int node) const;
    GameObject& GetClipRoot(int animation) const;
    Mesh& GetMesh(int mesh, int skin);
    Material& GetMaterial(int material);
    Texture2D& GetTexture(int texture);
    FieldReader MakeReader(Ptr<GameObject> near = nullptr);

    AssetLoader* _loader = nullptr;
    std::string _path;
    std::optional<GltfFile> _file;
    std::vector<Ref<GameObject>> _roots;
    /// By node; none for a node outside the scene.
    std::vector<Ref<GameObject>> _objects;
    std::vector<AuthoredComponent> _authored;
    std::map<std::pair<int, int>, Ref<Mesh>> _meshes;
    std::map<int, Ref<Material>> _materials;
    std::map<int, Ref<Texture2D>> _textures;
    std::vector<Ref<AnimationClip>> _clips;
    std::vector<bool> _isClipClaimed;
};

} // namespace Kelvo
