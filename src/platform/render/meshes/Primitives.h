#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class GameObject;
class Material;
class Mesh;

/// Cube, sphere and quad measure 1; the quad faces -z. Cylinder and capsule are 1 wide and 2 high. The plane measures
/// 10 by 10 and faces +y.
ENUM(PrimitiveType, Sphere, Capsule, Cylinder, Cube, Plane, Quad);

namespace Primitives {

/// Both are shared: copy them before a change.
Mesh& GetMesh(PrimitiveType type);
Material& GetDefaultMaterial();

/// A new object with a mesh filter, a mesh renderer and a fitting collider.
GameObject& Create(PrimitiveType type);

} // namespace Primitives
} // namespace Kelvo
