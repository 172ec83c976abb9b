#pragma once

#include "net/bundles/AssetBundleManifestDownloaderChain.h"

namespace Zemra::Zarar::Interfaces {

/// Answers from a simulation's manifest where a bundle is loaded from, and what it needs. A bundle is named by
/// any path whose last segment is its name, in any letter case and with or without its extension.
class IAssetBundleManifestHelper {
public:
    using BundlingStrategy = Core::DataLoading::BundlingStrategy;

    virtual ~IAssetBundleManifestHelper() = default;

    virtual BundlingStrategy GetStrategy() const = 0;
    virtual const std::string& GetAssetManifestText() const = 0;
    virtual const std::string& GetBaseAssetPath() const = 0;
    virtual bool IsInitialized() const = 0;
    /// A text that cannot be read throws, and leaves the earlier document in place.
    virtual void InitManifest(std::string baseAssetPath, std::string assetManifestText, BundlingStrategy strategy) = 0;

    // For a bundle that is not listed, and before there is a manifest, these give nothing: "", 0 or an empty list.
    virtual std::string GetRealAssetPath(std::string_view name) const = 0;
    /// The load addresses of what the bundle itself names; "" for a dependency that is not listed.
    virtual std::vector<std::string> GetDirectDependencies(std::string_view name) const = 0;
    /// `Hash`, even where the address is made of `ReliableHash`: the disk cache is keyed by it.
    virtual std::string GetAssetHash(std::string_view name) const = 0;
    virtual std::int64_t GetAssetSize(std::string_view name) const = 0;
    /// The load addresses of all that the bundles need, directly or further down, depth first and each once.
    virtual std::vector<std::string> GetDependencies(const std::vector<std::string>& names) const = 0;

    virtual void SaveManifestToLocal(std::string_view fullDestinationPath) const = 0;
    /// The text that `SaveManifestToLocal` writes, for a caller that writes it itself.
    virtual std::string SerializeManifest() const = 0;
};

} // namespace Zemra::Zarar::Interfaces
