/*
 * Registers the types of the save with the type system and publishes the save service's remote
 * side in the table under the name "Save".
 */
#include "authoring/save/SaveTypes.h"

#include "authoring/save/EngineCommentMover.h"
#include "authoring/save/SaveService.h"

namespace Zemra::Zarar::Builder::Helpers {

void RegisterSaveTypes(Managers::Communication::RemoteServiceTable& table) {
    using CommunicationServices::SaveCommunicationService;
    RegisterType<EngineCommentMover, Services::SaveService, DataContracts::Save::EngineAndQuizBlocks,
                 SaveCommunicationService>();
    // The builder is declared optional, so readiness is checked at each call by GetReadyService.
    table.Add<SaveCommunicationService, Managers::Communication::Optional<Interfaces::IBuilder>>("Save")
        .Method("Save", &SaveCommunicationService::Save)
        .Method("SaveToString", &SaveCommunicationService::SaveToString);
}

} // namespace Zemra::Zarar::Builder::Helpers
