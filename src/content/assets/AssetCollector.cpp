/*
 * Turns the asset and scene paths of a simulation into maps from key to URL, and keeps hashes and
 * sizes by URL for whoever downloads the bundles. Both Collect methods take the same steps:
 * assets, scenes, the dependencies of the assets, then fonts if the language calls for them.
 * Everything ends in Record, which drops a bundle without an address. AddAsset extends the same
 * maps later, and Collect adds to them without emptying them first.
 */
#include "content/assets/AssetCollector.h"

#include <deque>

#include "content/assets/AssetBundleManifestHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "localization/LocalizationHelper.h"
#include "model/Models.h"
#include "platform/assets/AssetBundle.h"

namespace Zemra::Zarar::Services {

namespace {

using Helpers::LocalizationHelper;

bool HasFontsOfItsOwn(std::string_view language) {
    // When this is false, both Collect methods record no fonts at all.
    return LocalizationHelper::IsUnicodeLanguage(LocalizationHelper::GetNeutralLanguageCode(language));
}

// Walks the widgets level by level. The result may hold blanks and repeats, which RecordFonts
// drops.
std::vector<std::string> FindFontPaths(const Model::EngineModel& engineModel) {
    using namespace Model::GUI;
    if (!engineModel.GUI) {
        return {};
    }
    std::deque<Ptr<GUIViewBaseModel>> queue;
    const auto enqueue = [&](const auto& list) {
        if (list) {
            std::ranges::copy(list->ToVector(), std::back_inserter(queue));
        }
    };
    enqueue(engineModel.GUI->List);
    enqueue(engineModel.GUIScreenItems);

    std::vector<std::string> paths = {engineModel.GUI->DefaultFont.value_or("")};
    // The front is popped only after its children have been appended, and the loop ends when no
    // widget adds more.
    for (; !queue.empty(); queue.pop_front()) {
        const Ptr<GUIViewBaseModel> widget = queue.front();
        paths.push_back(widget->FontPath.value_or(""));
        if (const auto markdown = Cast<GUIMarkdownModel>(widget)) {
            paths.push_back(markdown->HeaderFontPath.value_or(""));
        }
        if (const auto panel = Cast<GUIPanelModel>(widget)) {
            enqueue(panel->GUIChildren);
        }
        if (const auto screen = Cast<GUIScreenModel>(widget)) {
            enqueue(screen->GUIPages);
        }
        if (const auto table = Cast<GUITableModel>(widget); table && table->GUIItemTemplate) {
            enqueue(table->GUIItemTemplate->GUIChildren);
        }
    }
    return paths;
}

std::vector<std::string> FindFontPaths(const XmlDocument& engineDoc) {
    const std::vector<XmlElementPtr> guis = engineDoc.GetRoot().GetDescendants("GUI");
    if (guis.empty()) {
        return {};
    }
    std::vector<std::string> paths = {guis.front()->GetAttribute("DefaultFont")};
    // Reads both attributes from each element whatever its name, so no knowledge of how widgets
    // nest is needed, unlike in the walk over the model.
    engineDoc.GetRoot().ForEachElement([&](const XmlElement& element) {
        paths.push_back(element.GetAttribute("FontPath"));
        paths.push_back(element.GetAttribute("HeaderFontPath"));
    });
    return paths;
}

} // namespace

void AssetCollector::Init(Ptr<Interfaces::IAssetBundleManifestHelper> assetBundleManifestHelper) {
    _manifest = assetBundleManifestHelper;
    if (!_manifest) {
        // Keeps _manifest from being null, since the other methods use it without a check. A
        // helper that was never initialized has empty indexes, so every path is then left out.
        _manifest = Make<Helpers::AssetBundleManifestHelper>();
    }
}

void AssetCollector::Collect(const Model::EngineModel& engineModel, std::string_view language) {
    // Cleared first and set last, so a collection that throws part of the way does not pass for a
    // finished one.
    _isInitialized = false;
    for (const auto asset : *engineModel.Assets) {
        RecordPath(_assetUrls, asset->AssetPath.value_or(""));
    }
    for (const auto scene : *engineModel.Scenes->List) {
        RecordPath(_sceneUrls, scene->AssetPath.value_or(""));
    }
    // Has to follow the asset loop, because GetAssets lists the keys recorded there, and those are
    // only the assets that the manifest knows.
    FollowDependencies(_manifest->GetDependencies(GetAssets()));
    if (HasFontsOfItsOwn(language)) {
        RecordFonts(FindFontPaths(engineModel), language);
    }
    _isInitialized = true;
}

void AssetCollector::Collect(const XmlDocument& engineDoc, std::string_view language) {
    _isInitialized = false;
    for (const XmlElementPtr& asset : engineDoc.GetRoot().GetDescendants("Asset")) {
        RecordPath(_assetUrls, asset->GetAttribute("AssetPath"));
    }
    for (const XmlElementPtr& scene : engineDoc.GetRoot().GetDescendants("Scene")) {
        RecordPath(_sceneUrls, scene->GetAttribute("AssetPath"));
    }
    FollowDependencies(_manifest->GetDependencies(GetAssets()));
    if (HasFontsOfItsOwn(language)) {
        RecordFonts(FindFontPaths(engineDoc), language);
    }
    _isInitialized = true;
}

AssetCollector::AddedAsset AssetCollector::AddAsset(const std::string& assetPath) {
    // A known asset reports no dependencies, as these were followed when it was first recorded.
    if (const std::string* known = _assetUrls.Find(assetPath)) {
        return {*known, {}};
    }
    const AddedAsset added{_manifest->GetRealAssetPath(assetPath),
                           FollowDependencies(_manifest->GetDirectDependencies(assetPath))};
    // For an asset that the manifest lacks the URL is empty and nothing is stored, so a later call
    // with the same path asks the manifest again.
    Record(_assetUrls, assetPath, added.Url);
    return added;
}

void AssetCollector::Record(Urls& urls, const std::string& key, const std::string& url) {
    if (url.empty()) {
        return;
    }
    urls.TryAdd(key, url);
    if (std::string hash = _manifest->GetAssetHash(key); !Text::IsBlank(hash)) {
        _urlHashes[url] = std::move(hash);
    } else if (!std::exchange(_hasToldOfUncheckedBundles, true)) {
        // Told once, since a manifest without checksums lacks them for every bundle.
        DebugHelper::Log(LogCategory::Platform,
                         Format("The manifest gives no checksum for the bundle '{0}', so it and any other without one "
                                "are checked by their size alone, where the manifest gives it.",
                                key));
    }
    const std::int64_t size = _manifest->GetAssetSize(key);
    // The key keeps a size of 0 where the manifest gives none, which sorts it last by size. The
    // table by URL leaves such a bundle out, so GetSizeForUrl gives no value instead of a
    // misleading 0.
    _sizes.TryAdd(key, size);
    if (size > 0) {
        _urlSizes.TryAdd(url, size);
    }
}

void AssetCollector::RecordPath(Urls& urls, const std::string& assetPath) {
    if (!assetPath.empty() && !urls.Contains(assetPath)) {
        Record(urls, assetPath, _manifest->GetRealAssetPath(assetPath));
    }
}

/// Goes depth first, and gives the keys that are new.
std::vector<std::string> AssetCollector::FollowDependencies(const std::vector<std::string>& dependencyUrls) {
    std::vector<std::string> added;
    // Reversed, so that the first dependency is on top of the stack and is followed first.
    std::vector<std::string> pending(dependencyUrls.rbegin(), dependencyUrls.rend());
    while (!pending.empty()) {
        const std::string url = std::move(pending.back());
        pending.pop_back();
        const std::string key = Helpers::Extensions::StringExtensions::StripFromEnd(url, Kelvo::AssetBundle::Extension);
        // An empty URL is a dependency that the manifest lacks. A key already recorded has been
        // followed before, which also ends cycles.
        if (url.empty() || _dependencyUrls.Contains(key)) {
            continue;
        }
        // Recorded before its own dependencies are pushed, so a bundle that leads back to this one
        // finds the key present.
        Record(_dependencyUrls, key, url);
        added.push_back(key);
        const std::vector<std::string> next = _manifest->GetDirectDependencies(url);
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
    return added;
}

void AssetCollector::RecordFonts(const std::vector<std::string>& fontPaths, std::string_view language) {
    OrderedSet<std::string> seen;
    for (const std::string& fontPath : fontPaths) {
        if (fontPath.empty() || !seen.Add(fontPath)) {
            continue;
        }
        const std::string path = LocalizationHelper::GetLocalizedFontPath(fontPath, language);
        // The dependencies are recorded before the font itself, so they precede it in the key
        // order. A localized font that the manifest lacks gets an empty URL, and Record drops it.
        FollowDependencies(_manifest->GetDirectDependencies(path));
        Record(_dependencyUrls, Text::ToLower(path), _manifest->GetRealAssetPath(path));
    }
}

std::optional<std::string> AssetCollector::GetUrl(const std::string& assetPath) const {
    // The order decides when a key is in several maps: the asset wins over the dependency, and
    // that over the scene.
    for (const Urls* urls : {&_assetUrls, &_dependencyUrls, &_sceneUrls}) {
        if (const std::string* url = urls->Find(assetPath)) {
            return *url;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> AssetCollector::GetSizeForUrl(const std::string& url) const {
    const std::int64_t* size = _urlSizes.Find(url);
    return size ? std::optional(*size) : std::nullopt;
}

std::optional<std::string> AssetCollector::GetHashForUrl(const std::string& url) const {
    const std::string* hash = _urlHashes.Find(url);
    return hash ? std::optional(*hash) : std::nullopt;
}

std::vector<std::string> AssetCollector::GetAllAssetPaths() const {
    std::vector<std::string> paths;
    for (const Urls* urls : {&_assetUrls, &_dependencyUrls, &_sceneUrls}) {
        // A key that is in two maps is listed twice.
        std::ranges::copy(urls->GetKeys(), std::back_inserter(paths));
    }
    return paths;
}

std::vector<std::string> AssetCollector::GetAllUrls() const {
    std::vector<std::string> urls;
    for (const std::string& path : GetAllAssetPaths()) {
        // The optional is always filled, since each path is a key of one of the maps that GetUrl
        // searches.
        urls.push_back(*GetUrl(path));
    }
    return urls;
}

} // namespace Zemra::Zarar::Services
