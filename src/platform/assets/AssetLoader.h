#pragma once

#include "kit/io/Zip.h"
#include "platform/assets/BundleIndex.h"
#include "platform/scene/Entity.h"

namespace Kelvo {

class FilePreparation;
class GameObject;
class GltfFile;
class GltfImport;
class Scene;

/// Makes and keeps the assets of one bundle, and follows the references between them.
class AssetLoader {
public:
    /// Its glTF files are prepared ahead where the program lends a thread for it, unless `prepared` already does.
    AssetLoader(const BundleIndex& index, ZipReader archive, std::shared_ptr<FilePreparation> prepared = nullptr);
    ~AssetLoader();

    /// Where an address that stands in `fromFile` leads; a leading "/" starts at the top of the bundle.
    /// Throws for one that leaves the bundle.
    static std::string ResolvePath(std::string_view fromFile, std::string_view address);

    static Bytes ReadFrom(const ZipReader& archive, const std::string& path);
    /// "Beaker.gltf of the bundle Beaker", for what is read from that file.
    std::string DescribeOrigin(const std::string& path) const;
    Bytes ReadFile(const std::string& path) const { return ReadFrom(_archive, path); }

    /// The glTF file at `path`, parsed and checked. Throws `FormatException` for a faulty one.
    GltfFile OpenGltf(const std::string& path);

    /// None when the asset is of another type.
    Ptr<Object> Load(const std::string& path, const Type& type);

    /// What a reference such as "shared:Glass.lib.gltf#Frosted" in `fromFile` names. Throws unless it is a `type`.
    Object& Follow(std::string_view reference, std::string_view fromFile, const Type& type);

    void BuildScene(const std::string& path, Scene& scene);
    /// The roots of a scene, built as `BuildScene` builds them but adopted by no scene, so that nothing of them comes
    /// to life. They are destroyed with the bundle's loaded objects.
    std::vector<Ref<GameObject>> BuildSceneObjects(const std::string& path);

    /// Notes something that was made from this bundle's files.
    void Track(Entity& entity) { _loadedObjects.emplace_back(entity); }
    void DestroyLoadedObjects();

    /// Imports the whole file once, and gives what it became.
    Object& LoadFile(const std::string& path);

private:
    Object& Import(const std::string& path);
    Ref<Object> ImportPlainFile(const std::string& path);
    Ptr<Object> LoadPart(const std::string& path, std::string_view part, const Type& type);
    [[noreturn]] void FailToLoad(const std::string& path, const std::exception& failure) const;

    const BundleIndex& _index;
    ZipReader _archive;
    std::shared_ptr<FilePreparation> _preparation;
    /// None while the file is being imported.
    std::map<std::string, Ref<Object>> _files;
    std::vector<Weak<Entity>> _loadedObjects;
};

} // namespace Kelvo
