/*
 * Opens bundles, keeps a shared list of the loaded ones, and finds their assets and scenes by
 * name. Loading ends in Init, which parses the index, creates the loader, joins the list and
 * registers the scenes. An asset request turns a name into candidate paths from the index and
 * tries them on the loader. Unloading undoes this and has the remaining bundles register their
 * scenes again.
 */
#include "platform/assets/AssetBundle.h"

#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/FilePreparation.h"
#include "platform/scene/SceneManager.h"

namespace Kelvo {
namespace {

struct LoadedBundles {
    std::vector<Ref<AssetBundle>> All;
    std::uint64_t Unloads = 0;
};

} // namespace

// Work that was done ahead for these bytes is used in place of opening the archive afresh. A
// failure on either way comes out as an IOException that names the origin.
Ref<AssetBundle> AssetBundle::LoadFromMemory(Bytes content, std::string_view origin) {
    try {
        if (std::optional<FilePreparation::Ahead> ahead = FilePreparation::TakeAhead(content)) {
            return Make<AssetBundle>(std::move(ahead->Archive), std::move(ahead->Preparation));
        }
        return Make<AssetBundle>(ZipReader::FromBytes(std::move(content)));
    } catch (const std::exception& failure) {
        throw IOException("The bundle \"{0}\" cannot be read: {1}", origin, failure.what());
    }
}

Ref<AssetBundle> AssetBundle::LoadFromFile(std::string_view path) {
    return LoadFromMemory(File::ReadAllBytes(path), path);
}

void AssetBundle::PrepareAhead(std::string path) {
    FilePreparation::StartAhead(std::move(path));
}

std::optional<std::string> AssetBundle::TakeDigestAhead(ByteView content) {
    return FilePreparation::TakeDigestAhead(content);
}

Ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view name) {
    Ptr<AssetBundle> newest;
    for (const Ref<AssetBundle>& bundle : Global<LoadedBundles>().All) {
        if (Text::EqualsIgnoreCase(bundle->GetName(), name)) {
            // The search goes on after a match: bundles are listed in load order, so the last
            // match is the newest.
            newest = bundle;
        }
    }
    return newest;
}

std::uint64_t AssetBundle::GetUnloadCount() {
    return Global<LoadedBundles>().Unloads;
}

void AssetBundle::UnloadAll(bool destroyLoadedObjects) {
    ++Global<LoadedBundles>().Unloads;
    FilePreparation::DropAhead();
    // The list is emptied first, because Unload erases from it, which would upset this loop, and
    // has the bundles still listed register their scenes again, though they are about to go too.
    for (const Ref<AssetBundle>& bundle : std::exchange(Global<LoadedBundles>().All, {})) {
        bundle->Unload(destroyLoadedObjects);
    }
}

AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

void AssetBundle::Init(ZipReader archive, std::shared_ptr<FilePreparation> prepared) {
    _index = BundleIndex::Parse(archive.ReadText(BundleIndex::FileName));
    SetName(_index.Name);
    _loader = std::make_unique<AssetLoader>(_index, std::move(archive), std::move(prepared));
    Global<LoadedBundles>().All.emplace_back(this);
    RegisterScenes();
}

Ptr<Object> AssetBundle::LoadAsset(std::string_view name, const Type& type) {
    for (const std::string& path : FindPaths(name)) {
        if (const Ptr<Object> asset = _loader->Load(path, type)) {
            return asset;
        }
    }
    return nullptr;
}

std::vector<Ptr<Object>> AssetBundle::LoadAllAssets(const Type& type) {
    std::vector<Ptr<Object>> assets;
    for (const std::string& path : _index.Assets) {
        if (const Ptr<Object> asset = _loader->Load(path, type)) {
            assets.push_back(asset);
        }
    }
    return assets;
}

void AssetBundle::Unload(bool destroyLoadedObjects) {
    if (IsUnloaded()) {
        return;
    }
    if (destroyLoadedObjects) {
        _loader->DestroyLoadedObjects();
    }
    ReleaseReferences();
    // This also silences the builders of its scenes; a bundle of the same scenes may be waiting behind it.
    DestroyImmediate();
    // From here on no member is touched, since the list may have held the last reference to this
    // bundle.
    std::erase(Global<LoadedBundles>().All, this);
    for (const Ref<AssetBundle>& bundle : Global<LoadedBundles>().All) {
        bundle->RegisterScenes();
    }
}

AssetLoader& AssetBundle::GetLoader() const {
    if (IsUnloaded()) {
        throw InvalidOperationException("The bundle \"{0}\" has been unloaded.", GetName());
    }
    return *_loader;
}

// The missing loader is what marks the bundle as unloaded. The empty index keeps LoadAsset and
// LoadAllAssets from reaching for that loader: they find no paths and return nothing.
void AssetBundle::ReleaseReferences() {
    _loader.reset();
    _index = {};
}

// Matches of the whole path go before those of the file name, each in index order. For "tree",
// Tree.jpg comes before props/Tree.png even if it is listed later.
std::vector<std::string> AssetBundle::FindPaths(std::string_view name) const {
    std::vector<std::string> byPath;
    std::vector<std::string> byFileName;
    const auto matches = [name](const std::string& candidate) {
        return Text::EqualsIgnoreCase(candidate, name) ||
               Text::EqualsIgnoreCase(Path::ChangeExtension(candidate, ""), name);
    };
    for (const std::string& path : _index.Assets) {
        if (matches(path)) {
            byPath.push_back(path);
        } else if (matches(Path::GetFileName(path))) {
            byFileName.push_back(path);
        }
    }
    byPath.insert(byPath.end(), byFileName.begin(), byFileName.end());
    return byPath;
}

void AssetBundle::RegisterScenes() {
    for (const std::string& path : _index.Scenes) {
        // The builder goes through GetLoader, so running it after the unload throws instead of
        // using a missing loader.
        SceneManager::RegisterScene(Path::GetFileNameWithoutExtension(path),
                                    {this, [this, path](Scene& scene) { GetLoader().BuildScene(path, scene); }});
    }
}

} // namespace Kelvo
