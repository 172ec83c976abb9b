/*
 * Reports the course of a run to the server, each report being a form that goes out through the
 * base's Post. The start and end of a player share one private sender and differ only in a type
 * text, while game progress and events hand on fields that the caller has already built. The one
 * state kept here is whether the end of the game has been sent.
 */
#pragma once

#include "settings/server/APIControl.h"

namespace Zemra::Zarar::Settings::APIs {

namespace GameProgressHelper {

/// The form of one game-progress record.
Fields CreateGameProgressDictionary(std::string_view id, std::string_view value, std::string_view gameComponent,
                                    std::string_view gameComponentTitle, std::string_view gameComponentDescription,
                                    std::string_view gameComponentType, int maxScore, std::string_view token,
                                    int labId);

} // namespace GameProgressHelper

/// Tells the server how a run goes: its start and end, its score and its events.
class AnalyticsAPI : public APIControl, public Interfaces::Server::IAnalyticsAPI {
    PLAIN_OBJECT(AnalyticsAPI, APIControl)

public:
    void UpdateModel(ServerModel& serverModel) override;

    bool IsEndGameSent() const override { return _isEndGameSent; }
    Ref<ILoadRequest> SendProgress(int percent) override;
    Ref<ILoadRequest> SendStartGame() override;
    // "1" marks the start of a player and "2", below, the end.
    Ref<ILoadRequest> SendStartPlayer() override { return SendPlayerStartEnd("1"); }
    Ref<ILoadRequest> SendEndPlayer() override { return SendPlayerStartEnd("2"); }
    Ref<ILoadRequest> SendEndGame() override;
    Ref<ILoadRequest> SendScore(int score) override;
    void SendGameProgressToServer(Api api, const Fields& gameProgressDatas) override { Post(api, gameProgressDatas); }
    // The event value is ignored: whatever the server is to learn must be in postData.
    void SendEventEnum(const Value& /*analyticsEvent*/, const Fields& postData) override { Post(Api::Event, postData); }

private:
    // Gives 0 while the server has no engine.
    int GetMaxScore() const { return GetEngine() ? GetEngine()->GetMaxScore() : 0; }
    Ref<ILoadRequest> SendPlayerStartEnd(std::string_view startEndType);
    Ref<ILoadRequest> SendRecord(std::string_view value, std::string_view component, std::string_view title,
                                 std::string_view description);

    bool _isEndGameSent = false;
};

} // namespace Zemra::Zarar::Settings::APIs
