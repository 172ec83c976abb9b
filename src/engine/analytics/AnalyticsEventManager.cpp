/*
 * Filters reported events by level and hands the rest to the server as ordered records. A group
 * calls SendToAnalyticsServerApi with one of its members; the record is filled and sent, and then
 * Sent is raised. Init has to come first, since it stores the engine and the settings and makes
 * the four groups.
 */
#include "engine/analytics/AnalyticsEventManager.h"

#include "engine/IEngine.h"
#include "engine/analytics/AnalyticsEvents.h"
#include "kit/time/DateTime.h"
#include "settings/ISetup.h"
#include "settings/server/IServer.h"

namespace Zemra::Zarar::Core {

void AnalyticsEventManager::Init(IEngine& engine, Interfaces::ISetup& setup) {
    _engine = engine;
    _setup = setup;
    Platform = Make<Helpers::Analytics::PlatformEvent>(*this);
    SimState = Make<Helpers::Analytics::SimStateEvent>(*this);
    SimEvent = Make<Helpers::Analytics::SimEvent>(*this);
    DevEvent = Make<Helpers::Analytics::DeveloperEvent>(*this);
}

void AnalyticsEventManager::SendToAnalyticsServerApi(Helpers::Analytics::AnalyticsEvent& analyticsEvent,
                                                     const std::string& data) {
    // The setting is a ceiling: a level equal to it still passes. An event dropped here asks for
    // no index.
    if (analyticsEvent.GetLevel() > _setup->GetSendEvents()) {
        return;
    }
    Record record;
    record.Add("index", _setup->GetNextEventIndex());
    record.Add("game_time", DateTime::UtcNow().ToString("o"));
    // The category is the value of the group, so the event must have a parent. A pause gives
    // category 100 and type 400.
    record.Add("category", analyticsEvent.GetParent()->GetValue());
    record.Add("type", analyticsEvent.GetValue());
    if (!data.empty()) {
        record.Add("data", data);
    }
    _engine->GetServer()->GetAnalytics().SendEventEnum(analyticsEvent, record);
    OnSent(record);
}

} // namespace Zemra::Zarar::Core
