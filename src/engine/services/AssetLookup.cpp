/*
 * Resolves names to scene objects through two caches of weak references. A lookup tries its cache
 * first and searches again when the entry is missing or its object is gone: FindAsset goes through
 * the engine's assets, which needs Init, while the sound methods scan the live objects for audio
 * sources. Misses are not remembered. The two Find methods log a warning and return null for a
 * miss, whereas HasSoundAsset answers without logging.
 */
#include "engine/services/AssetLookup.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringFormatter.h"
#include "kit/text/Text.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Asset.h"

namespace Zemra::Zarar::Core {

namespace {

// Returning nullptr_t lets a caller log and return its null pointer in one statement.
template <class... Args>
std::nullptr_t WarnOfMissingAsset(std::string_view format, const Args&... arguments) {
    DebugHelper::LogWarning(LogCategory::ContentOrArt, Format(format, arguments...));
    return nullptr;
}

} // namespace

void AssetLookup::Init(IEngine& engine) {
    _engine = engine;
}

Ptr<Kelvo::GameObject> AssetLookup::FindAsset(const std::string& assetName) {
    const std::string key = Text::ToLower(assetName);
    const auto cached = _cachedAssets.find(key);
    if (cached != _cachedAssets.end() && cached->second) {
        return cached->second;
    }

    // An object that went with its bundle is looked for again: a bundle that is loaded anew would else stay unseen.
    const bool wasDestroyed = _cachedAssets.erase(key) > 0;
    try {
        if (const Ptr<Kelvo::GameObject> found = SearchAssets(assetName)) {
            _cachedAssets[key] = found;
            return found;
        }
    } catch (const std::exception&) {
        // A search that fails is rethrown with its cause, unlike a plain miss, which gives null.
        throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt,
                                      "An error occured while searching for asset [" + assetName + "]",
                                      std::current_exception());
    }
    // The erase above finds an entry only if its object is gone, since a live one has already been
    // returned, and that decides which warning is logged.
    return WarnOfMissingAsset(
        wasDestroyed ? "Could not find scene object for Asset '{0}'" : "Could not find Asset '{0}'", assetName);
}

// The main object of any asset wins over an object inside an earlier one.
Ptr<Kelvo::GameObject> AssetLookup::SearchAssets(const std::string& assetName) const {
    const Helpers::StringFormatter name(assetName);
    for (const auto asset : *_engine->GetAssets()) {
        if (const auto main = asset->GetMainAsset();
            main && Text::ToLower(main->GetName()) == name.GetLowerCaseString()) {
            return main;
        }
    }
    for (const auto asset : *_engine->GetAssets()) {
        if (const Ptr<Kelvo::Transform> found = asset->FindAsset(name)) {
            return found->GetGameObject();
        }
    }
    return nullptr;
}

Ptr<Kelvo::GameObject> AssetLookup::FindSoundAsset(const std::string& soundName) {
    const std::string key = Text::ToLower(soundName);
    auto entry = _audioSources.find(key);
    // A miss looks again: sounds asked for before their bundle came would otherwise stay silent for the whole run.
    if (entry == _audioSources.end() || !entry->second) {
        CollectAudioSources();
        // Collecting may insert entries and rehash the map, so the old iterator must not be used
        // again.
        entry = _audioSources.find(key);
    }

    // The warnings go from general to particular: no sound known at all, then a name that is
    // unknown, then a known name whose source is gone and was not replaced by the scan.
    if (_audioSources.empty()) {
        return WarnOfMissingAsset("Could not find any \"SoundEffects\" asset bundle or scene object. Please make sure "
                                  "you load sound effects.");
    }
    if (entry == _audioSources.end()) {
        return WarnOfMissingAsset("Could not find sound effect with name '{0}'. Please check the name and make sure "
                                  "the assets with the sound effect has been loaded.",
                                  soundName);
    }
    if (!entry->second) {
        return WarnOfMissingAsset(
            "Could not find sound effect '{0}' in any 'SoundEffects' scene object. Please only provide the sound name "
            "itself. Do not include parent names, like e.g. 'SoundEffects'.",
            soundName);
    }
    return entry->second->GetGameObject();
}

std::optional<bool> AssetLookup::HasSoundAsset(const std::string& soundName) {
    const std::string key = Text::ToLower(soundName);
    if (const auto entry = _audioSources.find(key); entry != _audioSources.end() && entry->second) {
        return true;
    }
    CollectAudioSources();
    if (_audioSources.empty()) {
        return std::nullopt;
    }
    const auto entry = _audioSources.find(key);
    // At least one sound is known by now, so a missing or emptied entry means a plain false rather
    // than no answer.
    return entry != _audioSources.end() && entry->second;
}

// Templates and inactive objects count too, and of equal names the oldest wins.
void AssetLookup::CollectAudioSources() {
    for (const Ref<Object>& object : GetLiveObjects()) {
        if (const auto source = Cast<Kelvo::AudioSource>(object); IsAlive(source)) {
            // The subscript adds the name if it is new. An empty entry, whether new or left by a
            // source that is gone, takes this source; a filled one is kept, so a rescan does not
            // replace a live source.
            if (auto& entry = _audioSources[Text::ToLower(source->GetName())]; !entry) {
                entry = source;
            }
        }
    }
}

} // namespace Zemra::Zarar::Core
