#pragma once

#include "kit/Kit.h"

namespace AssetBundleSystem {

/// A bundle that another one needs.
class AssetDependency : public Object {
    OBJECT(AssetDependency, Object)

public:
    std::optional<std::string> Name;
};

/// One bundle of the manifest.
class AssetManifest : public Object {
    OBJECT(AssetManifest, Object)

public:
    std::optional<std::string> Name;
    /// Relative to the base asset path, or absolute.
    std::optional<std::string> Path;
    std::optional<std::string> Hash;
    std::optional<std::string> ReliableHash;
    Ref<List<AssetDependency>> Dependencies = Make<List<AssetDependency>>();

    /// The name of the bundle's file in hashed storage.
    std::string GetHash() const;
};

/// An entry that also gives the bundle's size in bytes.
class AssetManifestExtended : public AssetManifest {
    OBJECT(AssetManifestExtended, AssetManifest)

public:
    std::int64_t Size = 0;
};

/// The document "Assets.manifest", which lists every bundle of a simulation.
class AssetManifests : public Object {
    OBJECT(AssetManifests, Object)

public:
    Ref<List<AssetManifest>> Assets = Make<List<AssetManifest>>();
};

} // namespace AssetBundleSystem
