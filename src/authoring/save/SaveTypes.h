#pragma once

namespace Zemra::Zarar::Builder::Managers::Communication {
class RemoteServiceTable;
}

namespace Zemra::Zarar::Builder::Helpers {

/// The save service, the comment mover, and the remote service through which the tool saves.
void RegisterSaveTypes(Managers::Communication::RemoteServiceTable& table);

} // namespace Zemra::Zarar::Builder::Helpers
