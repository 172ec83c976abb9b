/*
 * Turns file and bundle names into addresses, queues their downloads and hands the results to
 * callbacks. Callbacks are kept in maps keyed by address, and a finished request finds its own
 * through its raw URL, so both must be the same string. Init has to run before a load, since it
 * makes the queue. The reason for an unreadable bundle is kept aside, to be asked for from within
 * the callback.
 */
#include "addons/animviewer/AssetDownloader.h"

#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "net/queue/ILoadRequest.h"
#include "net/queue/LoadController.h"
#include "platform/assets/AssetBundle.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"

namespace WebGLAnimViewer {
namespace {

constexpr std::string_view FileScheme = "file://";

} // namespace

void AssetDownloader::Init(Zemra::Zarar::Interfaces::ILoadController::RoutineStarter startRoutine) {
    _loadController = Make<Zemra::Zarar::Components::LoadController>(std::move(startRoutine));
}

std::string AssetDownloader::GetPlatformPath() {
    if (Kelvo::Application::IsEditor()) {
        return std::string(FileScheme) + Kelvo::Application::GetDataPath() + "/../../..";
    }
    return Kelvo::Application::GetAbsoluteUrl();
}

std::string AssetDownloader::GetAssetsFolderPath() {
    return Format("{0}/{1}/", GetPlatformPath(), AssetFolderName);
}

std::string AssetDownloader::GetBundleAddress(std::string_view name) {
    // Replace takes the extension out wherever it occurs, then one is put back: " box.kelvo3d "
    // and "box" both end in "Assets/box.kelvo3d".
    const std::string bare = Kit::Text::Replace(Kit::Text::Trim(name), BundleExtension, "");
    return Format("{0}{1}{2}", GetAssetsFolderPath(), bare, BundleExtension);
}

std::vector<std::string> AssetDownloader::SplitList(std::string_view text) {
    return Kit::Text::Split(text, '\n');
}

void AssetDownloader::LoadAssetListAsync(std::string_view assetListFilename, ListLoaded onAssetListLoaded) {
    const std::string address = GetAssetsFolderPath() + std::string(assetListFilename);
    // A second request for the same address replaces the callback of the first.
    _onAssetListLoaded[address] = onAssetListLoaded;
    if (Kelvo::Application::IsEditor() && address.starts_with(FileScheme) &&
        !Kit::File::Exists(address.substr(FileScheme.size()))) {
        Kelvo::Debug::LogError(Format("Please put the Asset Bundles in folder {0} and list them inside file {1}",
                                      GetAssetsFolderPath(), address));
        // The empty list is delivered before this method returns, so the caller must be ready for
        // its callback by then.
        onAssetListLoaded({});
        return;
    }
    _loadController->Add(address, false, false, {this, &AssetDownloader::OnListCompleted});
}

void AssetDownloader::LoadAssetAsync(std::string_view name, AssetLoaded onAssetLoaded) {
    const std::string address = GetBundleAddress(name);
    _onAssetLoaded[address] = onAssetLoaded;
    _loadController->Add(address, false, false, {this, &AssetDownloader::OnAssetCompleted});
}

void AssetDownloader::OnListCompleted(Zemra::Zarar::Interfaces::ILoadRequest& request) {
    const ListLoaded* callback = _onAssetListLoaded.Find(request.GetRawUrl());
    if (!callback) {
        return;
    }
    // The text of a failed request is an error page, not a list.
    (*callback)(request.GetError() ? std::vector<std::string>() : SplitList(request.GetResultAsText()));
}

void AssetDownloader::OnAssetCompleted(Zemra::Zarar::Interfaces::ILoadRequest& request) {
    const AssetLoaded* callback = _onAssetLoaded.Find(request.GetRawUrl());
    if (!callback) {
        return;
    }
    Ref<Kelvo::AssetBundle> bundle;
    // Cleared for each bundle, so that the cause of an earlier failure is not reported for this
    // one.
    _readFailure.clear();
    if (!request.GetError()) {
        // Reading tells why it failed only in the log; the viewer shows that cause to the user as well.
        std::string cause;
        Kelvo::Debug::LogMessageReceived() +=
            {this, [&cause](const std::string& message, const std::string&, Kelvo::LogType type) {
                 // The first warning or error is kept; later messages do not overwrite it.
                 if (type != Kelvo::LogType::Log && cause.empty()) {
                     cause = message;
                 }
             }};
        // Declared after cause, so it is destroyed first: the listener, which holds a reference to
        // cause, is gone before cause is, even when an exception leaves the block.
        const Finally stopListening([this] { Kelvo::Debug::LogMessageReceived().RemoveAllOf(*this); });
        try {
            bundle = request.GetResultAsAsset();
        } catch (const std::exception& failure) {
            Kelvo::Debug::LogException(failure);
            // The exception's own words replace whatever the log gave.
            cause = failure.what();
        }
        if (!bundle) {
            _readFailure = cause.empty() ? "it is not a bundle" : cause;
        }
    }
    (*callback)(Kit::Path::GetFileNameWithoutExtension(request.GetRawUrl()), bundle);
}

} // namespace WebGLAnimViewer
