/*
 * Finds out which assets come from the running simulation's own bundles by a chain of downloads,
 * where the handler of the list starts the manifests and the handler of each manifest records
 * asset names. `Init` starts the chain. A flag for the list and a count of pending manifests
 * together tell when it has ended, and before that `IsLoadedAsSpecific` may answer from an
 * incomplete set of names.
 */
#include "content/helpers/SpecificBundleHelper.h"

#include "foundation/files/ILoaderHelper.h"
#include "foundation/text/StringExtensions.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Zemra::Zarar::Helpers {
namespace {

/// The running simulation's name, as its specific bundles are named.
std::string SimulationName() {
    // The name from the setup is used only when it starts with "Engine"; otherwise the current
    // engine's original name is taken, or an empty one when there is no engine.
    const std::optional<std::string>& engineXml = Settings::Setup::Default().GetModel().EngineXML;
    std::string name = engineXml && engineXml->starts_with("Engine")
                           ? *engineXml
                           : (ViewModels::Engine::HasDefault() ? ViewModels::Engine::GetDefault().GetOriginalXMLName()
                                                               : std::string());
    return Text::Replace(name, ".xml", "");
}

/// The address without its last two extensions: "a/b.kelvo3d.manifest" gives "a/b".
std::string WithoutTwoExtensions(std::string address) {
    for (int i = 0; i < 2; ++i) {
        const std::size_t dot = address.find_last_of('.');
        const std::size_t slash = address.find_last_of('/');
        // A dot in a folder name is no extension: "v1.2/b.manifest" loses ".manifest" in the first
        // round, and the second leaves "v1.2/b" alone because its last dot comes before the slash.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            address.resize(dot);
        }
    }
    return address;
}

} // namespace

void SpecificBundleHelper::Init(Ptr<Interfaces::ILoadController> loadController,
                                Ptr<Interfaces::ILoaderHelper> loaderHelper) {
    _loadController = loadController;
    _loaderHelper = Require(loaderHelper, "loaderHelper");
    // Has to come last, since it uses both members set above.
    DownloadSpecificAssetList();
}

Ref<Interfaces::ILoadRequest> SpecificBundleHelper::DownloadFileAsync(const std::string& path, bool catchError,
                                                                      bool allowCache, CompletionHandler onCompleted) {
    const Ptr<Interfaces::ILoadController> queue = _loadController.Get();
    // Without a queue the handler is never called; the null result is the caller's only sign of
    // that.
    if (!queue) {
        return nullptr;
    }
    const Ref<Interfaces::ILoadRequest> request = queue->Add(path, catchError, allowCache);
    if (!onCompleted) {
        return request;
    }
    // Handlers attached to a request that has already finished could miss its event, so the
    // handler is called directly. It can therefore run before this method returns, and callers
    // must have their state ready by then.
    if (request->IsCompleted()) {
        onCompleted(*request);
    } else {
        // A failed download completes too, with its error, so that nothing stays pending.
        const auto done = std::make_shared<bool>(false);
        // Each event holds its own copy of this function, so the flag is shared between the
        // copies. A request that raised both events would otherwise be handled twice, and the
        // count of pending manifests would drop below zero and never read as finished.
        const auto once = [done, onCompleted](Interfaces::ILoadRequest& finished) {
            if (!std::exchange(*done, true)) {
                onCompleted(finished);
            }
        };
        request->DownloadCompleted += {this, once};
        request->DownloadFailed += {this, once};
    }
    return request;
}

void SpecificBundleHelper::DownloadSpecificAssetList() {
    // Cleared before the request, because the handler may set it again during the call. Names
    // recorded by an earlier run are kept.
    _specificAssetListDownloaded = false;
    const std::string address = _loaderHelper->GenerateAssetPath(SpecificAssetListPath);
    const Weak<SpecificBundleHelper> weak = this;
    if (!DownloadFileAsync(address, false, false, [weak](Interfaces::ILoadRequest& request) {
            if (const Ptr<SpecificBundleHelper> self = weak.Get()) {
                self->OnSpecificAssetListDownloaded(request);
            }
        })) {
        // No handler will run in this case, so the flag is set here or the helper would wait
        // forever.
        _specificAssetListDownloaded = true;
    }
}

void SpecificBundleHelper::OnSpecificAssetListDownloaded(Interfaces::ILoadRequest& request) {
    if (!request.GetError()) {
        std::vector<std::string> lines;
        for (const std::string& line : Text::Split(request.GetResultAsText(), '\n', Text::SplitOptions::RemoveEmpty)) {
            lines.push_back(Text::Trim(line));
        }
        if (!lines.empty()) {
            const std::string simulation = SimulationName();
            const std::string manifests = Settings::Setup::Default().GetModel().AssetBundleManifests;
            for (const std::string& manifest : Text::Split(manifests, ';')) {
                // Simulation "Engine_Lab12" with manifest "Main" gives "engine_lab12_main". Only
                // the key is lower-cased, so the lines of the list have to be in lower case to
                // match; the first line containing the key is taken.
                const std::string key = Text::ToLower(simulation + "_" + manifest);
                const auto found =
                    std::ranges::find_if(lines, [&](const std::string& line) { return Text::Contains(line, key); });
                if (found == lines.end()) {
                    continue;
                }
                // Raised before the download starts, since a finished request calls its handler,
                // which lowers the count, inside the call below.
                ++_loadedSpecificBundleCount;
                const Weak<SpecificBundleHelper> weak = this;
                DownloadFileAsync(_loaderHelper->GenerateAssetPath("Specific/" + *found + ".manifest"), true, false,
                                  [weak](Interfaces::ILoadRequest& manifestRequest) {
                                      if (const Ptr<SpecificBundleHelper> self = weak.Get()) {
                                          self->OnSpecificBundleManifestDownloaded(manifestRequest);
                                      }
                                  });
            }
        }
    }
    // Set only after the loop: a manifest that finishes at once brings the count back to zero
    // while others are still to be requested, and this flag keeps `IsInitialized` false until
    // then. A failed or empty list gets here too and ends the chain without names.
    _specificAssetListDownloaded = true;
}

void SpecificBundleHelper::OnSpecificBundleManifestDownloaded(Interfaces::ILoadRequest& request) {
    // A manifest that fails is handled too, with no names, or the helper would never be initialized.
    if (!request.GetError()) {
        const std::string stem = WithoutTwoExtensions(request.GetUrl());
        // The request's address is a whole one already, so only its name goes below "Specific/".
        const std::string name = stem.substr(stem.find_last_of('/') + 1);
        // With several manifests the path is that of the one handled last.
        SpecificBundleAssetPath = _loaderHelper->GenerateAssetPath("Specific/" + name);
        PopulateAssetsIncludedInSpecificBundle(request.GetResultAsText(), _loadedAsSpecifics);
    }
    --_loadedSpecificBundleCount;
}

void SpecificBundleHelper::PopulateAssetsIncludedInSpecificBundle(std::string_view manifestText,
                                                                  std::vector<std::string>& names) {
    const std::vector<std::string> lines = Text::Split(manifestText, '\n');
    const auto assets =
        std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("Assets:"); });
    // The order of the tests matters: the line after "Assets:" is read only once it is known to
    // exist.
    if (assets == lines.end() || assets + 1 == lines.end() || !(assets + 1)->starts_with("- ")) {
        return;
    }
    for (auto line = assets + 1; line != lines.end() && !line->starts_with("Dependencies:"); ++line) {
        // For example, "- Assets/Models/Flask.prefab" is recorded as "Flask".
        const std::string path = Text::Trim(Text::Replace(*line, "- ", ""));
        const std::string fileName = path.substr(path.find_last_of('/') + 1);
        names.push_back(fileName.substr(0, fileName.find_last_of('.')));
    }
}

bool SpecificBundleHelper::IsLoadedAsSpecific(std::string_view address) const {
    const std::string lower = Text::ToLower(address);
    if (Text::Contains(lower, "/scenes/")) {
        return false;
    }
    return std::ranges::any_of(_loadedAsSpecifics, [&](const std::string& name) {
        // The slash and the extension make the whole file name count: "flask" matches
        // "a/flask.kelvo3d" but not "a/bigflask.kelvo3d".
        return Text::Contains(lower, "/" + Text::ToLower(name) + ".kelvo3d");
    });
}

} // namespace Zemra::Zarar::Helpers
