#pragma once

#include <string_view>

namespace Zemra::Zarar::Settings {
class SetupModel;
}

/// Keeps the tokens of a downloaded simulation in the credential store, so that its settings files hold none.
namespace Zemra::Zarar::Settings::SettingsCredentials {

/// Stores every token of the model in place of those stored before, and clears them in the model.
void MoveToStore(SetupModel& model, std::string_view simulationCode);
/// Fills the tokens that the model lacks.
void Restore(SetupModel& model, std::string_view simulationCode);
void Delete(std::string_view simulationCode);

} // namespace Zemra::Zarar::Settings::SettingsCredentials
