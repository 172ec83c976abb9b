#pragma once

#include "kit/io/Bytes.h"

/// Makes bundles of folders. The same files always give the same bytes, and so the same hash.
namespace Kelvo::BundlePacker {

constexpr std::string_view ManifestName = "Assets.manifest";

/// The bundle is named after the folder. Throws for a faulty index or glTF file, naming it.
Kit::Bytes Pack(std::string_view folder);

/// Packs each folder inside `source` into `target`, and lists them there in the manifest.
void PackAll(std::string_view source, std::string_view target);

} // namespace Kelvo::BundlePacker
