#pragma once

namespace Quintor::Portix {

void RegisterLauncherTypes();

} // namespace Quintor::Portix
