#pragma once

#include "kit/io/Bytes.h"

/// Makes bundles of folders. The same files always give the same bytes, and so the same hash.
namespace Kelvo::BundlePacker {

constexpr std::string_view ManifestName = "Assets.manifest";

/// The bundle is named after the folder. Throws for a faulty index or glTF file, naming it.
Kit::Bytes Pack(std::string_view folder);

/// Loads a packed bundle as the player does and builds every template and scene of it, with all their components and
/// fields. Refuses what the player would refuse on loading, with the player's message, and also a component or field
/// that the player does not know, and a scene that lacks what the player needs of one. The bundles that it depends
/// on must be loaded. Throws `FormatException`.
void Check(Kit::ByteView bundle, std::string_view origin);

/// `Pack` and `Check`, with the dependencies beside the folder packed and loaded while it is checked.
Kit::Bytes PackChecked(std::string_view folder);

/// Packs and checks each folder inside `source`, each after those it depends on, and writes the bundles and the
/// manifest into `target` only when all of them pass. Otherwise it writes nothing and throws, naming every refusal.
void PackAll(std::string_view source, std::string_view target);

} // namespace Kelvo::BundlePacker
