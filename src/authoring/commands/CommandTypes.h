#pragma once

namespace Zemra::Zarar::Builder::Managers::Communication {
class RemoteServiceTable;
}

namespace Zemra::Zarar::Builder::Commands {

/// The edit commands, the command service and the remote services through which the tool edits.
void RegisterCommandTypes(Managers::Communication::RemoteServiceTable& table);

} // namespace Zemra::Zarar::Builder::Commands
