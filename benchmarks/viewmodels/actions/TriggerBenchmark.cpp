#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"

namespace Zemra::Zarar::ViewModels::Triggers {
namespace {

/// Elements whose triggers run `actions` when a phase completes: `groups` groups of `count` triggers, each group
/// answering the completion of a phase of its own, "Phase0" to "Phase{groups - 1}".
class ListeningLab : public Testing::EngineFixture {
public:
    ListeningLab(int groups, int count, std::string_view actions) : _groups(groups) {
        std::string elements;
        for (int group = 0; group < groups; ++group) {
            elements += Text::Repeat(
                Format(R"(<Element><Triggers><NotificationTrigger Notification="PhaseCompleted" Parameter="Phase{0}">
                <Actions>{1}</Actions></NotificationTrigger></Triggers></Element>)",
                       group, actions),
                count);
        }
        StartScene(elements);
    }

    /// Completes the next phase in turn, which one group answers.
    void Notify() {
        GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, Format("Phase{0}", _next));
        _next = (_next + 1) % _groups;
        Step();
    }

private:
    void TestBody() override {}

    int _groups;
    int _next = 0;
};

} // namespace

// The seconds of one notification answered by a group of triggers. Notified back to back, a group of 250 would
// find its triggers in a core's own cache and a group of 1,000 would not, and the figure would measure that cache:
// the lab holds four groups of that size, notified in turn, so that each group has the lines of three others pass
// through the cache before it runs again. Every trigger of the lab hears each notification, so the lab grows with
// the group: what a notification costs for each listener, and for each trigger that answers it for each other
// listener, grows as it would in a lab of that many triggers.
RATIO(NotifyingTriggers, Bench::LinearLimit) {
    constexpr int Groups = 4;
    return Bench::GrowthOf(250, [](int count) {
        Testing::EndTest();
        Testing::BeginTest();
        ListeningLab lab(Groups, count, R"(<Setter Target="{Binding Visit, ElementId=Lab}" Value="1"/>)");
        return Bench::SecondsOf([&] { lab.Notify(); });
    });
}

} // namespace Zemra::Zarar::ViewModels::Triggers
