#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::Settings {

/// How one web API is reached.
class ServerAPIModel : public Object {
    OBJECT(ServerAPIModel, Object)

public:
    static constexpr bool IsCopyable = true;

    Model::Enums::Api Id = Model::Enums::Api::Unknown;
    /// Absolute, or relative to the server's `Url`. It may hold "{MISSION_ID}" and "{TOKEN}".
    std::optional<std::string> Path;
    /// The path with its numbered placeholder still unfilled. Not part of the document.
    std::optional<std::string> PathFormat;
    bool CatchError = true;
    bool AllowCache = false;
    std::optional<std::string> SuffixFormat;
    /// When set, the whole value of the "Authorization" header.
    std::string Token;

    std::string GetIdSerialized() const;
    /// A name that is no API reads as `Unknown`.
    void SetIdSerialized(const std::string& name);
};

/// The web back end of a run.
class ServerModel : public Object {
    OBJECT(ServerModel, Object)

public:
    static constexpr bool IsCopyable = true;
    static constexpr const char* DefaultClientId = "VCPOIDC_KT_EBVESQBJWO";

    std::optional<std::string> Url;
    std::optional<std::string> Token;
    std::optional<std::string> AccessToken;
    bool IsOffline = false;
    /// How the player names itself to the token endpoints.
    std::string ClientId = DefaultClientId;
    Ref<List<ServerAPIModel>> ServerAPI = Make<List<ServerAPIModel>>();

    /// The first entry of that API, as it stands.
    Ptr<ServerAPIModel> Find(Model::Enums::Api api) const;
};

/// The settings document, "Settings.xml": where the files of a run are, its language, its modes and its server.
class SetupModel : public Object {
    OBJECT(SetupModel, Object)

public:
    static constexpr bool IsCopyable = true;
    static constexpr const char* DefaultLanguage = "en_US";
    static constexpr const char* DefaultTemplatesUrlPrefix = "Templates/";
    static constexpr const char* DefaultTemplateLibraryPath = "Templates/TemplateLibrary.xml";
    static constexpr const char* DefaultAssetFolder = "AssetBundles";
    static constexpr const char* DefaultBuilderWebSocketAddress = "127.0.0.1";
    static constexpr int DefaultBuilderWebSocketPort = 8181;
    static constexpr const char* DefaultAssetBundleManifests = "Animations;Lab;LabCharacters";

    std::string URLPrefix;
    std::string PlayerUrlPrefix;
    std::string SimulationUrlPrefix;
    std::string AssetUrlPrefix;
    std::string InterfaceUrlPrefix;
    std::string TemplatesUrlPrefix = DefaultTemplatesUrlPrefix;
    std::string TemplateLibraryPath = DefaultTemplateLibraryPath;
    std::optional<std::string> EngineXML;
    std::string Language = DefaultLanguage;
    bool IsAccessibilityMode = false;
    bool IsDebugMode = false;
    bool IsPlayHistoryReplayMode = false;
    std::optional<std::string> PlayHistoryCreator;
    float ReplaySpeed = 1;
    bool IsReplayCheckingCollider = false;
    bool IsBuilderMode = false;
    /// Where the authoring tool's WebSocket server listens; loopback unless a deployment opens it.
    std::string BuilderWebSocketAddress = DefaultBuilderWebSocketAddress;
    int BuilderWebSocketPort = DefaultBuilderWebSocketPort;
    /// The web origins, separated by ";", whose pages may connect to that server. A client that sends no origin
    /// is no web page and may always connect.
    std::string BuilderAllowedOrigins;
    bool IsPlayHistoryRecordMode = false;
    bool IsResume = false;
    bool IsLocalAssets = false;
    int PlayCount = 1;
    Model::Enums::CameraModes CameraMode = Model::Enums::CameraModes::Standard;
    Model::Enums::NavigationModes NavigationMode = Model::Enums::NavigationModes::Pointing;
    Model::Enums::GraphicsLevel Quality = Model::Enums::GraphicsLevel::Highest;
    /// Set by a server that cannot provide the simulation.
    std::optional<std::string> Error;
    Model::Enums::AnalyticsLevel SendEvents = Model::Enums::AnalyticsLevel::None;
    int NextEventIndex = 0;
    std::string AssetFolder = DefaultAssetFolder;
    /// Separated by ";".
    std::string AssetBundleManifests = DefaultAssetBundleManifests;
    Ref<ServerModel> Server;
};

/// The version of a simulation's content that the settings as the platform gives them name: the platform serves each
/// version's content and assets at addresses of their own, so those addresses tell one version from another. Empty
/// for settings that name no address of the platform's.
std::string ContentVersionOf(const SetupModel& settings);

} // namespace Zemra::Zarar::Settings
