/*
 * Registers the three settings models and Setup in one call.
 */
#include "settings/SettingsTypes.h"

#include "settings/Setup.h"

namespace Zemra::Zarar::Settings {

void RegisterSettingsTypes() {
    RegisterType<SetupModel, ServerModel, ServerAPIModel, Setup>();
}

} // namespace Zemra::Zarar::Settings
