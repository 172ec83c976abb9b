#pragma once

namespace Quintor::Portix::Menu::Scripts {

/// The menu's screens, windows and components.
void RegisterMenuTypes();

} // namespace Quintor::Portix::Menu::Scripts
