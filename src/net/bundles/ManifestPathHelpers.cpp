/*
 * Builds the address of the manifest for two layouts of bundles. Each constructor works out its
 * base path once, and the shared GetRemoteManifestPath adds the file name to it. The hashed layout
 * takes the root path of the prefix and then joins its folders, while the combined one joins first
 * and takes the root path of the whole.
 */
#include "net/bundles/ManifestPathHelpers.h"

#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/text/StringExtensions.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Core::DataLoading {

using Helpers::PathHelper;
using Helpers::WWWLoaderHelper;
using Helpers::Extensions::StringExtensions::EnsureEndsWith;

std::string IAssetBundleManifestPathHelper::GetRemoteManifestPath() const {
    // The base path may come with or without its final slash: "a/b" and "a/b/" both give
    // "a/b/Assets.manifest".
    return EnsureEndsWith(GetRemoteManifestBasePath(), "/") + ManifestFile;
}

// The loader helper is used only during construction and is not kept.
HashedStorageManifestPathHelper::HashedStorageManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper,
                                                                 std::string_view simulationUrlPrefix)
    : _basePath(PathHelper::Combine(loaderHelper.GenerateRootPath(simulationUrlPrefix), DirectoryName,
                                    WWWLoaderHelper::GetSpecificAssetType())) {}

HashedStorageManifestPathHelper::HashedStorageManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper,
                                                                 const Settings::SetupModel& settings)
    : HashedStorageManifestPathHelper(loaderHelper, settings.SimulationUrlPrefix) {}

CombinedManifestPathHelper::CombinedManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper,
                                                       std::string_view assetUrlPrefix, std::string_view assetFolder) {
    const std::string folder =
        PathHelper::Combine(assetUrlPrefix, WWWLoaderHelper::GetSpecificAssetType() + '/', assetFolder);
    // GetRemoteAssetsPath hands out this same string, so its callers get the final slash too.
    _basePath = EnsureEndsWith(loaderHelper.GenerateRootPath(folder), "/");
}

CombinedManifestPathHelper::CombinedManifestPathHelper(Interfaces::ILoaderHelper& loaderHelper,
                                                       const Settings::SetupModel& settings)
    : CombinedManifestPathHelper(loaderHelper, settings.AssetUrlPrefix, settings.AssetFolder) {}

} // namespace Zemra::Zarar::Core::DataLoading
