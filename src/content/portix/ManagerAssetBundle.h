#pragma once

#include "platform/scene/Component.h"
#include "platform/statemachine/FsmAction.h"
#include "platform/statemachine/FsmVariables.h"

#include <deque>

namespace Kelvo {
class AssetBundle;
}

namespace Zemra::Zarar::Components::Portix {

/// One bundle waiting to be fetched: its address, the asset to show (its first one when empty) and its version.
struct AssetBundleInfo {
    AssetBundleInfo(std::string bundleUrl, std::string assetName, int versionNumber)
        : BundleURL(std::move(bundleUrl)), AssetName(std::move(assetName)), VersionNumber(versionNumber) {}

    /// "{version} : {address}".
    static std::string BundleName(int versionNumber, std::string_view bundleUrl);
    std::string BundleName() const { return BundleName(VersionNumber, BundleURL); }

    std::string BundleURL;
    std::string AssetName;
    int VersionNumber = 0;
};

/// Fetches bundles that content queues, one after another through the versioned bundle cache, shows an asset of
/// each, and lets content unload the bundles it loaded itself.
class ManagerAssetBundle : public Kelvo::Component {
    OBJECT(ManagerAssetBundle, Kelvo::Component)

public:
    void QBundleForDownload(std::string bundleUrl, std::string assetName, int versionNumber);
    void UnloadBundle(int versionNumber, std::string_view bundleUrl);
    /// Keeps what was loaded from the bundle; afterwards nothing new can be loaded from it.
    void UnloadBundleCompressedContents(int versionNumber, std::string_view bundleUrl);

    bool IsRunning() const { return _isRunning; }

    bool IsDownloadFinished = false;
    OrderedMap<std::string, Ref<Kelvo::AssetBundle>> AssetBundleDict;

private:
    Routine FetchQueued();
    Routine Fetch(AssetBundleInfo info);
    void Show(Kelvo::AssetBundle& bundle, const std::string& assetName);

    std::deque<AssetBundleInfo> _queue;
    bool _isRunning = false;
};

/// Lets a state machine unload a bundle that its content loaded through a bundle manager.
class UnloadAssetBundle : public Kelvo::FsmAction {
    OBJECT(UnloadAssetBundle, Kelvo::FsmAction)

public:
    static constexpr std::string_view Category = "Asset Bundle";
    static constexpr std::string_view Description = "Unloads one asset bundle";
    static constexpr std::string_view BundleURLDescription = "URL of asset bundle - including .kelvo3d extension";
    static constexpr std::string_view VersionNumberDescription = "Bundle version number";

    /// The object that carries the bundle manager.
    Kelvo::FsmGameObject BundleManager;
    Kelvo::FsmString BundleURL;
    Kelvo::FsmInt VersionNumber;

    void OnUpdate() override;

protected:
    virtual void Unload(ManagerAssetBundle& manager, int versionNumber, const std::string& bundleUrl);
};

/// The same, keeping what was already loaded from the bundle.
class UnloadAssetBundleCompressedContents : public UnloadAssetBundle {
    OBJECT(UnloadAssetBundleCompressedContents, UnloadAssetBundle)

public:
    static constexpr std::string_view Description =
        "Unloads the compressed contents of one asset bundle, to save memory. NOTE: Once you unload the compressed "
        "contents, you cannot load any new assets from This bundle";

protected:
    void Unload(ManagerAssetBundle& manager, int versionNumber, const std::string& bundleUrl) override;
};

} // namespace Zemra::Zarar::Components::Portix
