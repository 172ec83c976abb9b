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
    return Text::IsNullOrEmpty(ReliableHash) ? Hash.value_or("") : *ReliableHash;
}

void AssetManifestExtended::Describe(TypeBuilder<AssetManifestExtended>& type) {
    type.Attribute("Size", &AssetManifestExtended::Size);
}

void AssetManifests::Describe(TypeBuilder<AssetManifests>& type) {
    // A document names the extended entry only in "xsi:type".
    RegisterType<AssetManifestExtended>();
    type.XmlRoot("Assets");
    type.List("Assets", &AssetManifests::Assets).Item<AssetManifest>("Asset");
}

} // namespace AssetBundleSystem
