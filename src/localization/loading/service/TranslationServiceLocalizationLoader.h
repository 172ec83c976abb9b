#pragma once

#include "engine/Forward.h"
#include "localization/loading/service/TranslationService.h"

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::TranslationServiceLocalizationLoader {

/// Has the English texts translated in one request, and stores the answers under the project. A service that fails
/// leaves them English. The task fails for a text that cannot be escaped, is given twice, or comes back unasked.
Task<> LoadLocalizations(Ref<ITranslationService> service, Ref<Helpers::LocalizationHelper> localizationHelper,
                         std::vector<std::string> targetLanguages, std::string projectSlug,
                         std::vector<std::string> texts);

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::TranslationServiceLocalizationLoader
