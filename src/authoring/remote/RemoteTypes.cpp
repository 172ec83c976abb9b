#include "authoring/remote/RemoteTypes.h"

#include "authoring/remote/QueryCommunicationServices.h"
#include "engine/IEngine.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

void RegisterRemoteQueryTypes(Managers::Communication::RemoteServiceTable& table) {
    using Managers::Communication::Optional;
    using Zarar::Interfaces::IEngine;
    RegisterType<SceneCommunicationService, ScopeCommunicationService, HierarchyCommunicationService,
                 LookupCommunicationService, FiltrationCommunicationService, EngineVisitorCommunicationService>();

    table.Add<SceneCommunicationService, Optional<IEngine>>("Scene").Method(
        "ShowScene", &SceneCommunicationService::ShowScene, {"scene"});
    table.Add<ScopeCommunicationService>("Scope")
        .Method("GetStates", &ScopeCommunicationService::GetStates, {"element"})
        .Method("GetParameters", &ScopeCommunicationService::GetParameters, {"element"})
        .Method("GetLocalFields", &ScopeCommunicationService::GetLocalFields, {"scopeable"});
    table.Add<HierarchyCommunicationService>("Hierarchy")
        .Method("GetParents", &HierarchyCommunicationService::GetParents, {"viewModel"})
        .Method("GetGUIParents", &HierarchyCommunicationService::GetGUIParents, {"viewModel"});
    table.Add<LookupCommunicationService, Optional<IEngine>>("Lookup")
        .Method("GetOne", &LookupCommunicationService::GetOne, {"id"})
        .Method("Get", &LookupCommunicationService::Get, {"properties", "filter", "skip", "take"})
        .Method("GetCount", &LookupCommunicationService::GetCount, {"properties", "filter"});
    table.Add<FiltrationCommunicationService>("Filtration")
        .Method("Filter", &FiltrationCommunicationService::Filter,
                {"T", "collection", "properties", "filter", "keyWordMode", "skip", "take"})
        .Method("GetCount", &FiltrationCommunicationService::GetCount,
                {"T", "collection", "properties", "filter", "keyWordMode"});
    table.Add<EngineVisitorCommunicationService, Optional<IEngine>>("EngineVisitor")
        .Method("Get", &EngineVisitorCommunicationService::Get, {"properties", "filter", "skip", "take"})
        .Method("GetCount", &EngineVisitorCommunicationService::GetCount, {"properties", "filter"});
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
