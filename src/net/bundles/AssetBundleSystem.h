#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core::DataLoading {

class IAssetBundleSystem {
public:
    virtual ~IAssetBundleSystem() = default;

    /// With `unloadAllObjects`, also everything that was loaded from the bundles.
    virtual void UnloadAllAssetBundles(bool unloadAllObjects) = 0;
};

/// The platform's bundles.
class AssetBundleSystemKelvo : public Object, public IAssetBundleSystem {
    PLAIN_OBJECT(AssetBundleSystemKelvo, Object)

public:
    void UnloadAllAssetBundles(bool unloadAllObjects) override;
};

} // namespace Zemra::Zarar::Core::DataLoading
