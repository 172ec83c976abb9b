#pragma once

namespace Zemra::Zarar {

/// The process bootstrap, the launcher's hand-over and the reloader.
void RegisterStartupTypes();

} // namespace Zemra::Zarar
