#pragma once

#include "platform/math/Color.h"
#include "platform/render/RenderSettings.h"

namespace Kelvo {
class Material;
}

/// One look of the world (fog, ambient light, sky) that a scene puts on while it is shown. Putting it on can keep
/// the look it replaces, for a later revert, on a stack shared by all scenes.
class RenderSettingsUtil {
public:
    void GetValuesFromRenderSettings();
    void CopyValues(const RenderSettingsUtil& other);
    void ApplyValuesToRenderSettings(bool save);
    /// Puts back the look saved last; nothing when none is saved.
    static void RevertToPrevSettings();
    static size_t GetSavedCount();

    bool fog = false;
    Kelvo::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    Kelvo::FogMode fogMode = Kelvo::FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Kelvo::Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    float ambientIntensity = 1;
    Weak<Kelvo::Material> skybox;
    float haloStrength = 0.5f;
    float flareStrength = 1;
};
