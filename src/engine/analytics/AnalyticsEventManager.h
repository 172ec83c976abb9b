#pragma once

#include "engine/analytics/IAnalyticsEventManager.h"

namespace Zemra::Zarar::Helpers::Analytics {
class AnalyticsEvent;
}

namespace Zemra::Zarar::Core {

/// Turns each reported event into a record for the server, unless the settings ask for less detail.
class AnalyticsEventManager : public Object, public Interfaces::IAnalyticsEventManager {
    PLAIN_OBJECT(AnalyticsEventManager, Object)

public:
    using Record = OrderedMap<std::string, Value>;

    void Init(IEngine& engine, Interfaces::ISetup& setup);

    Ptr<Interfaces::IPlatformEvent> GetPlatform() const override { return Platform; }
    Ptr<Interfaces::ISimStateEvent> GetSimState() const override { return SimState; }
    Ptr<Interfaces::ISimEvent> GetSimEvent() const override { return SimEvent; }
    Ptr<Interfaces::IDeveloperEvent> GetDevEvent() const override { return DevEvent; }
    IEngine& GetEngine() const { return *_engine; }

    void SendToAnalyticsServerApi(Helpers::Analytics::AnalyticsEvent& analyticsEvent, const std::string& data);

    Ref<Interfaces::IPlatformEvent> Platform;
    Ref<Interfaces::ISimStateEvent> SimState;
    Ref<Interfaces::ISimEvent> SimEvent;
    Ref<Interfaces::IDeveloperEvent> DevEvent;

    /// After a record has been handed to the server interface.
    Event<const Record&> Sent;

protected:
    void OnSent(const Record& record) { Sent(record); }

private:
    Weak<IEngine> _engine;
    Ref<Interfaces::ISetup> _setup;
};

} // namespace Zemra::Zarar::Core
