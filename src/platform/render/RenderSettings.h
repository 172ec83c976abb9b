#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Entity.h"

namespace Kelvo {

class Material;
class Texture2D;

ENUM(FogMode, Linear = 1, Exponential = 2, ExponentialSquared = 3);
ENUM(ShadowQuality, Disable, HardOnly, All);
ENUM(ShadowProjectionMode, CloseFit, StableFit);

/// The look of the world as a whole. Copy it to keep a snapshot.
struct RenderSettings {
    VALUE_TYPE(RenderSettings)

    static void Describe(TypeBuilder<RenderSettings>& type);
    static RenderSettings& Current();

    bool HasFog = false;
    Color FogColor = Color::Gray;
    FogMode FogKind = FogMode::ExponentialSquared;
    float FogDensity = 0.01f;
    float FogStartDistance = 0;
    float FogEndDistance = 300;
    Color AmbientLight{0.66f, 0.68f, 0.72f};
    float AmbientIntensity = 1;
    Ref<Material> Skybox;
    /// Kept for content that saves and restores them; lights have no halos or flares.
    float HaloStrength = 0.5f;
    float FlareStrength = 1;
};

/// What the picture may cost.
struct QualitySettings {
    static QualitySettings& Current();

    /// Samples for each pixel of the screen; 0 is off.
    int AntiAliasing = 4;
    ShadowQuality Shadows = ShadowQuality::All;
    /// How far from the camera shadows are drawn, in metres.
    float ShadowDistance = 12;
    int ShadowMapSize = 2048;
    /// Kept for content that sets them; shadows are drawn from one map.
    ShadowProjectionMode ShadowProjection = ShadowProjectionMode::StableFit;
    int ShadowCascades = 1;
    /// 0 shows frames without waiting for the display.
    int VSyncCount = 1;
};

/// Ambient light as measured at some points of a scene, for the things that move through it.
class LightProbes : public Entity {
    OBJECT(LightProbes, Entity)

public:
    /// A blend in linear light, in which near probes weigh most; none without probes.
    std::optional<Color> Sample(Vector3 point) const;

    std::vector<Vector3> Positions;
    std::vector<Color> Colors;
};

/// The baked light of the scene that was loaded last.
struct LightmapSettings {
    static LightmapSettings& Current();

    std::vector<Ref<Texture2D>> Lightmaps;
    Ref<LightProbes> Probes;
};

} // namespace Kelvo
