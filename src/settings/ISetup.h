#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"
#include "model/values/Color.h"
#include "settings/ReleaseInformation.h"

namespace Kit {
class Culture;
}

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Interfaces {

class IServer;

/// The settings of the run: those of the settings document, with what was found out while loading it.
/// A text that is not set reads as empty.
class ISetup {
public:
    static void Describe(TypeBuilder<ISetup>& type);

    virtual ~ISetup() = default;

    /// A document of defaults until one is loaded.
    virtual Settings::SetupModel& GetModel() const = 0;
    virtual std::string GetEngineXML() const = 0;
    virtual std::optional<Settings::ReleaseInformation> GetReleaseInformation() const = 0;
    virtual bool IsResume() const = 0;
    virtual bool IsPlayHistoryRecordMode() const = 0;
    virtual bool IsLocalAssets() const = 0;
    virtual Model::Enums::CameraModes GetCameraMode() const = 0;
    virtual bool IsOVRMode() const = 0;
    virtual bool IsZSpaceMode() const = 0;
    virtual Model::Enums::HandednessEnum GetHandedness() const = 0;
    virtual Model::Enums::NavigationModes GetNavigationMode() const = 0;
    virtual bool IsWalkingMode() const = 0;
    virtual bool IsAccessibilityMode() const = 0;
    virtual void SetIsAccessibilityMode(bool value) = 0;
    virtual bool IsDebugMode() const = 0;
    virtual bool IsBuilderMode() const = 0;
    virtual void SetIsBuilderMode(bool value) = 0;
    virtual Model::Enums::GraphicsLevel GetQuality() const = 0;
    virtual std::string GetDeviceUniqueIdentifier() const = 0;
    virtual float GetDPIScaling() const = 0;
    virtual bool IsPlayHistoryReplayMode() const = 0;
    virtual std::optional<std::string> GetPlayHistoryCreator() const = 0;
    virtual float GetReplaySpeed() const = 0;
    virtual bool IsReplayCheckingCollider() const = 0;
    virtual std::string GetPlayHistoryPath() const = 0;
    virtual std::string GetLanguage() const = 0;
    /// The language that the settings named but that is not known, which the run replaced by the default one; empty
    /// when the settings named a known language.
    virtual std::string GetUnknownLanguage() const = 0;
    virtual const Culture& GetCulture() const = 0;
    virtual Model::Color GetHighlightColor() const = 0;
    /// The class of the component that highlights an object.
    virtual Ptr<const Type> GetHighlightableObjectToUse() const = 0;
    virtual int GetPlayCount() const = 0;
    virtual Ptr<IServer> GetServer() const = 0;
    virtual bool IsDefaultLanguage() const = 0;
    virtual std::string GetAssetFolder() const = 0;
    virtual std::vector<std::string> GetAssetBundleManifests() const = 0;
    virtual std::string GetPlayerUrlPrefix() const = 0;
    virtual std::string GetSimulationUrlPrefix() const = 0;
    virtual std::string GetAssetUrlPrefix() const = 0;
    virtual std::string GetInterfaceUrlPrefix() const = 0;
    virtual std::string GetTemplatesUrlPrefix() const = 0;
    virtual std::string GetTemplateLibraryPath() const = 0;
    virtual Model::Enums::AnalyticsLevel GetSendEvents() const = 0;
    virtual void SetSendEvents(Model::Enums::AnalyticsLevel value) = 0;
    /// Each read takes an index for one analytics event. It can be set once for each load.
    virtual int GetNextEventIndex() = 0;
    virtual void SetNextEventIndex(int value) = 0;

    Event<Model::Enums::HandednessEnum> HandednessChanged;
    Event<bool> AccessibilityModeChanged;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar {
using Interfaces::IServer;
using Interfaces::ISetup;
} // namespace Zemra::Zarar
