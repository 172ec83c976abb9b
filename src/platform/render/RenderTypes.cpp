/*
 * Passes the rendering classes to RegisterType in three groups: cameras, lights and their data,
 * then mesh and line components, then effects. The classes are template arguments, fixed at
 * compile time, so one that is added here also needs its header included above.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/LODGroup.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/effects/Eyes.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/effects/OutlineHighlighter.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo {

void RegisterRenderTypes() {
    RegisterType<Camera, Light, ReflectionProbe, LightProbes, RenderTexture>();
    RegisterType<MeshFilter, MeshRenderer, SkinnedMeshRenderer, LineRenderer, LODGroup>();
    RegisterType<ParticleSystem, LiquidRenderer, OutlineHighlighter, ObjectFollowingEyes, TransformFollowingEyes>();
}

} // namespace Kelvo
