/*
 * Runs two set-up steps: type registration, and a callback through which the settings ask the
 * localization helper for a culture.
 */
#include "localization/LocalizationTypes.h"

#include "localization/LocalizationHelper.h"
#include "localization/fonts/BitmapFontConfig.h"
#include "localization/labels/Notifications.h"
#include "settings/SetupBase.h"

namespace Zemra::Zarar::Helpers {

void RegisterLocalizationTypes() {
    RegisterType<Components::BitmapFontConfig, Components::BitmapFontFallback, Components::BitmapFontSizeAdjustment,
                 ContainerNotification>();
    // For a code missing from the language table the resolver throws; "de" resolves as "de-DE".
    Settings::SetupBase::SetCultureResolver(&LocalizationHelper::GetDefaultSpecificCulture);
}

} // namespace Zemra::Zarar::Helpers
