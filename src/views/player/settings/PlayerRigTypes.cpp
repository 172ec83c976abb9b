/*
 * Adds the view layer's cameras, camera-relative components, headset rigs and build records to the
 * type registry in a single call, and tells the loading screen which fade to use.
 * RegisterPlayerRigTypes creates no object and keeps no state of its own; its whole effect lies in
 * the registry and in the loading screen's setting. The using-directives inside it decide which
 * namespace each short name comes from.
 */
#include "views/player/settings/PlayerRigTypes.h"

#include "content/scenes/SimpleLoadingScreen.h"
#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "views/player/cameras/CameraFade.h"
#include "views/player/cameras/CameraLerp.h"
#include "views/player/cameras/CameraTextureController.h"
#include "views/player/cameras/FreeLookCameraController.h"
#include "views/player/cameras/MouseLook.h"
#include "views/player/comfort/ComfortComponents.h"
#include "views/player/comfort/OVRScreenFade.h"
#include "views/player/effects/ContentBinding.h"
#include "views/player/effects/ExplosionTrigger.h"
#include "views/player/relative/Billboard.h"
#include "views/player/relative/DisableAtFarDistance.h"
#include "views/player/relative/FollowTransform.h"
#include "views/player/relative/HUDFollowCam.h"
#include "views/player/relative/MouseOrbit.h"
#include "views/player/relative/ScaleRelativeToCamera.h"
#include "views/player/relative/ScreenScaleRoot.h"
#include "views/player/vr/CameraRigs.h"
#include "views/player/vr/HeadMount.h"
#include "views/player/vr/PlayerControllers.h"
#include "views/player/vr/VrBuildSettings.h"

namespace Zemra::Zarar::Views {

void RegisterPlayerRigTypes() {
    using namespace Helpers::OVR::CameraControl;
    // The abstract-sounding base is listed along with the controllers.
    RegisterType<BaseCameraController, WalkingCameraController, ClassicCameraController, FreeLookCameraController,
                 MouseLook>();
    using namespace Components;
    RegisterType<CameraLerp, CameraFade, CameraTextureController>();
    // These names resolve through the Components directive above, so the directive has to stay
    // ahead of them.
    RegisterType<Billboard, DisableAtFarDistance, FollowTransform, HUDFollowCam, MouseOrbit, ScaleRelativeToCamera,
                 ScreenScaleRoot>();
    RegisterType<Helpers::Ploma::ContentBinding, Helpers::Ploma::ExplosionTrigger>();
    // The rigs and walking controllers shown here live in the global namespace, while HeadMount
    // comes from Components.
    RegisterType<OVRCameraRig, PicoCameraRig, OVRCameraRigStub, RecenterOnce, OVRPlayerController,
                 OVRPlayerControllerStub, HeadMount>();
    RegisterType<OVRScreenFade, OVRFollowRotation, OVRLookAwayFade>();
    // Only the type is handed over; no fade component is made here.
    Helpers::SimpleLoadingScreen::SetScreenFadeType(TypeOf<OVRScreenFade>());
    // Helpers::VrPlatform is the build record, not the enum of the same name in Helpers::OVR.
    RegisterType<Helpers::VrPlatform, Helpers::VrPlatforms, Helpers::AndroidKey, Helpers::LabSettings,
                 Helpers::VrBuildSettings>();
}

} // namespace Zemra::Zarar::Views
