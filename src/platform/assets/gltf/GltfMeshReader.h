#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class GltfFile;
class Mesh;

/// A mesh with one sub-mesh for each primitive. Points and lines leave theirs empty.
/// `skin` supplies the bind poses, or is -1.
Ref<Mesh> ReadGltfMesh(const GltfFile& file, int mesh, int skin);

} // namespace Kelvo
