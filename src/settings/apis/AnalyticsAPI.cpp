/*
 * Reports a learner's progress, score, start and finish to the server. These go through
 * SendRecord, which adds the highest score, the token and the lab, and has GameProgressHelper lay
 * out the fields; SendPlayerStartEnd posts a shorter record to a service of its own. The finish
 * goes out once for each server model, and UpdateModel makes it ready again.
 */
#include "settings/apis/AnalyticsAPI.h"

namespace Zemra::Zarar::Settings::APIs {

Fields GameProgressHelper::CreateGameProgressDictionary(std::string_view id, std::string_view value,
                                                        std::string_view gameComponent,
                                                        std::string_view gameComponentTitle,
                                                        std::string_view gameComponentDescription,
                                                        std::string_view gameComponentType, int maxScore,
                                                        std::string_view token, int labId) {
    // The token travels under `UserId`. The lab number is turned into text, while the highest
    // score is passed on as a number.
    return {{"Ids", id},
            {"Value", value},
            {"GameComponent", gameComponent},
            {"GameComponentTitle", gameComponentTitle},
            {"GameComponentDescription", gameComponentDescription},
            {"GameComponentType", gameComponentType},
            {"UserId", token},
            {"MissionId", ToText(labId)},
            {"SimulationMaxScore", maxScore}};
}

void AnalyticsAPI::UpdateModel(ServerModel& serverModel) {
    Super::UpdateModel(serverModel);
    // Without this, a finish reported under the former model would keep SendEndGame silent under
    // the new one.
    _isEndGameSent = false;
}

Ref<ILoadRequest> AnalyticsAPI::SendProgress(int percent) {
    return SendRecord(ToText(percent), "Progress", "Total Game Progress", "Current Total Player Progress");
}

Ref<ILoadRequest> AnalyticsAPI::SendStartGame() {
    return SendRecord("+1", "StartGame", "Total Game Started", "Total Game Started");
}

Ref<ILoadRequest> AnalyticsAPI::SendEndGame() {
    // The flag is set before the request is made, so a failed request is not repeated by calling
    // again. The second call returns null, which callers must expect.
    if (std::exchange(_isEndGameSent, true)) {
        return nullptr;
    }
    return SendRecord("+1", "FinishGame", "Total Game Finished", "Total Game Finished");
}

Ref<ILoadRequest> AnalyticsAPI::SendScore(int score) {
    return SendRecord(ToText(score), "Score", "Total Player Score", "Current Player Total Score");
}

Ref<ILoadRequest> AnalyticsAPI::SendPlayerStartEnd(std::string_view startEndType) {
    const Server& server = GetServer();
    // Offline, the user is left empty and no token is asked for.
    return Post(Api::PlayerStartEnd, {{"Id", "0"},
                                      {"UserId", server.IsOffline() ? "" : server.GetAuthentication().GetToken()},
                                      {"MissionId", server.GetLabId()},
                                      {"StartEndType", startEndType}});
}

Ref<ILoadRequest> AnalyticsAPI::SendRecord(std::string_view value, std::string_view component, std::string_view title,
                                           std::string_view description) {
    const Server& server = GetServer();
    // The score limit, token and lab are read at each call, so a record carries the values of the
    // moment it is sent.
    return Post(Api::GameProgress, GameProgressHelper::CreateGameProgressDictionary(
                                       "0", value, component, title, description, "int", GetMaxScore(),
                                       server.GetAuthentication().GetToken(), server.GetLabId()));
}

} // namespace Zemra::Zarar::Settings::APIs
