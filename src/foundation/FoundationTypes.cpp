/*
 * Registers the foundation's classes and two enums in one variadic call. Each type listed there
 * needs its header included here.
 */
#include "foundation/FoundationTypes.h"

#include "foundation/Exceptions.h"
#include "foundation/logging/LogCategory.h"
#include "foundation/scheduling/Command.h"
#include "foundation/scheduling/DeferredCallDispatcher.h"
#include "foundation/scheduling/SetTimeoutDispatcher.h"
#include "foundation/testresults/NUnitLog.h"
#include "foundation/threading/KelvoThreadDispatcher.h"

namespace Zemra::Zarar {

void RegisterFoundationTypes() {
    // The last two arguments are enums declared in `Exceptions.h`; the others come from the
    // headers of their own components.
    RegisterType<Helpers::Logging::LogCategory, Core::Command, Core::DeferredCallManagement::DeferredCallDispatcher,
                 Builder::Components::SetTimeoutDispatcher, Components::Threading::KelvoThreadDispatcher,
                 Shared::NUnitLog::NUnitLogComponent, Interfaces::SRID, Interfaces::NotifyCollectionChangedAction>();
}

} // namespace Zemra::Zarar
