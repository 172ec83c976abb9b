/*
 * Hands RegisterType the value types, scene objects, physics, navigation, animation and state
 * machine types, grouped by subject, so that a new one of these is added to the list of its kind.
 */
#include "platform/scene/SceneTypes.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/splines/MeshBender.h"
#include "platform/statemachine/FadeActions.h"
#include "platform/statemachine/MousePickEvent.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/tween/TweenPath.h"

namespace Kelvo {

void RegisterSceneTypes() {
    RegisterType<Vector2, Vector3, Vector4, Quaternion, Color, Bounds, Rect>();
    RegisterType<GameObject, Component, Transform, TweenPath>();
    RegisterType<Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody>();
    RegisterType<NavMeshSurface, NavMeshAgent, Spline, MeshBender>();
    RegisterType<AnimationClip, Animation, AnimatorController, Animator>();

    using namespace Ombrelk::Stepvisor::Actions;
    // The directive above lets the names in Actions stand unqualified, and ends with this
    // function, so that they do not mix with those of Kelvo elsewhere in the file.
    RegisterType<StateMachine, FsmState, FsmAction, Wait, SendEventByName, SendMessage, ActivateGameObject,
                 PlayAnimation>();
    RegisterType<SetBoolValue, BoolTest, CameraFadeIn, CameraFadeOut, WidgetAlphaFade, MousePickEvent>();
}

} // namespace Kelvo
