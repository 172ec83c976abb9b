#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"

namespace Zemra::Zarar::ViewModels::Triggers {
namespace {

/// Elements that each answer one notification with `actions`.
class ListeningLab : public Testing::EngineFixture {
public:
    ListeningLab(int count, std::string_view actions) {
        StartScene(Text::Repeat(Format(R"(<Element><Triggers><NotificationTrigger Notification="PhaseCompleted">
            <Actions>{0}</Actions></NotificationTrigger></Triggers></Element>)",
                                       actions),
                                count));
    }

    void Notify() {
        GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted);
        Step();
    }

private:
    void TestBody() override {}
};

} // namespace

RATIO(NotifyingTriggers, Bench::LinearLimit) {
    return Bench::GrowthOf(250, [](int count) {
        Testing::EndTest();
        Testing::BeginTest();
        ListeningLab lab(count, R"(<Setter Target="{Binding Visit, ElementId=Lab}" Value="1"/>)");
        return Bench::SecondsOf([&] { lab.Notify(); });
    });
}

} // namespace Zemra::Zarar::ViewModels::Triggers
