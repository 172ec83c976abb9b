#pragma once

namespace Kelvo {

class FieldReader;
class GameObject;
class GltfFile;

/// Gives an object its node's pose, tag, layer and flags, and the camera or light that glTF itself attaches.
void ReadGltfNode(GameObject& object, const GltfFile& file, int node, const FieldReader& reader);

} // namespace Kelvo
