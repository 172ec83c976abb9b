#pragma once

#include "content/assets/AssetManifests.h"
#include "content/assets/IAssetBundleManifestHelper.h"

namespace Zemra::Zarar::Helpers {

/// Reads "Assets.manifest", and indexes it so that a lookup does not grow with the number of bundles.
/// Where several entries fit a name, the first in the document counts.
class AssetBundleManifestHelper : public Object, public Interfaces::IAssetBundleManifestHelper {
    PLAIN_OBJECT(AssetBundleManifestHelper, Object)

public:
    BundlingStrategy GetStrategy() const override { return _strategy; }
    const std::string& GetAssetManifestText() const override { return _assetManifestText; }
    const std::string& GetBaseAssetPath() const override { return _baseAssetPath; }
    bool IsInitialized() const override { return static_cast<bool>(_assetManifests); }
    Ptr<const AssetBundleSystem::AssetManifests> GetAssetManifests() const { return _assetManifests; }
    void InitManifest(std::string baseAssetPath, std::string assetManifestText, BundlingStrategy strategy) override;

    std::string GetRealAssetPath(std::string_view name) const override;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const override;
    std::string GetAssetHash(std::string_view name) const override;
    std::int64_t GetAssetSize(std::string_view name) const override;
    std::vector<std::string> GetDependencies(const std::vector<std::string>& names) const override;

    void SaveManifestToLocal(std::string_view fullDestinationPath) const override;
    std::string SerializeManifest() const override;

private:
    using Entry = AssetBundleSystem::AssetManifest;

    void BuildIndex();
    std::span<const int> FindPositions(std::string_view compareText) const;
    Ptr<Entry> FindEntry(std::string_view compareText) const;
    Ptr<Entry> GetAssetManifest(std::string_view name) const;
    std::string GetRealPath(Ptr<Entry> entry) const;
    void CollectDependencies(const Entry& entry, OrderedMap<std::string, std::string>& collected) const;

    BundlingStrategy _strategy = BundlingStrategy::None;
    std::string _assetManifestText;
    std::string _baseAssetPath;
    Ref<AssetBundleSystem::AssetManifests> _assetManifests;
    /// An entry is listed under its whole name and under the last segment of it, both in lower case.
    OrderedMap<std::string, std::vector<int>> _positionsByName;
    OrderedMap<std::string, Ref<Entry>> _entriesByExactName;
};

} // namespace Zemra::Zarar::Helpers
