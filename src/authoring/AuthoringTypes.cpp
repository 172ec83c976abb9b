/*
 * Connects the authoring link to the rest of the player: it registers the link's classes, fills
 * the shared table of remote services, makes the engine loader for builder mode and creates the
 * dispatchers that carry messages. Registration gathers the services of several folders behind one
 * call, and the table itself tells whether that has been done. The dispatchers depend on the
 * platform: a web build talks through its page, and other builds also get a WebSocket server set
 * up from the settings.
 */
#include "authoring/AuthoringTypes.h"

#include "authoring/commands/CommandTypes.h"
#include "authoring/helpers/CleanupCommunicationService.h"
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/BuilderEngineLoader.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/ObjectExposer.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "authoring/protocol/Service.h"
#include "authoring/protocol/TaskCommunicationItemReferences.h"
#include "authoring/protocol/Transports.h"
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/BuilderPlaceholderComponent.h"
#include "authoring/remote/ConversationButtonClickListener.h"
#include "authoring/remote/RemoteTypes.h"
#include "authoring/remote/ViewableInput.h"
#include "authoring/save/EngineCommentMover.h"
#include "authoring/save/SaveTypes.h"
#include "authoring/services/ServiceTypes.h"
#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Application.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Builder {

namespace {

using Managers::Communication::ObjectExposerCommunicationService;
using Managers::Communication::RemoteServiceTable;

// The exposer is an optional dependency, so the service can be made without one. The names in
// braces stand in the order of the method's parameters.
void RegisterProtocolServices(RemoteServiceTable& table) {
    table
        .Add<ObjectExposerCommunicationService, Managers::Communication::Optional<Interfaces::IObjectExposer>>(
            "ObjectExposer")
        .Method("RequestExposableObject", &ObjectExposerCommunicationService::RequestExposableObject, {"exposeId"})
        .Method("StopListeningExposableObject", &ObjectExposerCommunicationService::StopListeningExposableObject,
                {"exposeId"});
}

// Each folder that offers remote services adds them here, in its own function.
void RegisterRemoteServices(RemoteServiceTable& table) {
    RegisterProtocolServices(table);
    Commands::RegisterCommandTypes(table);
    Helpers::RegisterSaveTypes(table);
    Services::RegisterBuilderServiceTypes(table);
    CommunicationServices::RegisterRemoteQueryTypes(table);
    CommunicationServices::RegisterCleanupTypes(table);
}

} // namespace

void RegisterAuthoringTypes() {
    namespace References = Core::TaskCommunicationItemReferences;
    RegisterType<Core::Builder, Services::Service, References::TaskCommunicationItemReference,
                 References::TaskConversationReference, References::TaskQuizBlockReference,
                 Components::BuilderJavaScriptDispatcher, Components::BuilderUpdateDispatcher,
                 Components::WebSocketJavaScriptDispatcher, Components::ViewableInput,
                 Components::BuilderElementVisibilityBinding, Components::BuilderPlaceholderComponent,
                 Components::ConversationButtonClickListener>();
    RemoteServiceTable& table = RemoteServiceTable::Default();
    // The default table is shared, so a second call must not add the services again. The check
    // covers the table as a whole: a single service added beforehand would keep all of those below
    // out, so additions from elsewhere have to come after this call.
    if (table.GetServices().empty()) {
        RegisterRemoteServices(table);
    }
}

Ref<Core::EngineLoading::IEngineLoader> CreateEngineLoader(Zarar::Interfaces::ISetup& setup,
                                                           Core::EngineLoading::IBootstrapper& bootstrapper) {
    // The engine reads its document through the registry; in builder mode it packs the comments for the save to
    // write back, which only this link knows how to do.
    if (const Ptr<Zarar::Core::IoCContainer> registry = Zarar::Core::IoCContainer::GetGlobalInstance();
        registry && !registry->GetInstance<Zarar::Interfaces::ICommentMover>()) {
        // Registered only when the registry has no mover yet, so a repeated call keeps the first
        // one. Without a global registry the step is skipped and the loader is still made.
        registry->RegisterInstanceFor<Zarar::Interfaces::ICommentMover>().To(
            Kit::Value(Make<Helpers::EngineCommentMover>()));
    }
    return Make<Core::EngineLoading::DefaultBuilderEngineLoader>(setup, bootstrapper);
}

void CreateDispatchers(Kelvo::GameObject& parent) {
    Components::BuilderUpdateDispatcher::Create(&parent);
    Components::BuilderJavaScriptDispatcher::Create(&parent);
    if (Kelvo::Application::IsWebBuild()) {
        // In a web build the page is the transport, so the socket settings are not even read.
        return;
    }
    const Settings::SetupModel& settings = Settings::Setup::Default().GetModel();
    // The clamp keeps the cast to a 16-bit port in range: 70000 becomes 65535 here, where a bare
    // cast would wrap to 4464. The clamped number is not meant for use when the setting was out of
    // range; the check below looks at the setting itself and fills Refusal.
    Components::WebSocketIntermediator::Settings socket{
        .Address = settings.BuilderWebSocketAddress,
        .Port = static_cast<unsigned short>(std::clamp(settings.BuilderWebSocketPort, 0, 65535)),
        .TokenFile = Kelvo::Application::GetPersistentDataPath() + "/" + std::string(BuilderTokenFileName)};
    // The tool looks for the link at the port that it was told of, so a port that no socket can have is refused
    // rather than changed into another.
    if (settings.BuilderWebSocketPort < 1 || settings.BuilderWebSocketPort > 65535) {
        // Names the configured number, not the clamped one, so that the user finds it in the
        // settings. Port 0 passes the clamp unchanged but is refused here too.
        socket.Refusal = Format("BuilderWebSocketPort=\"{0}\" in Settings.xml is no port: give one from 1 to 65535",
                                settings.BuilderWebSocketPort);
    }
    for (const std::string& origin : Kit::Text::Split(settings.BuilderAllowedOrigins, ';')) {
        // Doubled or trailing semicolons leave empty pieces, which must not become origins:
        // "a;;b;" gives the two entries "a" and "b".
        if (!origin.empty()) {
            socket.AllowedOrigins.push_back(origin);
        }
    }
    Components::WebSocketJavaScriptDispatcher::Create(&parent, std::move(socket));
}

} // namespace Zemra::Zarar::Builder
