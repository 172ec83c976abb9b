#pragma once

#include "foundation/files/ILoaderHelper.h"

#include <optional>

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Core::DataLoading {

/// Where one layout of published bundles keeps its manifest.
class IAssetBundleManifestPathHelper {
public:
    static constexpr const char* ManifestFile = "Assets.manifest";

    virtual ~IAssetBundleManifestPathHelper() = default;

    virtual std::optional<std::string> GetRemoteAssetsPath() const = 0;
    virtual const std::string& GetRemoteManifestBasePath() const = 0;
    std::string GetRemoteManifestPath() const;
    std::string GetManifestFilename() const { return ManifestFile; }
};

/// The layout of bundles that are stored by hash, beside the simulation's own files.
class HashedStorageManifestPathHelper : public IAssetBundleManifestPathHelper {
public:
    static constexpr const char* DirectoryName = "ConnectedAssets";

    HashedStorageManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper, std::string_view simulationUrlPrefix);
    HashedStorageManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper, const Settings::SetupModel& settings);

    std::optional<std::string> GetRemoteAssetsPath() const override { return std::nullopt; }
    const std::string& GetRemoteManifestBasePath() const override { return _basePath; }

private:
    std::string _basePath;
};

/// The layout of bundles that lie together with their manifest, under the asset prefix.
class CombinedManifestPathHelper : public IAssetBundleManifestPathHelper {
public:
    CombinedManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper, std::string_view assetUrlPrefix,
                               std::string_view assetFolder);
    CombinedManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper, const Settings::SetupModel& settings);

    std::optional<std::string> GetRemoteAssetsPath() const override { return _basePath; }
    const std::string& GetRemoteManifestBasePath() const override { return _basePath; }

private:
    std::string _basePath;
};

} // namespace Zemra::Zarar::Core::DataLoading
