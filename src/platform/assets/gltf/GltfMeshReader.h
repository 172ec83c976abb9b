#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class GltfFile;
class Mesh;
struct MeshData;

/// A mesh with one sub-mesh for each primitive. Points and lines leave theirs empty.
/// `skin` supplies the bind poses, or is -1. Takes the arrays that the file has read ahead, where it has.
Ref<Mesh> ReadGltfMesh(const GltfFile& file, int mesh, int skin);

/// The arrays of that mesh, without the object: any thread may read them.
MeshData ReadGltfMeshData(const GltfFile& file, int mesh, int skin);

} // namespace Kelvo
