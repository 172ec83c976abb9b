#pragma once

namespace Zemra::Zarar::Builder::Managers::Communication {
class RemoteServiceTable;
}

namespace Zemra::Zarar::Builder::Services {

/// The builder services that keep the canvas in step with the edits, and the remote services that reach them.
void RegisterBuilderServiceTypes(Managers::Communication::RemoteServiceTable& table);

} // namespace Zemra::Zarar::Builder::Services
