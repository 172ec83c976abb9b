/*
 * Keeps one global list of enabled lights and one of enabled reflection probes. Components add
 * themselves in OnEnable and take themselves out in OnDisable, so both lists stand in the order of
 * enabling. GetIntensityAt searches the probes in that order.
 */
#include "platform/render/components/Light.h"

#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

struct EnabledLights {
    std::vector<Ref<Light>> Lights;
    std::vector<Ref<ReflectionProbe>> Probes;
};

} // namespace

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("Kind", &Light::Kind)
        .Field("Tint", &Light::Tint)
        .Field("Intensity", &Light::Intensity)
        .Field("Range", &Light::Range)
        .Field("SpotAngle", &Light::SpotAngle)
        .Field("ShadowStrength", &Light::ShadowStrength)
        .Field("CullingMask", &Light::CullingMask);
}

// This is the live list, not a copy: switching a light on or off while looping over it changes the
// list under the loop.
const std::vector<Ref<Light>>& Light::GetAll() {
    return Global<EnabledLights>().Lights;
}

void Light::OnEnable() {
    Global<EnabledLights>().Lights.emplace_back(this);
}

void Light::OnDisable() {
    std::erase(Global<EnabledLights>().Lights, this);
}

void ReflectionProbe::Describe(TypeBuilder<ReflectionProbe>& type) {
    type.Field("Intensity", &ReflectionProbe::Intensity).Field("Size", &ReflectionProbe::Size);
}

float ReflectionProbe::GetIntensityAt(Vector3 point) {
    for (const Ref<ReflectionProbe>& probe : Global<EnabledLights>().Probes) {
        // Only the object's position and Size count here; its rotation and scale do not turn or
        // stretch the box. Where boxes overlap, the probe enabled earliest wins.
        if (Bounds{probe->GetTransform().GetPosition(), probe->Size}.Contains(point)) {
            return probe->Intensity;
        }
    }
    return 1;
}

void ReflectionProbe::OnEnable() {
    Global<EnabledLights>().Probes.emplace_back(this);
}

void ReflectionProbe::OnDisable() {
    std::erase(Global<EnabledLights>().Probes, this);
}

} // namespace Kelvo
