/*
 * One call registers three startup classes with the type system, so callers need none of their
 * headers.
 */
#include "engine/startup/StartupTypes.h"

#include "engine/startup/BootstrapData.h"
#include "engine/startup/GameEngineReloader.h"
#include "engine/startup/Ministrapper.h"

namespace Zemra::Zarar {

void RegisterStartupTypes() {
    RegisterType<Ministrapper, Components::BootstrapData, GameEngineReloader>();
}

} // namespace Zemra::Zarar
