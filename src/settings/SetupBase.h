#pragma once

#include "settings/ISetup.h"
#include "settings/SetupModel.h"

#include <mutex>

namespace Zemra::Zarar::Settings {

/// Serves the run settings from a settings document.
class SetupBase : public Object, public ISetup {
    OBJECT(SetupBase, Object)

public:
    /// Maps a language code to its culture, and throws for one that it does not know.
    using CultureResolver = const Culture& (*)(std::string_view languageCode);

    /// The localization tables announce themselves here. Until then a code names its culture directly.
    static void SetCultureResolver(CultureResolver resolver);

    SetupModel& GetModel() const override { return *_model; }
    void SetModel(SetupModel& model);
    std::string GetEngineXML() const override { return _model->EngineXML.value_or(""); }
    std::optional<ReleaseInformation> GetReleaseInformation() const override;
    bool IsResume() const override { return _model->IsResume; }
    bool IsPlayHistoryRecordMode() const override { return _model->IsPlayHistoryRecordMode; }
    bool IsLocalAssets() const override { return _model->IsLocalAssets; }
    Model::Enums::CameraModes GetCameraMode() const override { return _model->CameraMode; }
    bool IsOVRMode() const override { return _model->CameraMode == Model::Enums::CameraModes::OculusRift; }
    bool IsZSpaceMode() const override { return _model->CameraMode == Model::Enums::CameraModes::ZSpace; }
    Model::Enums::HandednessEnum GetHandedness() const override { return _handedness; }
    void SetHandedness(Model::Enums::HandednessEnum value);
    Model::Enums::NavigationModes GetNavigationMode() const override { return _model->NavigationMode; }
    bool IsWalkingMode() const override { return _model->NavigationMode == Model::Enums::NavigationModes::Walking; }
    bool IsAccessibilityMode() const override { return _model->IsAccessibilityMode; }
    void SetIsAccessibilityMode(bool value) override;
    bool IsDebugMode() const override { return _model->IsDebugMode; }
    bool IsBuilderMode() const override { return _model->IsBuilderMode; }
    void SetIsBuilderMode(bool value) override { _model->IsBuilderMode = value; }
    Model::Enums::GraphicsLevel GetQuality() const override { return _model->Quality; }
    std::string GetDeviceUniqueIdentifier() const override { return _deviceUniqueIdentifier; }
    void SetDeviceUniqueIdentifier(std::string value) { _deviceUniqueIdentifier = std::move(value); }
    float GetDPIScaling() const override { return _dpiScaling; }
    void SetDPIScaling(float value) { _dpiScaling = value; }
    bool IsPlayHistoryReplayMode() const override { return _model->IsPlayHistoryReplayMode; }
    std::optional<std::string> GetPlayHistoryCreator() const override { return _model->PlayHistoryCreator; }
    float GetReplaySpeed() const override { return _model->ReplaySpeed; }
    bool IsReplayCheckingCollider() const override { return _model->IsReplayCheckingCollider; }
    std::string GetPlayHistoryPath() const override { return _playHistoryPath; }
    void SetPlayHistoryPath(std::string value) { _playHistoryPath = std::move(value); }
    std::string GetLanguage() const override { return _model->Language; }
    std::string GetUnknownLanguage() const override { return _unknownLanguage; }
    const Culture& GetCulture() const override;
    Model::Color GetHighlightColor() const override { return Model::Color::White(); }
    Ptr<const Type> GetHighlightableObjectToUse() const override;
    int GetPlayCount() const override { return _model->PlayCount; }
    Ptr<IServer> GetServer() const override { return _server; }
    void SetServer(Ptr<IServer> server);
    bool IsDefaultLanguage() const override { return _model->Language == SetupModel::DefaultLanguage; }
    std::string GetAssetFolder() const override { return _model->AssetFolder; }
    std::vector<std::string> GetAssetBundleManifests() const override;
    std::string GetPlayerUrlPrefix() const override { return _model->PlayerUrlPrefix; }
    std::string GetSimulationUrlPrefix() const override { return _model->SimulationUrlPrefix; }
    std::string GetAssetUrlPrefix() const override { return _model->AssetUrlPrefix; }
    std::string GetInterfaceUrlPrefix() const override { return _model->InterfaceUrlPrefix; }
    std::string GetTemplatesUrlPrefix() const override { return _model->TemplatesUrlPrefix; }
    std::string GetTemplateLibraryPath() const override { return _model->TemplateLibraryPath; }
    Model::Enums::AnalyticsLevel GetSendEvents() const override { return _sendEvents; }
    void SetSendEvents(Model::Enums::AnalyticsLevel value) override { _sendEvents = value; }
    int GetNextEventIndex() override;
    void SetNextEventIndex(int value) override;

protected:
    static constexpr int EventIndexNotSet = -1;

    /// A language that has no culture (a typing slip such as "de-DE") would stop every text that formats a number, so
    /// the run is played in the default language instead, with one warning that names what was written, and the
    /// engine tells the learner of it on the screen.
    void FallBackFromUnknownLanguage();

    int _nextEventIndex = EventIndexNotSet;

private:
    Ref<SetupModel> _model = Make<SetupModel>();
    Ref<IServer> _server;
    mutable std::optional<ReleaseInformation> _releaseInformation;
    /// The culture last worked out, with the language and the resolver it came from: formatting asks for it often,
    /// and working it out searches the tables of language codes.
    struct ResolvedCulture {
        std::string Language;
        CultureResolver Resolver = nullptr;
        const Culture* Value = nullptr;
    };
    mutable std::mutex _cultureMutex;
    mutable ResolvedCulture _culture;
    Model::Enums::HandednessEnum _handedness = Model::Enums::HandednessEnum::Right;
    Model::Enums::AnalyticsLevel _sendEvents = Model::Enums::AnalyticsLevel::None;
    std::string _deviceUniqueIdentifier;
    std::string _playHistoryPath;
    std::string _unknownLanguage;
    float _dpiScaling = 1;
};

} // namespace Zemra::Zarar::Settings
