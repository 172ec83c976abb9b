/*
 * Gives the camera on its object a target texture when the camera is switched on and takes it away
 * when it is switched off. `OnStart` and `OnUpdate` both go through `CheckRelevance` first, which
 * destroys the component when there is no camera and returns null, so they must stop there.
 */
#include "views/player/cameras/CameraTextureController.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/render/components/Camera.h"
#include "platform/render/textures/Texture.h"

namespace Zemra::Zarar::Components {

using Helpers::Extensions::KelvoExtensions::GetFullName;

void CameraTextureController::Describe(TypeBuilder<CameraTextureController>& type) {
    type.Member("TargetTexture", &CameraTextureController::TargetTexture);
}

Ptr<Kelvo::Camera> CameraTextureController::CheckRelevance() {
    const Ptr<Kelvo::Camera> camera = GetComponent<Kelvo::Camera>();
    if (!camera) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt, "No Camera found in " + GetFullName(GetGameObject()) +
                                                               ", destroying Texture Controller.");
        Destroy();
    }
    return camera;
}

void CameraTextureController::OnStart() {
    const Ptr<Kelvo::Camera> camera = CheckRelevance();
    // A wrong stereo setting is only reported; the component goes on working.
    if (camera && camera->StereoTargetEye != Kelvo::StereoTargetEyeMask::None) {
        const std::string message =
            "Stereo target eye for camera '" + GetFullName(camera->GetGameObject()) + "' is not set to none.";
        DebugHelper::LogError(LogCategory::ContentOrArt, message, PlatformException(message));
    }
}

void CameraTextureController::OnUpdate() {
    const Ptr<Kelvo::Camera> camera = CheckRelevance();
    if (!camera) {
        return;
    }
    const bool isEnabled = camera->IsEnabled();
    // Acts on a change alone. The remembered state starts as false, so a camera enabled from the
    // outset gets its texture in the first update. A new `TargetTexture` set while the camera is
    // on reaches it only when it is next switched on.
    if (isEnabled != _lastCameraEnabled) {
        camera->TargetTexture = isEnabled ? TargetTexture : nullptr;
    }
    _lastCameraEnabled = isEnabled;
}

} // namespace Zemra::Zarar::Components
