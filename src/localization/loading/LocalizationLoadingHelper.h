#pragma once

#include "localization/loading/ILocalizationLoadingStrategy.h"

namespace Zemra::Zarar::Core::LocalizationLoading::LocalizationLoadingHelper {

/// The translation service when the settings name one, and otherwise the translation files.
Ref<ILocalizationLoadingStrategy> DefineLoadingStrategy(Interfaces::ISetup& setup);

} // namespace Zemra::Zarar::Core::LocalizationLoading::LocalizationLoadingHelper
