#pragma once

#include "net/queue/ILoadController.h"

namespace Kelvo {
class AssetBundle;
}

namespace Zemra::Zarar::Components {
class LoadController;
}

namespace WebGLAnimViewer {

/// Fetches the viewer's two lists of bundle names and the bundles they name, through a download queue of its own.
/// A list that cannot be fetched arrives empty, and a bundle that cannot be fetched arrives as none.
class AssetDownloader : public Object {
    PLAIN_OBJECT(AssetDownloader, Object)

public:
    static constexpr std::string_view AssetFolderName = "Assets";
    static constexpr std::string_view BundleExtension = ".kelvo3d";

    using ListLoaded = Delegate<void(std::vector<std::string>)>;
    using AssetLoaded = Delegate<void(std::string, Ptr<Kelvo::AssetBundle>)>;

    void Init(Zemra::Zarar::Interfaces::ILoadController::RoutineStarter startRoutine);

    /// In the editor the project folder, in a web page the page's address, elsewhere the address the program was
    /// given (empty by default).
    static std::string GetPlatformPath();
    static std::string GetAssetsFolderPath();
    /// A name with or without the bundle extension names the same bundle.
    static std::string GetBundleAddress(std::string_view name);
    /// Lines split at line feeds only, as they stand.
    static std::vector<std::string> SplitList(std::string_view text);

    void LoadAssetListAsync(std::string_view assetListFilename, ListLoaded onAssetListLoaded);
    void LoadAssetAsync(std::string_view name, AssetLoaded onAssetLoaded);
    /// Why the bundle handed to the last callback, downloaded whole, could not be read; empty when it was read or
    /// could not be downloaded.
    const std::string& GetReadFailure() const { return _readFailure; }

private:
    void OnListCompleted(Zemra::Zarar::Interfaces::ILoadRequest& request);
    void OnAssetCompleted(Zemra::Zarar::Interfaces::ILoadRequest& request);

    Ref<Zemra::Zarar::Components::LoadController> _loadController;
    OrderedMap<std::string, ListLoaded> _onAssetListLoaded;
    OrderedMap<std::string, AssetLoaded> _onAssetLoaded;
    std::string _readFailure;
};

} // namespace WebGLAnimViewer
