/*
 * Hands the builder's services, recording sessions, managers and asset descriptors to RegisterType
 * as template arguments, in two calls. The types travel at compile time and no instance is passed,
 * which is why each header that defines one of them is included here and a forward declaration is
 * used only for the table.
 */
#include "authoring/services/ServiceTypes.h"

#include "authoring/protocol/RemoteServiceTable.h"
#include "authoring/remote/ViewableInputFactory.h"
#include "authoring/services/AssetManager.h"
#include "authoring/services/CommunicationTaskService.h"
#include "authoring/services/ConversationManager.h"
#include "authoring/services/GUIManager.h"
#include "authoring/services/GUIScreenServices.h"
#include "authoring/services/HandVisibilityService.h"
#include "authoring/services/HighlightManager.h"
#include "authoring/services/InputServices.h"
#include "authoring/services/PlaceholderService.h"
#include "authoring/services/SelectionServices.h"
#include "authoring/services/WorkFlowService.h"

namespace Zemra::Zarar::Builder::Services {

void RegisterBuilderServiceTypes(Managers::Communication::RemoteServiceTable& /*table*/) {
    using namespace Core::Recording;
    RegisterType<Core::BuilderMode, RecordingSession, PreparationSession, TaskRecordingSession, RecorderService,
                 WorkFlowService, TagService, Managers::StateManager, InputService, PlayerService>();
    // CommunicationInteractivityItem is nested in CommunicationTaskService but is listed as a type
    // of its own, beside the service that encloses it.
    RegisterType<CommunicationTaskService, CommunicationTaskService::CommunicationInteractivityItem, GUIScreenService,
                 GUIPageVisibilityService, Managers::AssetManager, Managers::Descriptors::AssetDescriptor,
                 Managers::Descriptors::FontDescriptor, Managers::Descriptors::ImageDescriptor, HandVisibilityService,
                 Managers::ConversationManager, ViewableInputService, BuilderFocusService, Managers::HighlightManager,
                 Managers::ViewableInputCreation::ViewableInputFactory>();
}

} // namespace Zemra::Zarar::Builder::Services
