#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {
class AssetBundle;
}

namespace Zemra::Zarar::Zurozu::AssetExplorer {

/// Looks at content outside a simulation: when its scene starts it fetches a list of hashed bundles from the
/// content server, in order, and shows under its own object the first element of the last one.
class SimpleAssetLoader : public Kelvo::Component {
    OBJECT(SimpleAssetLoader, Kelvo::Component)

public:
    /// The bundle's hash takes the place of {0}.
    static constexpr const char* ASSET_PATH = "/content/assets/release/v5/Android/{0}.kelvo3d";

    /// The content server's base address, without its final "/".
    std::string ContentServerUrl;
    float ScaleFactor = 3;
    std::vector<std::string> AssetHashes;
    /// Kept with the scene; not read.
    std::vector<std::string> FermentorAssetHashes;

    std::string GetAssetPath(std::string_view hash) const;

protected:
    void OnStart() override;

private:
    Routine LoadAll();
    Routine Fetch(std::string address, bool isShown);

    std::vector<Ref<Kelvo::AssetBundle>> _bundles;
};

} // namespace Zemra::Zarar::Zurozu::AssetExplorer
