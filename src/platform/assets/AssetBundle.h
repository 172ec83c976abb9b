#pragma once

#include "kit/io/Zip.h"
#include "platform/assets/BundleIndex.h"
#include "platform/scene/Entity.h"

namespace Kelvo {

class AssetLoader;
class FilePreparation;
class Scene;

/// A loaded `.kelvo3d` file: scenes, which can be loaded by name while it stays loaded, and assets, which are made
/// when first asked for. Other bundles find it by its name until `Unload`. docs/content.md describes the format.
class AssetBundle : public Entity {
    PLAIN_OBJECT(AssetBundle, Entity)

public:
    static constexpr std::string_view Extension = ".kelvo3d";

    /// These throw `IOException`, naming `origin` or the path, for anything but a whole bundle.
    static Ref<AssetBundle> LoadFromMemory(Bytes content, std::string_view origin);
    static Ref<AssetBundle> LoadFromFile(std::string_view path);

    /// Reads the bundle file at `path` and prepares its files on a thread of their own, where the program lends one,
    /// for a bundle that will be loaded soon. Loading the same bytes later takes them as they are by then.
    static void PrepareAhead(std::string path);
    /// The MD5 digest of these bytes, as lower-case hexadecimal text, where `PrepareAhead` read exactly them and
    /// worked it out beside the main thread; none otherwise.
    static std::optional<std::string> TakeDigestAhead(ByteView content);

    /// The bundle of that name that was loaded last.
    static Ptr<AssetBundle> FindLoaded(std::string_view name);
    static void UnloadAll(bool destroyLoadedObjects);
    /// How many times `UnloadAll` has run. A load begun before one and ended after it was asked for by whatever that
    /// unload ended, and is not to be kept.
    static std::uint64_t GetUnloadCount();

    /// Whether an asset of this name loads as a game object, to be instantiated.
    static bool IsTemplateName(std::string_view assetName) { return BundleIndex::IsTemplate(assetName); }

    AssetBundle();
    ~AssetBundle() override;
    void Init(ZipReader archive, std::shared_ptr<FilePreparation> prepared = nullptr);

    const std::vector<std::string>& GetScenePaths() const { return _index.Scenes; }
    const std::vector<std::string>& GetAssetNames() const { return _index.Assets; }

    /// A name is a path or a file name, with or without its extension, in any letter case.
    bool Contains(std::string_view name) const { return !FindPaths(name).empty(); }

    /// The first asset of that name and type; a component type gives that component of a template's root.
    /// None when there is no such asset. A faulty one throws. Keep a `Ref` to what must outlive the bundle.
    Ptr<Object> LoadAsset(std::string_view name, const Type& type = TypeOf<Object>());
    std::vector<Ptr<Object>> LoadAllAssets(const Type& type);

    template <class T>
    Ptr<T> LoadAsset(std::string_view name) {
        return Cast<T>(LoadAsset(name, TypeOf<T>()));
    }
    template <class T>
    std::vector<Ptr<T>> LoadAllAssets() {
        return Value(LoadAllAssets(TypeOf<T>())).As<std::vector<Ptr<T>>>();
    }

    /// Afterwards the bundle is empty, and weak handles to it read as null. What was loaded from it lives on unless
    /// it is destroyed here; instances and scenes always do.
    void Unload(bool destroyLoadedObjects);
    bool IsUnloaded() const { return !_loader; }

    /// For following references from other bundles.
    AssetLoader& GetLoader() const;

    void ReleaseReferences() override;

private:
    std::vector<std::string> FindPaths(std::string_view name) const;
    void RegisterScenes();

    BundleIndex _index;
    std::unique_ptr<AssetLoader> _loader;
};

} // namespace Kelvo
