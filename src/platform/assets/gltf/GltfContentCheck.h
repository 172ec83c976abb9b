#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class GltfFile;

/// Reads every mesh, skin, picture and clip of a file as the loader does, so that the packer refuses what the player
/// would, with the same message. Throws `FormatException`.
void CheckGltfContent(const GltfFile& file);

/// What the player leaves out of a file, in a few words each; empty when it shows all of it.
std::vector<std::string> ListDroppedGltfContent(const GltfFile& file);

} // namespace Kelvo
