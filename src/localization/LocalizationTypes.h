#pragma once

namespace Zemra::Zarar::Helpers {

/// The font configuration and the notification kinds. It also gives the settings their number cultures.
void RegisterLocalizationTypes();

} // namespace Zemra::Zarar::Helpers
