#include "authoring/services/ServiceTypes.h"

#include "authoring/protocol/RemoteServiceTable.h"
#include "authoring/services/WorkFlowService.h"

namespace Zemra::Zarar::Builder::Services {

void RegisterBuilderServiceTypes(Managers::Communication::RemoteServiceTable& /*table*/) {
    using namespace Core::Recording;
    RegisterType<Core::BuilderMode, RecordingSession, PreparationSession, TaskRecordingSession, RecorderService,
                 WorkFlowService>();
}

} // namespace Zemra::Zarar::Builder::Services
