#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {
class ILoadController;
class ILoadRequest;
class ILoaderHelper;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Helpers {

/// Learns which assets a simulation loads from its own "specific" bundles: it fetches the list
/// "Specific/Specific_Assets.txt", then the manifests of the bundles that belong to the running simulation, and
/// records the asset names they hold.
class SpecificBundleHelper : public Object {
    PLAIN_OBJECT(SpecificBundleHelper, Object)

public:
    using CompletionHandler = std::function<void(Interfaces::ILoadRequest&)>;

    static constexpr const char* SpecificAssetListPath = "Specific/Specific_Assets.txt";

    /// Starts the download of the list at once.
    void Init(Ptr<Interfaces::ILoadController> loadController, Ptr<Interfaces::ILoaderHelper> loaderHelper);

    bool IsInitialized() const { return _specificAssetListDownloaded && _loadedSpecificBundleCount == 0; }
    void DownloadSpecificAssetList();
    Ref<Interfaces::ILoadRequest> DownloadFileAsync(const std::string& path, bool catchError, bool allowCache,
                                                    CompletionHandler onCompleted);
    bool IsLoadedAsSpecific(std::string_view address) const;
    static void PopulateAssetsIncludedInSpecificBundle(std::string_view manifestText, std::vector<std::string>& names);

    const std::vector<std::string>& GetLoadedAsSpecifics() const { return _loadedAsSpecifics; }
    std::string SpecificBundleAssetPath;

private:
    void OnSpecificAssetListDownloaded(Interfaces::ILoadRequest& request);
    void OnSpecificBundleManifestDownloaded(Interfaces::ILoadRequest& request);

    Weak<Interfaces::ILoadController> _loadController;
    Ref<Interfaces::ILoaderHelper> _loaderHelper;
    int _loadedSpecificBundleCount = 0;
    bool _specificAssetListDownloaded = false;
    std::vector<std::string> _loadedAsSpecifics;
};

} // namespace Zemra::Zarar::Helpers
