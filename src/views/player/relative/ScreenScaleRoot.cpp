/*
 * Gives two factors for drags: display pixels per widget unit, and one that shrinks as the scene
 * camera's distance or view angle grows.
 */
#include "views/player/relative/ScreenScaleRoot.h"

#include "platform/render/components/Camera.h"
#include "platform/system/Screen.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Components {

namespace {

constexpr float HorizontalFovMultiplier = 2.8f;

} // namespace

void ScreenScaleRoot::Describe(TypeBuilder<ScreenScaleRoot>& type) {
    type.Field("ScaledHeight", &ScreenScaleRoot::ScaledHeight);
}

// ScaledHeight is the divisor and starts at 0, so it must be set first; 1080 pixels over 720 units
// give 1.5.
float ScreenScaleRoot::GetScreenScaleAdjustment() const {
    return static_cast<float>(Kelvo::Screen::GetHeight()) / ScaledHeight;
}

float ScreenScaleRoot::GetWorldScreenScaleAdjustment() const {
    const Ptr<Views::PlayerView> playerView =
        ViewModels::Engine::HasDefault() ? Views::PlayerView::Of(ViewModels::Engine::GetDefault()) : nullptr;
    if (!playerView) {
        return 1;
    }
    const Kelvo::GameObject& sceneCamera = playerView->GetSceneMainCamera();
    const Ptr<Kelvo::Camera> camera = sceneCamera.GetComponent<Kelvo::Camera>();
    const float fov = (camera ? camera->FieldOfView : 60) * Kelvo::Mathf::Deg2Rad;
    const float distance =
        Kelvo::Vector3::Distance(sceneCamera.GetTransform().GetPosition(), GetTransform().GetPosition());
    // Distance times the tangent is half the height in view at that distance. At 2 units and 60
    // degrees the result is about 0.31, and twice the distance halves it.
    return 1 / (distance * std::tan(fov / 2) * HorizontalFovMultiplier);
}

} // namespace Zemra::Zarar::Components
