#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Kelvo {

ENUM(LightType, Spot, Directional, Point);

/// Shines along its object's +z, or all around. The brightest directional light is the main light, and the only one
/// that throws shadows. At intensity 1 a surface that faces a light shows its full colour.
class Light : public Component {
    OBJECT(Light, Component)

public:
    static const std::vector<Ref<Light>>& GetAll();

    LightType Kind = LightType::Point;
    Color Tint = Color::White;
    float Intensity = 1;
    /// Where a point or spot light has faded to nothing.
    float Range = 10;
    /// The full width of a spot's cone, in degrees.
    float SpotAngle = 30;
    /// 0 throws no shadow.
    float ShadowStrength = 1;
    int CullingMask = Layers::AllMask;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Sets how strongly the things in a box around its object reflect their surroundings.
class ReflectionProbe : public Component {
    OBJECT(ReflectionProbe, Component)

public:
    /// That of the first probe whose box holds the point; 1 outside all of them.
    static float GetIntensityAt(Vector3 point);

    float Intensity = 1;
    Vector3 Size{10, 10, 10};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kelvo
