/*
 * Chooses where translations come from, once the settings are known: the translation service if
 * the server offers its interface, else the translation files. The caller gets a new strategy each
 * time and need not know which one it is.
 */
#include "localization/loading/LocalizationLoadingHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "localization/loading/files/LegacyStrategy.h"
#include "localization/loading/service/TranslationServiceStrategy.h"
#include "settings/ISetup.h"
#include "settings/server/IServer.h"

namespace Zemra::Zarar::Core::LocalizationLoading::LocalizationLoadingHelper {

Ref<ILocalizationLoadingStrategy> DefineLoadingStrategy(Interfaces::ISetup& setup) {
    // The settings may have no server at all; that case also ends at the translation files.
    if (const auto server = setup.GetServer(); server && server->HasTranslationServiceApi()) {
        DebugHelper::Log(LogCategory::Platform, "Select translation service localization strategy.");
        return Make<ServiceBasedLoading::TranslationServiceStrategy>();
    }
    DebugHelper::Log(LogCategory::Platform, "Select legacy localization strategy (no API).");
    return Make<LegacyLocalizationLoading::LegacyStrategy>();
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::LocalizationLoadingHelper
