#pragma once

#include "content/assets/IAssetBundleManifestHelper.h"
#include "engine/Forward.h"
#include "net/bundles/Interfaces.h"

namespace Kit {
class XmlDocument;
}

namespace Zemra::Zarar::Services {

/// Works out which bundles a simulation needs and where they are: those of its assets and scenes, those that they
/// depend on, and the fonts of its language. A bundle that the manifest does not list is left out.
///
/// Assets and scenes are keyed by their asset path, a dependency by its URL without the extension, and a font by
/// its path in lower case.
class AssetCollector : public Object, public Core::DataLoading::Web::IBundleCatalog {
    PLAIN_OBJECT(AssetCollector, Object)

public:
    struct AddedAsset {
        /// Empty when the manifest lacks the asset.
        std::string Url;
        /// The keys of the dependencies that were not known before.
        std::vector<std::string> Dependencies;
    };

    /// Without a manifest nothing is ever found.
    void Init(Ptr<Interfaces::IAssetBundleManifestHelper> assetBundleManifestHelper);

    void Collect(const Model::EngineModel& engineModel, std::string_view language);
    /// For the launcher, which has no engine.
    void Collect(const XmlDocument& engineDoc, std::string_view language);
    /// Whether a collection has run to its end.
    bool IsInitialized() const { return _isInitialized; }
    /// For an asset that turns up after the collection.
    AddedAsset AddAsset(const std::string& assetPath);

    std::optional<std::string> GetUrl(const std::string& assetPath) const override;
    std::optional<std::string> GetHashForUrl(const std::string& url) const override;
    std::optional<std::int64_t> GetSizeForUrl(const std::string& url) const override;
    std::int64_t GetSize(std::string_view assetPath) const { return _sizes.GetOr(assetPath); }

    std::vector<std::string> GetAssets() const { return _assetUrls.GetKeys(); }
    std::vector<std::string> GetDependencies() const { return _dependencyUrls.GetKeys(); }
    std::vector<std::string> GetScenes() const { return _sceneUrls.GetKeys(); }
    /// Assets, then dependencies, then scenes.
    std::vector<std::string> GetAllAssetPaths() const override;
    std::vector<std::string> GetAllUrls() const;
    int GetAssetAndDependencyCount() const { return _assetUrls.GetCount() + _dependencyUrls.GetCount(); }

    Interfaces::IAssetBundleManifestHelper& GetAssetBundleManifestHelper() const { return *_manifest; }

private:
    using Urls = OrderedMap<std::string, std::string>;

    void Record(Urls& urls, const std::string& key, const std::string& url);
    void RecordPath(Urls& urls, const std::string& assetPath);
    std::vector<std::string> FollowDependencies(const std::vector<std::string>& dependencyUrls);
    void RecordFonts(const std::vector<std::string>& fontPaths, std::string_view language);

    Ref<Interfaces::IAssetBundleManifestHelper> _manifest;
    Urls _assetUrls;
    Urls _dependencyUrls;
    Urls _sceneUrls;
    OrderedMap<std::string, std::string> _urlHashes;
    OrderedMap<std::string, std::int64_t> _sizes;
    OrderedMap<std::string, std::int64_t> _urlSizes;
    bool _hasToldOfUncheckedBundles = false;
    bool _isInitialized = false;
};

} // namespace Zemra::Zarar::Services
