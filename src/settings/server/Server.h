#pragma once

#include "settings/SetupModel.h"
#include "settings/server/IServer.h"

namespace Zemra::Zarar::Settings {

namespace APIs {
class APIControl;
struct TokenRefresh;
} // namespace APIs

/// The server interface over the server part of a settings document. There is one in the process; a later
/// document or scene rebinds it.
class Server : public Object, public IServer {
    OBJECT(Server, Object)

public:
    static constexpr const char* Authorization = "Authorization";
    static constexpr const char* BearerType = "Bearer";
    static constexpr const char* TokenType = "Token";
    static constexpr const char* MissionUrlSyntax = "{MISSION_ID}";
    static constexpr const char* TokenUrlSyntax = "{TOKEN}";

    void Init(Ptr<Kelvo::Component> monoObject, Ptr<ServerModel> serverModel);

    Interfaces::Server::IAuthenticationAPI& GetAuthentication() const override { return *_authentication; }
    Interfaces::Server::IAnalyticsAPI& GetAnalytics() const override { return *_analytics; }
    Interfaces::Server::ISaveGameAPI& GetSaveGame() const override { return *_saveGame; }
    Interfaces::Server::IQuizBlockAPI& GetQuizBlock() const override { return *_quizBlock; }
    Interfaces::Server::IWikiAPI& GetWiki() const override { return *_wiki; }
    Interfaces::Server::ITtsAPI& GetTts() const override { return *_tts; }
    Interfaces::Server::IHelpRequestAPI& GetHelpRequest() const override { return *_helpRequest; }
    Interfaces::Server::IPlayHistoryAPI& GetPlayHistory() const override { return *_playHistory; }

    bool HasTranslationServiceApi() const override;
    std::optional<std::string> GetTranslationServiceUrl() override;
    Ptr<Interfaces::IServerEngine> GetEngine() const override { return _engine; }
    void SetEngine(Ptr<Interfaces::IServerEngine> engine) override { _engine = engine; }
    std::string GetTokenFromModel() const override { return _model->Token.value_or(""); }
    int GetLabId() const override { return _labId; }
    void SetLabId(int labId) override { _labId = labId; }
    bool IsOffline() const override { return _model->IsOffline; }

    void UpdateModel(ServerModel& serverModel) override;
    void AddOrReplaceServerAPI(ServerAPIModel& entry) override;
    void SetMonoObject(Kelvo::Component& monoObject) override;
    Kelvo::HttpHeaders AddCustomHeaders(Model::Enums::Api api) override;
    Kelvo::HttpHeaders AddCustomHeaders(bool addAuthorization, bool addContentType, bool addReferer,
                                        Ptr<const ServerAPIModel> entry) override;
    Ptr<ServerAPIModel> GetServerAPI(Model::Enums::Api api) override;

    std::string GetLocalApiPath(const std::string& defaultApiPath, Model::Enums::Api api) const;
    /// Both are empty without an engine.
    std::string GetOriginalXmlName() const { return _engine ? _engine->GetOriginalXMLName() : ""; }
    std::string GetEngineXmlName() const { return _engine ? _engine->GetEngineXmlName() : ""; }
    /// The address of a service that is not called through the server; none when the document names none.
    std::optional<std::string> GetServiceUrl(Model::Enums::Api api);

    /// The refresh of the access token that is on its way, which every request that meets the expired token
    /// meanwhile waits for; none when none is.
    const std::shared_ptr<APIs::TokenRefresh>& GetTokenRefresh() const { return _tokenRefresh; }
    void SetTokenRefresh(std::shared_ptr<APIs::TokenRefresh> refresh) { _tokenRefresh = std::move(refresh); }

private:
    void ConstructAPIControls();
    template <class Client>
    Ref<Client> CreateAPIControl();
    std::string GetAuthorization(Ptr<const ServerAPIModel> entry) const;

    int _labId = 1;
    Ref<ServerModel> _model;
    Weak<Interfaces::IServerEngine> _engine;
    std::vector<Ref<APIs::APIControl>> _apiControls;
    Ref<Interfaces::Server::IAuthenticationAPI> _authentication;
    Ref<Interfaces::Server::IAnalyticsAPI> _analytics;
    Ref<Interfaces::Server::ISaveGameAPI> _saveGame;
    Ref<Interfaces::Server::IQuizBlockAPI> _quizBlock;
    Ref<Interfaces::Server::IWikiAPI> _wiki;
    Ref<Interfaces::Server::ITtsAPI> _tts;
    Ref<Interfaces::Server::IHelpRequestAPI> _helpRequest;
    Ref<Interfaces::Server::IPlayHistoryAPI> _playHistory;
    std::shared_ptr<APIs::TokenRefresh> _tokenRefresh;
};

} // namespace Zemra::Zarar::Settings
