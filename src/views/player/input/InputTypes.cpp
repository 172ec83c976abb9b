/*
 * Registers the event cameras, the crosshair component, the click receiver, the hand arguments and
 * DaydreamEnabler in one call, so that the caller needs none of their headers.
 */
#include "views/player/input/InputTypes.h"

#include "views/player/input/CrosshairComponent.h"
#include "views/player/input/CrosshairUICamera.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/player/input/HandClickArgs.h"
#include "views/player/vr/VrInfo.h"

namespace Zemra::Zarar::Views {

void RegisterPlayerInputTypes() {
    RegisterType<Components::ExtendedUICamera, Components::CrosshairUICamera, Components::EnableComponentOnWEXAClick,
                 Components::HandClickArgs>();
    RegisterType<Dependencies::OVR::Scripts::CrosshairComponent, Components::DaydreamEnabler>();
}

} // namespace Zemra::Zarar::Views
