/*
 * Registers three component types with the type system through a single RegisterType call.
 */
#include "net/NetTypes.h"

#include "net/errors/FatalError.h"
#include "net/errors/HeadsetScreens.h"

namespace Zemra::Zarar {

void RegisterNetTypes() {
    RegisterType<Components::FatalError, Components::FatalErrorVrDialog, Components::LoadingSceneCanvas>();
}

} // namespace Zemra::Zarar
