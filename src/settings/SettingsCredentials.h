#pragma once

#include <string_view>

namespace Zemra::Zarar::Settings {
class SetupModel;
}

/// Keeps the tokens of a downloaded simulation in the credential store, so that its settings files hold none.
namespace Zemra::Zarar::Settings::SettingsCredentials {

/// Stores every token of the model in place of those stored before, and clears them in the model.
void MoveToStore(SetupModel& model, std::string_view simulationCode);
/// Fills the tokens that the model lacks. False when the store holds none for the simulation.
bool Restore(SetupModel& model, std::string_view simulationCode);
/// A downloaded simulation whose tokens the store has not kept plays without its web back end, as the settings of
/// one without a server do: the server counts as offline and the calls that would go to the web are left out, where
/// it would stop for want of a token or wait on a server that it cannot sign in to. Returns why, for the learner;
/// nothing when the model needs no token.
std::optional<std::string> PlayWithoutTheWeb(SetupModel& model);
void Delete(std::string_view simulationCode);

} // namespace Zemra::Zarar::Settings::SettingsCredentials
