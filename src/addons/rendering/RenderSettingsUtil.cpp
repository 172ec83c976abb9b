/*
 * Copies a look field by field between an object of this class and the current render settings.
 * Saving pushes a snapshot of the current settings before they are overwritten, and reverting pops
 * the newest, so saves and reverts nest like brackets. Going from look A to B to C with saving
 * leaves A and B on the stack; two reverts then bring back B and A.
 */
#include "addons/rendering/RenderSettingsUtil.h"

#include "platform/render/materials/Material.h"

namespace {

struct SavedLooks {
    std::vector<RenderSettingsUtil> Stack;
};

} // namespace

void RenderSettingsUtil::GetValuesFromRenderSettings() {
    const Kelvo::RenderSettings& current = Kelvo::RenderSettings::Current();
    fog = current.HasFog;
    fogColor = current.FogColor;
    fogMode = current.FogKind;
    fogDensity = current.FogDensity;
    fogStartDistance = current.FogStartDistance;
    fogEndDistance = current.FogEndDistance;
    ambientLight = current.AmbientLight;
    ambientIntensity = current.AmbientIntensity;
    // Held weakly, so a saved look does not keep its sky material alive.
    skybox = current.Skybox;
    haloStrength = current.HaloStrength;
    flareStrength = current.FlareStrength;
}

void RenderSettingsUtil::CopyValues(const RenderSettingsUtil& other) {
    *this = other;
}

void RenderSettingsUtil::ApplyValuesToRenderSettings(bool save) {
    // The snapshot must be taken before the assignments below, or it would hold the new look.
    if (save) {
        RenderSettingsUtil snapshot;
        snapshot.GetValuesFromRenderSettings();
        Global<SavedLooks>().Stack.push_back(std::move(snapshot));
    }
    Kelvo::RenderSettings& current = Kelvo::RenderSettings::Current();
    current.HasFog = fog;
    current.FogColor = fogColor;
    current.FogKind = fogMode;
    current.FogDensity = fogDensity;
    current.FogStartDistance = fogStartDistance;
    current.FogEndDistance = fogEndDistance;
    current.AmbientLight = ambientLight;
    current.AmbientIntensity = ambientIntensity;
    current.Skybox = skybox.Get();
    current.HaloStrength = haloStrength;
    current.FlareStrength = flareStrength;
}

void RenderSettingsUtil::RevertToPrevSettings() {
    auto& stack = Global<SavedLooks>().Stack;
    if (stack.empty()) {
        return;
    }
    // Moved out before the pop, which destroys the stack's last entry.
    RenderSettingsUtil previous = std::move(stack.back());
    stack.pop_back();
    // Passing true here would push the look being left, and the stack would never shrink.
    previous.ApplyValuesToRenderSettings(false);
}

size_t RenderSettingsUtil::GetSavedCount() {
    return Global<SavedLooks>().Stack.size();
}
