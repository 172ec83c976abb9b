#pragma once

#include <unordered_map>

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Kelvo {
class AudioSource;
}

namespace Zemra::Zarar::Core {

/// Finds scene objects and sound effects among the loaded assets by name, in any letter case, and remembers them.
/// What is not found is logged as a fault of the content.
class AssetLookup : public Object {
    PLAIN_OBJECT(AssetLookup, Object)

public:
    void Init(IEngine& engine);

    Ptr<Kelvo::GameObject> FindAsset(const std::string& assetName);
    Ptr<Kelvo::GameObject> FindSoundAsset(const std::string& soundName);
    /// None while no sound at all is loaded.
    std::optional<bool> HasSoundAsset(const std::string& soundName);

private:
    Ptr<Kelvo::GameObject> SearchAssets(const std::string& assetName) const;
    void CollectAudioSources();

    Weak<IEngine> _engine;
    /// Both by the name in lower case.
    std::unordered_map<std::string, Weak<Kelvo::GameObject>> _cachedAssets;
    std::unordered_map<std::string, Weak<Kelvo::AudioSource>> _audioSources;
};

} // namespace Zemra::Zarar::Core
