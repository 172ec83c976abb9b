#pragma once

#include "engine/Forward.h"
#include "kit/async/Task.h"

#include <string>
#include <vector>

namespace Zemra::Zarar::Interfaces {

/// Downloads and activates the asset bundles of a running simulation.
class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;

    virtual float GetProgress() const = 0;
    virtual bool AreAllAssetsLoaded() const = 0;
    /// The first failure of an asset that is loaded without what it should hold; null while there is none.
    virtual std::exception_ptr GetLoadingException() const = 0;
    virtual Task<> LoadAssetsAsync(Ref<IEngine> engine) = 0;
    virtual void LoadBackgroundAssets() = 0;
    virtual void LoadAsset(ViewModels::Asset& asset) = 0;
    virtual void SetSceneUrl(ViewModels::Scene& scene) = 0;
    virtual void SetSceneUrls(ViewModels::Collections::SceneCollection& scenes) = 0;
    /// The bundles that the document names and the manifest lacks, each once in the order met: they are never
    /// loaded, and a start that fails for want of what they hold names them.
    virtual const std::vector<std::string>& GetUnlistedAssetPaths() const = 0;

    Event<> AssetLoadingStarted;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core::DataLoading {
struct DownloadedManifest;
}

namespace Zemra::Zarar::Helpers {
class AssetBundleManifestHelper;
}

namespace Zemra::Zarar::Services {

/// The loader of the bundles that the engine's document asks for, as the manifest lists them below `baseAssetPath`.
Ref<Interfaces::IAssetLoader> CreateAssetLoader(IEngine& engine, const std::string& baseAssetPath,
                                                const Core::DataLoading::DownloadedManifest& manifest);

/// The bundles that the start of a lab waits for, as that manifest lists them, in the order in which they are best
/// read: the first scene's, then those of its assets in the order the loader starts them. Late media are left out.
std::vector<std::string> ListBundlesOfTheStart(const Model::EngineModel& engineModel, std::string_view language,
                                               const Ref<Helpers::AssetBundleManifestHelper>& manifest);

/// Reads ahead the bundles that `ListBundlesOfTheStart` gives, as that manifest places them, before the loader
/// exists: the start waits for them, and the first scene's the longest. The loader takes each as it was read when it
/// loads the very same bytes, and reads afresh otherwise. A manifest that does not read leaves them to the loader.
void ReadBundlesOfTheStartAhead(const Model::EngineModel& engineModel, std::string_view language,
                                const std::string& baseAssetPath,
                                const Core::DataLoading::DownloadedManifest& manifest);

} // namespace Zemra::Zarar::Services
