#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class FieldReader;
class GltfFile;
class Material;
class Texture2D;

/// Gives the file's texture of that index.
using GltfTextures = std::function<Texture2D&(int texture)>;

/// A metal-roughness material, with what its `extras` say laid over it.
Ref<Material> ReadGltfMaterial(const GltfFile& file, int material, const GltfTextures& textures,
                               const FieldReader& reader);

Ref<Texture2D> ReadGltfTexture(const GltfFile& file, int texture);

} // namespace Kelvo
