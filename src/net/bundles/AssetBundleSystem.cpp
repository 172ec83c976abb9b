/*
 * Passes the unload request straight to the platform's static call, keeping callers behind the
 * interface.
 */
#include "net/bundles/AssetBundleSystem.h"

#include "platform/assets/AssetBundle.h"

namespace Zemra::Zarar::Core::DataLoading {

void AssetBundleSystemKelvo::UnloadAllAssetBundles(bool unloadAllObjects) {
    Kelvo::AssetBundle::UnloadAll(unloadAllObjects);
}

} // namespace Zemra::Zarar::Core::DataLoading
