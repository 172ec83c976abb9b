/*
 * Turns the files of one bundle into objects and keeps each result by path, so that a file is
 * imported once and later requests share the object. Requests come in as a path or as a reference;
 * both end in `LoadFile`, which looks in `_files` and imports only what is not there. An import
 * follows the references in its file through `Follow`, which may come back to this loader or go to
 * another bundle's, so loading is recursive. Entities that are made on the way are tracked weakly
 * until `DestroyLoadedObjects`.
 */
#include "platform/assets/AssetLoader.h"

#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetImporters.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/FilePreparation.h"
#include "platform/assets/Resources.h"
#include "platform/assets/gltf/GltfImport.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/scene/Component.h"

namespace Kelvo {
namespace {

/// Files that name each other are imported by recursion, across bundles too.
constexpr int MaxNesting = 32;

struct Nesting {
    int Depth = 0;
};

// Shaders go by their own names, the only material is "Default", and any other type is looked up
// as the name of a primitive's mesh. An unknown name gives null, which `Follow` turns into its
// exception.
Ptr<Object> FindBuiltIn(std::string_view name, const Type& type) {
    if (type.IsA(TypeOf<Shader>())) {
        return Shader::Find(name);
    }
    if (type.IsA(TypeOf<Material>())) {
        return name == "Default" ? &Primitives::GetDefaultMaterial() : nullptr;
    }
    const std::optional<int64_t> primitive = TypeOf<PrimitiveType>().ParseEnum(name);
    return primitive ? &Primitives::GetMesh(static_cast<PrimitiveType>(*primitive)) : nullptr;
}

AssetLoader& GetLoaderOf(std::string_view bundleName) {
    const Ptr<AssetBundle> bundle =
        bundleName == Resources::BundleName ? &Resources::GetBundle() : AssetBundle::FindLoaded(bundleName);
    if (!bundle) {
        throw InvalidOperationException("The bundle \"{0}\" is not loaded.", bundleName);
    }
    return bundle->GetLoader();
}

} // namespace

// Walks the joined path segment by segment and lets ".." take back the one before. From
// "models/Beaker.gltf", the address "../textures/a.png" gives "textures/a.png", while
// "../../a.png" throws, because its second ".." finds nothing left to take back.
std::string AssetLoader::ResolvePath(std::string_view fromFile, std::string_view address) {
    const std::string joined = Path::Combine(Path::GetDirectoryName(fromFile), address);
    std::vector<std::string> segments;
    for (const std::string& segment : Text::SplitAny(joined, "/\\")) {
        // A colon is refused in any segment, so neither a drive letter nor a second bundle prefix
        // passes as part of a path.
        if (segment.find(':') != std::string::npos || (segment == ".." && segments.empty())) {
            throw IOException("\"{0}\" lies outside the bundle.", address);
        }
        if (segment == "..") {
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
    }
    return Text::Join("/", segments);
}

// The index is held by reference and must outlive the loader.
AssetLoader::AssetLoader(const BundleIndex& index, ZipReader archive, std::shared_ptr<FilePreparation> prepared)
    : _index(index), _archive(std::move(archive)), _preparation(std::move(prepared)) {
    if (!_preparation) {
        _preparation = FilePreparation::Start(_archive, FilePreparation::ChooseFiles(_index));
    }
}

AssetLoader::~AssetLoader() {
    if (_preparation) {
        _preparation->Stop();
    }
}

Bytes AssetLoader::ReadFrom(const ZipReader& archive, const std::string& path) {
    if (!archive.Contains(path)) {
        throw FileNotFoundException("The bundle has no file \"{0}\".", path);
    }
    return archive.Read(path);
}

GltfFile AssetLoader::OpenGltf(const std::string& path) {
    return _preparation ? _preparation->Take(path) : FilePreparation::Open(_archive, path);
}

std::string AssetLoader::DescribeOrigin(const std::string& path) const {
    return Format("{0} of the bundle {1}", path, _index.Name);
}

// A node or component can come only from a template, and a plain file is never asked for one. A
// type that does not fit gives null, but a file that fails to import still throws.
Ptr<Object> AssetLoader::Load(const std::string& path, const Type& type) {
    const bool wantsNode = type.IsA(TypeOf<GameObject>()) || type.IsA(TypeOf<Component>());
    if (BundleIndex::IsGltf(path)) {
        // The second test lets a base of `GameObject` through, such as `Object`, which a
        // template's root satisfies as well.
        const bool mayFit = BundleIndex::IsTemplate(path) && (wantsNode || TypeOf<GameObject>().IsA(type));
        return mayFit ? LoadPart(path, "", type) : nullptr;
    }
    // The second `LoadFile` finds the object that the first one stored.
    return !wantsNode && type.IsInstance(LoadFile(path)) ? &LoadFile(path) : nullptr;
}

Object& AssetLoader::Follow(std::string_view reference, std::string_view fromFile, const Type& type) {
    // For "shared:Glass.lib.gltf#Frosted", `hash` is 21, the part "Frosted" and the address
    // "shared:Glass.lib.gltf". Without a "#" both positions are held to the length, so the part is
    // empty and the address is the whole reference.
    const size_t hash = std::min(reference.find('#'), reference.size());
    const std::string_view part = reference.substr(std::min(hash + 1, reference.size()));
    const std::string_view address = reference.substr(0, hash);
    const size_t colon = address.find(':');

    Ptr<Object> found;
    if (colon == std::string_view::npos) {
        found = LoadPart(ResolvePath(fromFile, address), part, type);
    } else if (address.starts_with("builtin:")) {
        found = FindBuiltIn(address.substr(colon + 1), type);
    } else {
        // An address in another bundle starts at that bundle's top, not at `fromFile`, and its own
        // loader imports and keeps the file.
        found = GetLoaderOf(address.substr(0, colon)).LoadPart(ResolvePath("", address.substr(colon + 1)), part, type);
    }
    if (!found || !type.IsInstance(found)) {
        throw FormatException("\"{0}\" names no {1}.", reference, type.GetName());
    }
    return *found;
}

void AssetLoader::BuildScene(const std::string& path, Scene& scene) {
    try {
        Make<GltfImport>(*this, path)->BuildScene(scene);
    } catch (const std::exception& failure) {
        FailToLoad(path, failure);
    }
}

std::vector<Ref<GameObject>> AssetLoader::BuildSceneObjects(const std::string& path) {
    try {
        std::vector<Ref<GameObject>> roots = Make<GltfImport>(*this, path)->BuildSceneObjects();
        for (const Ref<GameObject>& root : roots) {
            Track(*root);
        }
        return roots;
    } catch (const std::exception& failure) {
        FailToLoad(path, failure);
    }
}

void AssetLoader::DestroyLoadedObjects() {
    // The list is emptied before the first entity is destroyed, so the loop does not run over a
    // list that changes under it. Entities that are already gone are skipped.
    for (const Weak<Entity>& entity : std::exchange(_loadedObjects, {})) {
        if (entity) {
            entity->DestroyImmediate();
        }
    }
}

// Only a glTF file has parts; for a plain file, `part` and `type` are ignored and the caller
// checks the type.
Ptr<Object> AssetLoader::LoadPart(const std::string& path, std::string_view part, const Type& type) {
    Object& file = LoadFile(path);
    const Ptr<GltfImport> gltf = Cast<GltfImport>(file);
    return gltf ? gltf->FindPart(part, type) : file;
}

Object& AssetLoader::LoadFile(const std::string& path) {
    if (const auto known = _files.find(path); known != _files.end()) {
        // An entry without an object belongs to an import that is still running further up, so the
        // file has led back to itself.
        if (!known->second) {
            throw FormatException("\"{0}\" needs itself.", path);
        }
        return *known->second;
    }
    int& depth = Global<Nesting>().Depth;
    // Set up before the count goes up, so that every way out, the throw below included, takes back
    // exactly one. The count is shared by all loaders, since a chain may cross bundles.
    const Finally leave([&depth] { depth--; });
    if (++depth > MaxNesting) {
        throw FormatException("Files name each other more than {0} deep.", MaxNesting);
    }
    try {
        return Import(path);
    } catch (const std::exception& failure) {
        // Without this the empty entry would stay, and the next attempt would report that the file
        // needs itself instead of the real cause.
        _files.erase(path);
        FailToLoad(path, failure);
    }
}

Object& AssetLoader::Import(const std::string& path) {
    // A map's references stay valid while nested imports add their own entries.
    Ref<Object>& file = _files[path];
    if (!BundleIndex::IsGltf(path)) {
        file = ImportPlainFile(path);
        return *file;
    }
    // Known before its fields are read, so that two templates may name each other.
    const auto gltf = Make<GltfImport>(*this, path);
    file = gltf;
    gltf->BuildTemplate();
    return *gltf;
}

Ref<Object> AssetLoader::ImportPlainFile(const std::string& path) {
    const Bytes content = ReadFile(path);
    const FieldReader reader(
        path, [&](std::string_view reference, const Type& type) -> Object& { return Follow(reference, path, type); });
    const std::string extension = Text::ToLower(Path::GetExtension(path));
    const Ref<Object> asset =
        extension == ".material" || extension == ".asset"
            ? reader.ReadObject(ParseJson(content), extension == ".asset" ? TypeOf<Object>() : TypeOf<Material>())
            : AssetImporters::Import(path, content);
    // Named and tracked before the index's fields are filled in, so the entity is destroyed with
    // the others even if a field fails.
    if (const Ptr<Entity> entity = Cast<Entity>(asset)) {
        entity->SetName(Path::GetFileNameWithoutExtension(path));
        Track(*entity);
    }
    if (const auto fields = _index.Fields.find(path); fields != _index.Fields.end()) {
        reader.Fill(asset, ParseJson(fields->second));
    }
    return asset;
}

void AssetLoader::FailToLoad(const std::string& path, const std::exception& failure) const {
    throw FormatException("Cannot load \"{0}\" of the bundle \"{1}\": {2}", path, _index.Name, failure.what());
}

} // namespace Kelvo
