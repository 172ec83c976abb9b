#pragma once

#include "kit/json/JsonFwd.h"
#include "model/Enums.h"
#include "net/queue/ILoadRequest.h"

/// The clients of the web API. An operation gives the request that it has queued, or null when it made none.
namespace Zemra::Zarar::Interfaces::Server {

/// The fields of a form or a query, in the order they are sent. A value travels as its text.
using Fields = OrderedMap<std::string, Value>;

class IAnalyticsAPI {
public:
    virtual ~IAnalyticsAPI() = default;

    virtual bool IsEndGameSent() const = 0;
    virtual Ref<ILoadRequest> SendProgress(int percent) = 0;
    virtual Ref<ILoadRequest> SendStartGame() = 0;
    virtual Ref<ILoadRequest> SendStartPlayer() = 0;
    virtual Ref<ILoadRequest> SendEndPlayer() = 0;
    /// Sends once for each loaded settings document.
    virtual Ref<ILoadRequest> SendEndGame() = 0;
    virtual Ref<ILoadRequest> SendScore(int score) = 0;
    virtual void SendGameProgressToServer(Model::Enums::Api api, const Fields& gameProgressDatas) = 0;
    virtual void SendEventEnum(const Value& analyticsEvent, const Fields& postData) = 0;
};

class IAuthenticationAPI {
public:
    virtual ~IAuthenticationAPI() = default;

    virtual const std::string& GetToken() const = 0;
    virtual void SetToken(std::string token) = 0;
    virtual const std::string& GetAccessToken() const = 0;
    virtual void SetAccessToken(std::string token) = 0;
    virtual const std::string& GetRefreshToken() const = 0;
    virtual void SetRefreshToken(std::string token) = 0;
    virtual bool HasAccessToken() const = 0;

    virtual Ref<ILoadRequest> SendLogin(const std::string& email, const std::string& password) = 0;
    virtual Ref<ILoadRequest> Authenticate(const std::string& grantToken) = 0;
    virtual Ref<ILoadRequest> RefreshAuthentication(const std::string& refreshToken) = 0;
    /// Takes the tokens of a token endpoint's answer; one that is missing is cleared.
    virtual void SaveDataToLocalStorage(const Json& json) = 0;
    virtual Ref<ILoadRequest> GetNewVersion() = 0;
};

class IHelpRequestAPI {
public:
    virtual ~IHelpRequestAPI() = default;

    virtual Ref<ILoadRequest> SendHelpRequest(const std::string& email, const std::string& question) = 0;
};

class IPlayHistoryAPI {
public:
    virtual ~IPlayHistoryAPI() = default;

    /// Empty when the settings name none.
    virtual std::string GetDownloadPath() = 0;
};

class IQuizBlockAPI {
public:
    virtual ~IQuizBlockAPI() = default;

    virtual Ref<ILoadRequest> GetVuZQuizBlock() = 0;
    virtual Ref<ILoadRequest> GetLearningGoalQuizBlock(const std::string& learningGoal) = 0;
    /// Offline, the answer is also appended to a file in the data folder.
    virtual void SendQuizStatisticData(const std::string& quizId, const std::string& learningGoal,
                                       const std::string& chosenAnswer, int answerIndex, bool isCorrect,
                                       int attemptCount, const std::string& startTime, float completionTime,
                                       int quizScore, int maxScore, int simulationMaxScore, bool isViewTheoryClicked,
                                       int playCount) = 0;
};

class ISaveGameAPI {
public:
    virtual ~ISaveGameAPI() = default;

    /// Whether the settings have an entry for the API.
    virtual bool CheckSaveAPI(Model::Enums::Api api) = 0;
    virtual Ref<ILoadRequest> SendSaveFile(Model::Enums::Api serverApi, const Bytes& data,
                                           const OrderedMap<std::string, std::string>& additionalInfos,
                                           const std::string& fileName) = 0;
    virtual Ref<ILoadRequest> GetSaveGameList() = 0;
    virtual Ref<ILoadRequest> GetSettingsXml(std::optional<int> resumeSavePointId = std::nullopt,
                                             std::optional<int> lastAttemptId = std::nullopt) = 0;
};

class ITtsAPI {
public:
    virtual ~ITtsAPI() = default;

    virtual std::optional<std::string> GetTtsServerUrl() = 0;
};

class IWikiAPI {
public:
    virtual ~IWikiAPI() = default;

    virtual Ref<ILoadRequest> GetWikiArticle(const std::string& wikiSlug) = 0;
};

} // namespace Zemra::Zarar::Interfaces::Server
