/*
 * Binds the XML attributes and lists of a bundle manifest to the fields of its classes, and picks
 * which of a bundle's two hashes counts.
 */
#include "content/assets/AssetManifests.h"

#include "kit/text/Text.h"

namespace AssetBundleSystem {

void AssetDependency::Describe(TypeBuilder<AssetDependency>& type) {
    type.Attribute("Name", &AssetDependency::Name);
}

void AssetManifest::Describe(TypeBuilder<AssetManifest>& type) {
    type.Attribute("Name", &AssetManifest::Name);
    type.Attribute("Path", &AssetManifest::Path);
    type.Attribute("Hash", &AssetManifest::Hash);
    type.Attribute("ReliableHash", &AssetManifest::ReliableHash);
    type.List("Dependencies", &AssetManifest::Dependencies).Item<AssetDependency>("Dependency");
}

std::string AssetManifest::GetHash() const {
    // An empty `ReliableHash` counts as a missing one. With `Hash` "a1" the result is "a1" when
    // `ReliableHash` is absent or "", and "b2" when that is "b2"; with neither hash it is "".
    return Text::IsNullOrEmpty(ReliableHash) ? Hash.value_or("") : *ReliableHash;
}

void AssetManifestExtended::Describe(TypeBuilder<AssetManifestExtended>& type) {
    type.Attribute("Size", &AssetManifestExtended::Size);
}

void AssetManifests::Describe(TypeBuilder<AssetManifests>& type) {
    type.XmlRoot("Assets");
    // Documents name the extended entry in "xsi:type", which finds only the types that a mapping lists.
    type.List("Assets", &AssetManifests::Assets)
        .Item<AssetManifest>("Asset")
        .Item<AssetManifestExtended>("AssetManifestExtended");
}

} // namespace AssetBundleSystem
