#include "platform/scene/SceneTypes.h"

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenPath.h"

namespace Kelvo {

void RegisterSceneTypes() {
    RegisterType<Vector2, Vector3, Vector4, Quaternion, Color, Bounds, Rect>();
    RegisterType<GameObject, Component, Transform, TweenPath>();
    RegisterType<Collider, BoxCollider, SphereCollider, CapsuleCollider, Rigidbody>();
}

} // namespace Kelvo
