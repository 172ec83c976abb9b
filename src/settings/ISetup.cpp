/*
 * Registers the readable and writable settings of ISetup under text names, so that they can be
 * reached through the type description. The header merely forward-declares SetupModel and IServer,
 * the types behind "Model" and "Server", so their full headers are included here.
 */
#include "settings/ISetup.h"

#include "settings/SetupModel.h"
#include "settings/server/IServer.h"

namespace Zemra::Zarar::Interfaces {

// The pointers name virtual methods, so an access runs the override of the actual object: reading
// "IsAccessibilityMode" on a Setup also takes in the flag from the page's URL.
void ISetup::Describe(TypeBuilder<ISetup>& type) {
    // A member with one pointer can be read but not set; a second pointer is its setter.
    // GetNextEventIndex has no entry here: each read of it takes an index, so a mere look by name
    // would use one up.
    type.Member("Model", &ISetup::GetModel)
        .Member("EngineXML", &ISetup::GetEngineXML)
        .Member("IsResume", &ISetup::IsResume)
        .Member("IsPlayHistoryRecordMode", &ISetup::IsPlayHistoryRecordMode)
        .Member("IsLocalAssets", &ISetup::IsLocalAssets)
        .Member("CameraMode", &ISetup::GetCameraMode)
        .Member("IsOVRMode", &ISetup::IsOVRMode)
        .Member("IsZSpaceMode", &ISetup::IsZSpaceMode)
        .Member("Handedness", &ISetup::GetHandedness)
        .Member("NavigationMode", &ISetup::GetNavigationMode)
        .Member("IsWalkingMode", &ISetup::IsWalkingMode)
        .Member("IsAccessibilityMode", &ISetup::IsAccessibilityMode, &ISetup::SetIsAccessibilityMode)
        .Member("IsDebugMode", &ISetup::IsDebugMode)
        .Member("IsBuilderMode", &ISetup::IsBuilderMode, &ISetup::SetIsBuilderMode)
        .Member("Quality", &ISetup::GetQuality)
        .Member("DeviceUniqueIdentifier", &ISetup::GetDeviceUniqueIdentifier)
        .Member("DPIScaling", &ISetup::GetDPIScaling)
        .Member("IsPlayHistoryReplayMode", &ISetup::IsPlayHistoryReplayMode)
        .Member("PlayHistoryCreator", &ISetup::GetPlayHistoryCreator)
        .Member("ReplaySpeed", &ISetup::GetReplaySpeed)
        .Member("IsReplayCheckingCollider", &ISetup::IsReplayCheckingCollider)
        .Member("PlayHistoryPath", &ISetup::GetPlayHistoryPath)
        .Member("Language", &ISetup::GetLanguage)
        .Member("HighlightColor", &ISetup::GetHighlightColor)
        .Member("PlayCount", &ISetup::GetPlayCount)
        .Member("Server", &ISetup::GetServer)
        .Member("IsDefaultLanguage", &ISetup::IsDefaultLanguage)
        .Member("AssetFolder", &ISetup::GetAssetFolder)
        .Member("AssetBundleManifests", &ISetup::GetAssetBundleManifests)
        .Member("PlayerUrlPrefix", &ISetup::GetPlayerUrlPrefix)
        .Member("SimulationUrlPrefix", &ISetup::GetSimulationUrlPrefix)
        .Member("AssetUrlPrefix", &ISetup::GetAssetUrlPrefix)
        .Member("InterfaceUrlPrefix", &ISetup::GetInterfaceUrlPrefix)
        .Member("TemplatesUrlPrefix", &ISetup::GetTemplatesUrlPrefix)
        .Member("TemplateLibraryPath", &ISetup::GetTemplateLibraryPath)
        .Member("SendEvents", &ISetup::GetSendEvents, &ISetup::SetSendEvents);
}

} // namespace Zemra::Zarar::Interfaces
