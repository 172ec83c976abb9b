/*
 * Binds the names used in remote calls to C++ methods. One function first registers the classes as
 * types, then enters each service in the table under a short name, together with the dependency
 * its Init receives, its method pointers and the names of their parameters. A call is thus
 * described by three kinds of string (service, method, parameter), and these are independent of
 * the C++ identifiers beside them. Renaming a C++ method leaves the callers alone, while changing
 * a string changes what they must send.
 */
#include "authoring/remote/RemoteTypes.h"

#include "authoring/remote/InteractivityCommunicationService.h"
#include "authoring/remote/MetadataCommunicationService.h"
#include "authoring/remote/PlayModeCommunicationService.h"
#include "authoring/remote/QueryCommunicationServices.h"
#include "authoring/remote/SmallCommunicationServices.h"
#include "authoring/remote/ViewableInput.h"
#include "engine/IEngine.h"
#include "settings/ISetup.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

// A new service needs two entries here: its class in the RegisterType list and an Add chain with
// its methods. The compiler rejects a wrong method pointer, but it cannot notice a misspelt
// service, method or parameter name, because those are plain strings.
void RegisterRemoteQueryTypes(Managers::Communication::RemoteServiceTable& table) {
    using Interfaces::IBuilder;
    using Managers::Communication::Optional;
    using Zarar::Interfaces::IEngine;
    using Zarar::Interfaces::ISetup;
    // ViewableInput is the one class in this list without an Add entry below: it is a component on
    // scene objects, not a remote service, and names its own methods in Describe.
    RegisterType<SceneCommunicationService, ScopeCommunicationService, HierarchyCommunicationService,
                 LookupCommunicationService, FiltrationCommunicationService, EngineVisitorCommunicationService,
                 EmphasisCommunicationService, ImageInTextCommunicationService, SimulationInfoCommunicationService,
                 TagCommunicationService, InteractivityCommunicationService, InputCommunicationService,
                 MetadataCommunicationService, PlaceholderCommunicationService, PlayModeCommunicationService,
                 Components::ViewableInput>();

    // The type after the service is what its Init takes, here a pointer to the engine. Being
    // Optional, it can be missing, so a service has to cope with null: Input, Placeholder and Tag
    // store a null builder without complaint and check it on each call.
    table.Add<SceneCommunicationService, Optional<IEngine>>("Scene").Method(
        "ShowScene", &SceneCommunicationService::ShowScene, {"scene"});
    // The three calls share one parameter list, and both parameters are XML texts by name. Their
    // order must stay the same as in the C++ signatures.
    table.Add<PlayModeCommunicationService, Optional<IBuilder>>("PlayMode")
        .Method("Reload", &PlayModeCommunicationService::Reload, {"engineXml", "quizBlockXml"})
        .Method("SwitchToPlayMode", &PlayModeCommunicationService::SwitchToPlayMode, {"engineXml", "quizBlockXml"})
        .Method("SwitchToBuilderMode", &PlayModeCommunicationService::SwitchToBuilderMode,
                {"engineXml", "quizBlockXml"});
    // No dependency is named, which matches an Init without parameters. The same holds for
    // Hierarchy, Filtration and Emphasis.
    table.Add<ScopeCommunicationService>("Scope")
        .Method("GetStates", &ScopeCommunicationService::GetStates, {"element"})
        .Method("GetParameters", &ScopeCommunicationService::GetParameters, {"element"})
        .Method("GetLocalFields", &ScopeCommunicationService::GetLocalFields, {"scopeable"});
    table.Add<HierarchyCommunicationService>("Hierarchy")
        .Method("GetParents", &HierarchyCommunicationService::GetParents, {"viewModel"})
        .Method("GetGUIParents", &HierarchyCommunicationService::GetGUIParents, {"viewModel"});
    // Parameter names stand in the order of the C++ parameters. GetCount takes the same search
    // arguments as Get but no skip and take, since a total does not depend on the page shown.
    table.Add<LookupCommunicationService, Optional<IEngine>>("Lookup")
        .Method("GetOne", &LookupCommunicationService::GetOne, {"id"})
        .Method("Get", &LookupCommunicationService::Get, {"properties", "filter", "skip", "take"})
        .Method("GetCount", &LookupCommunicationService::GetCount, {"properties", "filter"});
    // The first name, "T", stands for the C++ parameter itemType, so the name a caller uses
    // differs from the one in the signature. The other names are identical in both.
    table.Add<FiltrationCommunicationService>("Filtration")
        .Method("Filter", &FiltrationCommunicationService::Filter,
                {"T", "collection", "properties", "filter", "keyWordMode", "skip", "take"})
        .Method("GetCount", &FiltrationCommunicationService::GetCount,
                {"T", "collection", "properties", "filter", "keyWordMode"});
    // Get and GetCount are also method names of Lookup. Only the service name tells the two pairs
    // apart.
    table.Add<EngineVisitorCommunicationService, Optional<IEngine>>("EngineVisitor")
        .Method("Get", &EngineVisitorCommunicationService::Get, {"properties", "filter", "skip", "take"})
        .Method("GetCount", &EngineVisitorCommunicationService::GetCount, {"properties", "filter"});

    table.Add<EmphasisCommunicationService>("Emphasis")
        .Method("Enable", &EmphasisCommunicationService::Enable, {"viewModel"})
        .Method("Disable", &EmphasisCommunicationService::Disable, {"viewModel"});
    // All four parameters are strings, so swapping two names, say "title" and "altText", would
    // still compile and would put each text into the other's property.
    table.Add<ImageInTextCommunicationService, Optional<IBuilder>>("ImageInText")
        .Method("AddOrUpdateImage", &ImageInTextCommunicationService::AddOrUpdateImage,
                {"id", "url", "title", "altText"});
    // This service depends on the settings instead of the builder, so it does not require builder
    // mode. The name list is left out because the method has no parameters.
    table.Add<SimulationInfoCommunicationService, Optional<ISetup>>("SimulationInfo")
        .Method("GetSimulationId", &SimulationInfoCommunicationService::GetSimulationId);
    using Metadata = MetadataCommunicationService;
    table.Add<Metadata, Optional<IBuilder>>("Metadata")
        .Method("GetDependencyPropertyInfos", &Metadata::GetDependencyPropertyInfos, {"dependencyObject"})
        .Method("GetDependencyPropertyInfo", &Metadata::GetDependencyPropertyInfo, {"dependencyObject", "propertyName"})
        .Method("GetDependencyPropertyValueTypeInfo", &Metadata::GetDependencyPropertyValueTypeInfo,
                {"dependencyObject", "propertyName"})
        .Method("GetAllEnumNames", &Metadata::GetAllEnumNames, {"name"})
        .Method("GetTypeHierarchy", &Metadata::GetTypeHierarchy, {"dependencyObject"})
        .Method("GetTypeInfo", &Metadata::GetTypeInfo, {"name"})
        .Method("GetObjectTypeInfo", &Metadata::GetObjectTypeInfo, {"objectToCheck"})
        .Method("IsOfType", &Metadata::IsOfType, {"T", "dependencyObject", "isStrict"})
        .Method("IsPropertyOfType", &Metadata::IsPropertyOfType, {"T", "dependencyObject", "propertyName", "isStrict"});
    using Self = InteractivityCommunicationService;
    // Drag is sent only a delta, unlike Move and Rotate, which name their view model. The target
    // of a drag therefore has to be known before the call, which gives StartMoving and
    // StartRotating their place in the sequence.
    table.Add<Self, Optional<IBuilder>>("Interactivity")
        .Method("GetViewableToSelect", &Self::GetViewableToSelect, {"viewableSelectedByUser", "currentSelected"})
        .Method("ApplySelectionTo3dScene", &Self::ApplySelectionTo3dScene, {"viewModel", "isGUIEditingMode"})
        .Method("GetViewableToFocus", &Self::GetViewableToFocus, {"viewableSelectedByUser"})
        .Method("Focus", &Self::Focus, {"viewable"})
        .Method("Move", &Self::Move, {"viewModel", "movement"})
        .Method("Rotate", &Self::Rotate, {"viewModel", "degrees"})
        .Method("StartMoving", &Self::StartMoving, {"viewModel"})
        .Method("StartRotating", &Self::StartRotating, {"viewModel"})
        .Method("Drag", &Self::Drag, {"delta"})
        .Method("ToggleHiddenElementVisibility", &Self::ToggleHiddenElementVisibility, {"isEnabled"});
    table.Add<InputCommunicationService, Optional<IBuilder>>("Input").Method(
        "ToggleFreeMovement", &InputCommunicationService::ToggleFreeMovement, {"value"});
    table.Add<PlaceholderCommunicationService, Optional<IBuilder>>("Placeholder")
        .Method("IsAnyNestedBlockingPlaceholdersFor",
                &PlaceholderCommunicationService::IsAnyNestedBlockingPlaceholdersFor, {"viewModel"})
        .Method("Apply", &PlaceholderCommunicationService::Apply, {"viewModel"})
        .Method("Revert", &PlaceholderCommunicationService::Revert, {"viewModel"});
    table.Add<TagCommunicationService, Optional<IBuilder>>("Tag")
        .Method("GetTags", &TagCommunicationService::GetTags)
        .Method("Refresh", &TagCommunicationService::Refresh);
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
