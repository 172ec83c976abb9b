#include "authoring/AuthoringTypes.h"

#include "authoring/commands/CommandTypes.h"
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "authoring/protocol/Service.h"
#include "authoring/protocol/TaskCommunicationItemReferences.h"
#include "authoring/services/ServiceTypes.h"

namespace Zemra::Zarar::Builder {

namespace {

// Each folder that offers remote services adds them here, in its own function.
void RegisterRemoteServices(Managers::Communication::RemoteServiceTable& table) {
    Commands::RegisterCommandTypes(table);
    Services::RegisterBuilderServiceTypes(table);
}

} // namespace

void RegisterAuthoringTypes() {
    using namespace Core::TaskCommunicationItemReferences;
    RegisterType<Core::Builder, Services::Service, TaskCommunicationItemReference, TaskConversationReference,
                 TaskQuizBlockReference>();
    Managers::Communication::RemoteServiceTable& table = Managers::Communication::RemoteServiceTable::Default();
    if (table.GetServices().empty()) {
        RegisterRemoteServices(table);
    }
}

void InstallAuthoringLink() {}

} // namespace Zemra::Zarar::Builder
