#pragma once

#include "engine/Forward.h"
#include "kit/async/Task.h"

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

    Event<> AssetLoadingStarted;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core::DataLoading {
struct DownloadedManifest;
}

namespace Zemra::Zarar::Services {

/// The loader of the bundles that the engine's document asks for, as the manifest lists them below `baseAssetPath`.
Ref<Interfaces::IAssetLoader> CreateAssetLoader(IEngine& engine, const std::string& baseAssetPath,
                                                const Core::DataLoading::DownloadedManifest& manifest);

/// Reads ahead the bundle of the scene that the engine's document lists first, as that manifest places it, before
/// the loader exists. It is the bundle that the start waits for longest; the loader takes it as it was read when it
/// loads the very same bytes, and reads afresh otherwise. A manifest that does not read leaves it to the loader.
void ReadFirstSceneAhead(const Model::EngineModel& engineModel, const std::string& baseAssetPath,
                         const Core::DataLoading::DownloadedManifest& manifest);

} // namespace Zemra::Zarar::Services
