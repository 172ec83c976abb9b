#pragma once

#include "authoring/protocol/EngineLoading.h"

namespace Zemra::Zarar::Builder {

/// Makes the classes of the authoring link known by name, and fills the table of remote services.
void RegisterAuthoringTypes();

/// The loader that starts a simulation in builder mode. The engine then keeps the comments of its document.
Ref<Core::EngineLoading::IEngineLoader> CreateEngineLoader(Zarar::Interfaces::ISetup& setup,
                                                           Core::EngineLoading::IBootstrapper& bootstrapper);

/// The file of the data folder that holds the WebSocket server's token for this run.
inline constexpr std::string_view BuilderTokenFileName = "builder-token";

/// The per-frame dispatcher and the page transport under the object. Where no page holds the player, the tool
/// connects over a WebSocket server instead, which listens where the settings say and serves only a client that
/// presents the run's token.
void CreateDispatchers(Kelvo::GameObject& parent);

} // namespace Zemra::Zarar::Builder
