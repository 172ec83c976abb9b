/*
 * Declares the one call that registers the settings types.
 */
#pragma once

namespace Zemra::Zarar::Settings {

void RegisterSettingsTypes();

} // namespace Zemra::Zarar::Settings
