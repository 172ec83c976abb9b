#include "platform/scene/SceneTypes.h"

#include "platform/scene/Transform.h"
#include "platform/tween/TweenPath.h"

namespace Kelvo {

void RegisterSceneTypes() {
    RegisterType<Vector2, Vector3, Vector4, Quaternion, Color, Bounds, Rect>();
    RegisterType<GameObject, Component, Transform, TweenPath>();
}

} // namespace Kelvo
