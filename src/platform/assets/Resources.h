#pragma once

#include "platform/assets/AssetBundle.h"

/// The player's own assets: the folder `resources/`, which the build packs into a bundle beside the executable.
namespace Kelvo::Resources {

constexpr std::string_view BundleName = "resources";

/// Loads the bundle at first need. Throws when it is missing.
AssetBundle& GetBundle();

/// By its path without the extension, such as "Impacts/BlackSmoke". None when there is no such asset of that type.
template <class T = Object>
Ptr<T> Load(std::string_view path) {
    return GetBundle().LoadAsset<T>(path);
}

} // namespace Kelvo::Resources
