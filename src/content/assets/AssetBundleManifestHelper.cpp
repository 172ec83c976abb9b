/*
 * Parses the bundle manifest and answers where a bundle lies, its hash and size, and what it
 * depends on. Outside names are reduced to a lower-case file name and looked up in an index of
 * positions, while the transitive walk follows the exact names written in the manifest. Until
 * InitManifest has first succeeded both indexes are empty, so lookups find nothing.
 */
#include "content/assets/AssetBundleManifestHelper.h"

#include <set>

#include "core/Deserializer.h"
#include "foundation/files/FileIoHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "platform/assets/AssetBundle.h"

namespace Zemra::Zarar::Helpers {

namespace {

using Extensions::StringExtensions::EnsureEndsWith;
using ManifestReader = Core::Deserializer<AssetBundleSystem::AssetManifests>;

// Drops the folder, so "Models/Pump" becomes "pump" with the bundle extension added. The result
// matches the last segment under which BuildIndex lists an entry.
std::string CreateAssetName(std::string_view assetPath) {
    return EnsureEndsWith(Text::ToLower(Path::GetFileName(assetPath)), Kelvo::AssetBundle::Extension);
}

} // namespace

void AssetBundleManifestHelper::InitManifest(std::string baseAssetPath, std::string assetManifestText,
                                             BundlingStrategy strategy) {
    // Both checks come before any assignment, so a call refused here leaves an earlier manifest in
    // place.
    if (baseAssetPath.empty()) {
        throw ArgumentNullException("baseAssetPath");
    }
    if (assetManifestText.empty()) {
        throw ArgumentNullException("assetManifestText");
    }
    // The base path and the strategy must be stored before the loop below, because GetRealPath
    // reads both.
    _assetManifestText = std::move(assetManifestText);
    _baseAssetPath = std::move(baseAssetPath);
    _strategy = strategy;
    _assetManifests = Require(ManifestReader::GetObjectFromXML(Text::Decode(_assetManifestText)), "assetManifestText");
    BuildIndex();
    // A manifest that names an address leading out of the lab's folder is refused as it is read, as one that cannot
    // be read is, rather than at the first question about that entry.
    try {
        for (int position = 0; position < _assetManifests->Assets->GetCount(); ++position) {
            // The address is dropped; the call is made only for what it may throw.
            GetRealPath(_assetManifests->Assets->At(position));
        }
    } catch (...) {
        // Manifest and indexes are emptied together, so IsInitialized gives false and no lookup
        // reaches a position of the refused manifest.
        _assetManifests = {};
        _positionsByName.Clear();
        _entriesByExactName.Clear();
        throw;
    }
}

void AssetBundleManifestHelper::BuildIndex() {
    _positionsByName.Clear();
    _entriesByExactName.Clear();
    for (int position = 0; position < _assetManifests->Assets->GetCount(); ++position) {
        const Ptr<Entry> entry = _assetManifests->Assets->At(position);
        if (!entry || Text::IsNullOrEmpty(entry->Name)) {
            continue;
        }
        // The first entry of a name wins. Positions below are appended in ascending order for the
        // same reason: the front one is the first in the document.
        _entriesByExactName.TryAdd(*entry->Name, entry);
        const std::string name = Text::ToLower(*entry->Name);
        _positionsByName[name].push_back(position);
        // An entry "Models/Pump" is found under "models/pump" and "pump". A name that ends in a
        // slash has no last segment to list.
        if (Text::Contains(name, '/') && !name.ends_with('/')) {
            _positionsByName[name.substr(name.rfind('/') + 1)].push_back(position);
        }
    }
}

std::span<const int> AssetBundleManifestHelper::FindPositions(std::string_view compareText) const {
    const std::vector<int>* positions = _positionsByName.Find(Text::ToLower(compareText));
    // The span points into the index and is valid only until that is rebuilt.
    return positions ? std::span(*positions) : std::span<const int>();
}

Ptr<AssetBundleManifestHelper::Entry> AssetBundleManifestHelper::FindEntry(std::string_view compareText) const {
    const std::span<const int> positions = FindPositions(compareText);
    return positions.empty() ? nullptr : _assetManifests->Assets->At(positions.front());
}

Ptr<AssetBundleManifestHelper::Entry> AssetBundleManifestHelper::GetAssetManifest(std::string_view name) const {
    return FindEntry(CreateAssetName(name));
}

std::string AssetBundleManifestHelper::GetRealPath(Ptr<Entry> entry) const {
    if (!entry) {
        return {};
    }
    const std::string folder = EnsureEndsWith(_baseAssetPath, "/");
    // With base path "lab" and hash "ab12" this gives "lab/ab12" plus the extension. An entry
    // without a hash falls back to its own path even under HashedStorage.
    if (const std::string hash = entry->GetHash(); _strategy == BundlingStrategy::HashedStorage && !hash.empty()) {
        return folder + hash + std::string(Kelvo::AssetBundle::Extension);
    }
    const std::string path = entry->Path.value_or("");
    return WWWLoaderHelper::Default().Join(folder, path);
}

std::string AssetBundleManifestHelper::GetRealAssetPath(std::string_view name) const {
    return GetRealPath(GetAssetManifest(name));
}

std::vector<std::string> AssetBundleManifestHelper::GetDirectDependencies(std::string_view name) const {
    std::vector<std::string> addresses;
    if (const Ptr<Entry> entry = GetAssetManifest(name)) {
        for (const auto dependency : *entry->Dependencies) {
            // A dependency that the manifest does not list yields an empty string here, so callers
            // must skip empty addresses.
            addresses.push_back(GetRealPath(FindEntry(dependency->Name.value_or(""))));
        }
    }
    return addresses;
}

std::string AssetBundleManifestHelper::GetAssetHash(std::string_view name) const {
    const Ptr<Entry> entry = GetAssetManifest(name);
    return entry ? entry->Hash.value_or("") : "";
}

std::int64_t AssetBundleManifestHelper::GetAssetSize(std::string_view name) const {
    const auto entry = Cast<AssetBundleSystem::AssetManifestExtended>(GetAssetManifest(name));
    // Only the extended kind of entry carries a size; a plain or unknown one gives 0, which
    // callers read as not known.
    return entry ? entry->Size : 0;
}

std::vector<std::string> AssetBundleManifestHelper::GetDependencies(const std::vector<std::string>& names) const {
    // The set sorts the positions and drops repeats, so the result does not depend on the order of
    // the names. Every entry that fits a name counts here, not just the first.
    std::set<int> inDocumentOrder;
    for (const std::string& name : names) {
        const std::span<const int> positions = FindPositions(CreateAssetName(name));
        inDocumentOrder.insert(positions.begin(), positions.end());
    }
    OrderedMap<std::string, std::string> addressesByName;
    for (const int position : inDocumentOrder) {
        CollectDependencies(*_assetManifests->Assets->At(position), addressesByName);
    }
    return addressesByName.GetValues();
}

/// Walks with a stack of its own, since a manifest may chain any number of bundles.
void AssetBundleManifestHelper::CollectDependencies(const Entry& entry,
                                                    OrderedMap<std::string, std::string>& collected) const {
    std::vector<std::string> pending;
    const auto pushDependenciesOf = [&](const Entry& dependant) {
        // Pushed in reverse, so that the first dependency is popped first. For A and B, A and all
        // below it are collected before B.
        for (int index = dependant.Dependencies->GetCount() - 1; index >= 0; --index) {
            pending.push_back(dependant.Dependencies->At(index)->Name.value_or(""));
        }
    };
    pushDependenciesOf(entry);
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        // Skipping what is already collected ends cycles and lists a shared bundle once. The entry
        // that the walk starts from is not collected unless something depends on it.
        if (const Ref<Entry> found = _entriesByExactName.GetOr(name); found && !collected.Contains(name)) {
            collected.Add(name, GetRealPath(found));
            pushDependenciesOf(*found);
        }
    }
}

void AssetBundleManifestHelper::SaveManifestToLocal(std::string_view fullDestinationPath) const {
    FileIoHelper::Default().SaveTextData(SerializeManifest(), fullDestinationPath);
}

std::string AssetBundleManifestHelper::SerializeManifest() const {
    if (!_assetManifests) {
        throw InvalidOperationException("No initialized manifest exists to be saved.");
    }
    return ManifestReader::GetSerializer().Serialize(*_assetManifests);
}

} // namespace Zemra::Zarar::Helpers
