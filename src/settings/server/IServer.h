#pragma once

#include "settings/apis/Interfaces.h"

namespace Kelvo {
class Component;
}

namespace Zemra::Zarar::Settings {
class ServerAPIModel;
class ServerModel;
} // namespace Zemra::Zarar::Settings

namespace Zemra::Zarar::Interfaces {

/// What the server interface reads of the engine root.
class IServerEngine {
public:
    virtual ~IServerEngine() = default;

    virtual std::string GetOriginalXMLName() const = 0;
    /// The `EngineXML` of the engine's settings.
    virtual std::string GetEngineXmlName() const = 0;
    /// That of the score manager.
    virtual int GetMaxScore() const = 0;
    /// The completed fraction of the active quest's missions; none without an active quest.
    virtual std::optional<double> GetActiveQuestProgress() const = 0;
};

/// The web back end of a run: a client for each family of APIs, and what all their calls have in common.
class IServer {
public:
    static void Describe(TypeBuilder<IServer>& type);

    virtual ~IServer() = default;

    virtual Server::IAuthenticationAPI& GetAuthentication() const = 0;
    virtual Server::IAnalyticsAPI& GetAnalytics() const = 0;
    virtual Server::ISaveGameAPI& GetSaveGame() const = 0;
    virtual Server::IQuizBlockAPI& GetQuizBlock() const = 0;
    virtual Server::IWikiAPI& GetWiki() const = 0;
    virtual Server::ITtsAPI& GetTts() const = 0;
    virtual Server::IHelpRequestAPI& GetHelpRequest() const = 0;
    virtual Server::IPlayHistoryAPI& GetPlayHistory() const = 0;

    virtual bool HasTranslationServiceApi() const = 0;
    virtual std::optional<std::string> GetTranslationServiceUrl() = 0;
    virtual Ptr<IServerEngine> GetEngine() const = 0;
    /// Held weakly.
    virtual void SetEngine(Ptr<IServerEngine> engine) = 0;
    virtual std::string GetTokenFromModel() const = 0;
    /// The mission id.
    virtual int GetLabId() const = 0;
    virtual void SetLabId(int labId) = 0;
    virtual bool IsOffline() const = 0;

    virtual void UpdateModel(Settings::ServerModel& serverModel) = 0;
    virtual void AddOrReplaceServerAPI(Settings::ServerAPIModel& entry) = 0;
    /// The component on which the clients run their routines.
    virtual void SetMonoObject(Kelvo::Component& monoObject) = 0;

    /// The headers of a call.
    virtual Kelvo::HttpHeaders AddCustomHeaders(Model::Enums::Api api) = 0;
    virtual Kelvo::HttpHeaders AddCustomHeaders(bool addAuthorization, bool addContentType, bool addReferer,
                                                Ptr<const Settings::ServerAPIModel> entry) = 0;
    /// For a local server this completes the entry's path with the name of the simulation's own file.
    virtual Ptr<Settings::ServerAPIModel> GetServerAPI(Model::Enums::Api api) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar {
using Interfaces::IServer;
}
