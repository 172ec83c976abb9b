#pragma once

namespace Zemra::Zarar::Builder::Managers::Communication {
class RemoteServiceTable;
}

namespace Zemra::Zarar::Builder::CommunicationServices {

/// The remote services with which the tool navigates, searches and describes the running simulation.
void RegisterRemoteQueryTypes(Managers::Communication::RemoteServiceTable& table);

} // namespace Zemra::Zarar::Builder::CommunicationServices
