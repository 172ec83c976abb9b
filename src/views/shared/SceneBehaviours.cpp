/*
 * Tints the current skybox and turns objects towards a target. Setting and grabbing a tint both
 * fetch the sky's material through one helper, which logs an error and gives null when there is
 * none; the sky and the caller's colour are then left alone. Both use the same shader property, so
 * a grabbed tint can be set again later.
 */
#include "views/shared/SceneBehaviours.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"

namespace Zemra::Zarar::Shared::Components {
namespace {

constexpr const char* SkyTint = "_Tint";

Ptr<Kelvo::Material> GetSkyboxOrComplain() {
    const Ptr<Kelvo::Material> skybox = Kelvo::RenderSettings::Current().Skybox;
    if (!skybox) {
        Kelvo::Debug::LogError("Skybox is not set!");
    }
    return skybox;
}

} // namespace

void ExplorationSceneElement::Describe(TypeBuilder<ExplorationSceneElement>& type) {
    type.Field("LightBackgroundTintColor", &ExplorationSceneElement::LightBackgroundTintColor)
        .Field("DarkBackgroundTintColor", &ExplorationSceneElement::DarkBackgroundTintColor)
        .Method("SetBackgroundToLight", &ExplorationSceneElement::SetBackgroundToLight)
        .Method("SetBackgroundToDark", &ExplorationSceneElement::SetBackgroundToDark);
}

void ExplorationSceneElement::SetBackground(Kelvo::Color tint) {
    if (const auto skybox = GetSkyboxOrComplain()) {
        skybox->SetColor(SkyTint, tint);
    }
}

void ExplorationSceneElement::GrabBackgroundColor(Kelvo::Color& tint) {
    if (const auto skybox = GetSkyboxOrComplain()) {
        tint = skybox->GetColor(SkyTint);
    }
}

void LookAt::Describe(TypeBuilder<LookAt>& type) {
    type.Field("Target", &LookAt::Target).Field("RotationOffset", &LookAt::RotationOffset);
}

// The look comes first because it replaces the whole rotation and would wipe out an earlier turn.
// Without a target, the offset alone turns the object.
void LookAt::OnEnable() {
    if (Target) {
        GetTransform().LookAt(Target->GetPosition());
    }
    GetTransform().Rotate(RotationOffset);
}

} // namespace Zemra::Zarar::Shared::Components
